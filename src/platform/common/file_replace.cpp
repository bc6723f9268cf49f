/*
 * Both public calls run Written and differ only in whether an existing file may be replaced. The
 * backend's WriteThenName does the writing and naming, and a failure is reported in one place.
 */
#include "platform/common/file_replace.hpp"

#include "platform/common/file_replace_backend.hpp"
#include "platform/common/log.hpp"
#include "platform/common/utf8_paths.hpp"

namespace korvane::platform {
namespace {

bool Written(const std::filesystem::path& path, std::string_view bytes, Durability durability,
             Existing existing, std::string* why) {
  const std::optional<ReplaceFailure> failure = WriteThenName(path, bytes, durability, existing);
  if (!failure) return true;
  // A caller's `why` receives "step: reason" and nothing is logged; without one, the log gets the
  // path and the step.
  if (why != nullptr) {
    *why = failure->step + ": " + failure->reason;
  } else {
    Log(LogLevel::kError,
        "cannot replace " + Utf8OfPath(path) + " (" + failure->step + "): " + failure->reason);
  }
  return false;
}

}  // namespace

bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        Durability durability, std::string* why) {
  return Written(path, bytes, durability, Existing::kReplace, why);
}

bool CreateFileContent(const std::filesystem::path& path, std::string_view bytes,
                       Durability durability, std::string* why) {
  return Written(path, bytes, durability, Existing::kKeep, why);
}

}  // namespace korvane::platform
