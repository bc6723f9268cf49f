#include "output/formatter_binding.hpp"

#include <mutex>

#include "output/options_file.hpp"
#include "platform/common/component_registry.hpp"
#include "platform/common/log.hpp"

namespace korvane {
namespace {

std::mutex g_watcherLock;
FormatterCreationWatcher g_watcher;

void TellWatcher(const std::string& failure) {
  std::lock_guard lock(g_watcherLock);
  if (g_watcher) g_watcher(failure);
}

}  // namespace

void WatchFormatterCreation(FormatterCreationWatcher watcher) {
  std::lock_guard lock(g_watcherLock);
  g_watcher = std::move(watcher);
}

std::filesystem::path FormatterFolder() {
  if (const auto clsid = platform::ClassIdFromProgId(kFormatterProgId)) {
    if (const auto library = platform::LibraryOfClass(*clsid)) return library->parent_path();
  }
  std::error_code error;
  return std::filesystem::current_path(error);
}

std::u16string RunFormatter(const tSettings& settings, std::u16string_view text,
                            const ZoneLines& zone, platform::Desktop& desktop) {
  platform::ComPtr<platform::IDispatch> formatter;
  std::string failure;
  {
    // The new instance reads Options.ini while we still hold it.
    LockedOptionsFile options(FormatterFolder());
    options.Write(settings, text, desktop);
    platform::CreateInstanceByProgId(kFormatterProgId, platform::IID_IDispatch, formatter.Receive(),
                                     &failure);
  }
  TellWatcher(failure);
  if (!formatter) return {};
  const std::u16string args[] = {u"", u"", std::u16string(zone.line1), std::u16string(zone.line2),
                                 std::u16string(zone.line3)};
  std::u16string result;
  if (const platform::HRESULT hr = formatter->Invoke(kGetMRZResultMember, args, &result);
      platform::Failed(hr)) {
    platform::Log(
        platform::LogLevel::kError,
        std::string(kFormatterProgId) + " GetMRZResult failed: " + platform::DescribeResult(hr));
    return {};
  }
  return result;
}

}  // namespace korvane
