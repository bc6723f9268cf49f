/*
 * Writes the index file and reports only the first failure in each run of failures.
 */
#include "delivery/index_saver.hpp"

#include "platform/common/log.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"

namespace korvane {

void IndexSaver::Save(const std::filesystem::path& folder, const FileIndices& indices,
                      platform::Desktop& desktop) {
  std::string why;
  // A success clears the flag, so the next failure is reported again.
  if (WriteIndexFile(folder, indices, &why)) {
    failing_ = false;
    return;
  }
  // Later failures in the same run stay silent.
  if (failing_) return;
  failing_ = true;
  const std::filesystem::path file = folder / kIndexFileName;
  platform::Log(platform::LogLevel::kError,
                "cannot save " + platform::Utf8OfPath(file) + ": " + why +
                    " (the indices go on in memory; the next failure is reported once a save "
                    "has worked again)");
  desktop.ShowMessage(
      u"The file \"" + platform::Utf8ToUtf16(platform::Utf8OfPath(file)) + u"\" can Not be saved!",
      u"File Save Error", platform::MessageIcon::kError);
}

}  // namespace korvane
