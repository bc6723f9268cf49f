#include "output/formatter_binding.hpp"

#include "output/options_file.hpp"
#include "platform/common/component_registry.hpp"

namespace korvane {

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
  {
    // The new instance reads Options.ini while we still hold it.
    LockedOptionsFile options(FormatterFolder());
    options.Write(settings, text, desktop);
    platform::CreateInstanceByProgId(kFormatterProgId, platform::IID_IDispatch,
                                     formatter.Receive());
  }
  if (!formatter) return {};
  const std::u16string args[] = {u"", u"", std::u16string(zone.line1), std::u16string(zone.line2),
                                 std::u16string(zone.line3)};
  std::u16string result;
  if (platform::Failed(formatter->Invoke(kGetMRZResultMember, args, &result))) return {};
  return result;
}

}  // namespace korvane
