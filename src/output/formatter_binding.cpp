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

std::u16string RunFormatter(const tSettings& settings, std::u16string_view text,
                            const ZoneLines& zone, platform::Desktop& desktop) {
  platform::ComPtr<platform::IDispatch> formatter;
  std::string failure;
  platform::ComponentClass component;
  const platform::HRESULT loaded =
      platform::ComponentClass::Load(kFormatterProgId, component, &failure);
  // Options.ini goes beside the component that will read it. With none
  // registered it goes into the current directory, as it always did; a
  // registered file that is no component gets nothing written beside it.
  const bool registered =
      loaded != platform::CO_E_CLASSSTRING && loaded != platform::REGDB_E_CLASSNOTREG;
  if (platform::Succeeded(loaded) || !registered) {
    std::error_code error;
    // The new instance reads Options.ini while we still hold it.
    LockedOptionsFile options(platform::Succeeded(loaded) ? component.Folder()
                                                          : std::filesystem::current_path(error));
    const bool written = options.Write(settings, text, desktop);
    if (platform::Succeeded(loaded)) {
      // The new instance would read the Options.ini left there: an earlier
      // template's, or another program's whose lock we could not wait out,
      // and its text would be typed or saved as this one's. The operator
      // has been shown the file's error; no text is better.
      if (!written) {
        platform::Log(platform::LogLevel::kError,
                      std::string(kFormatterProgId) +
                          " is not called: it would read another text's Options.ini");
        return {};
      }
      component.CreateInstance(platform::IID_IDispatch, formatter.Receive(), &failure);
    }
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
