// The formatter as a new instance meets it: Options.ini read, the template
// split into sections, a section chosen by the window in front, and a zone
// of any lines read into fields and rendered (FillFields, or the card part).
//
// Input: NUL-separated fields: the bytes of Options.ini, the title of the
// window in front, three zone lines, the region and the address (all in
// the ANSI code page, as the component receives them).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "formatter/formatter_state.hpp"
#include "formatter/instance_setup.hpp"
#include "formatter/mrz_result.hpp"
#include "formatter/sections.hpp"
#include "fuzz_input.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/system_message.hpp"

namespace {

using namespace korvane;
using namespace korvane::formatter;

// The window in front, as the input names it.
class InputWindow final : public platform::ForegroundWindow {
 public:
  std::vector<std::u16string> Titles() override { return {title}; }
  std::u16string title;
};

struct Setup {
  std::filesystem::path folder;
  std::vector<CodeEntry> codes;
  InputWindow window;
  fuzz::SilentDesktop desktop;
};

Setup& TheSetup() {
  static Setup setup = [] {
    Setup made;
    made.folder = fuzz::ScratchFolder();
    FormatterState state;
    ReadCodeTable(KORVANE_CODES_TXT, state);
    if (state.codes.size() < 2) std::abort();
    made.codes = state.codes;
    return made;
  }();
  return setup;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Setup& setup = TheSetup();
  platform::SetSystemForegroundWindow(&setup.window);
  platform::SetSystemDesktop(&setup.desktop);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto fields = fuzz::SplitFields(fuzz::Bytes(data, size), 7);
  Setup& setup = TheSetup();
  const std::filesystem::path options = setup.folder / "Options.ini";
  {
    std::ofstream out(options, std::ios::binary | std::ios::trunc);
    out.write(fields[0].data(), static_cast<std::streamsize>(fields[0].size()));
    if (!out) std::abort();
  }
  setup.window.title = fuzz::Ansi(fields[1]);

  FormatterState state;
  state.folder = setup.folder;
  state.codes = setup.codes;
  ReadOptions(options, state);
  ParseSections(state.templateText, state);
  // Whatever the markup, the default section is there and chosen when no
  // title holds a key; a chosen section's key is in the title.
  if (state.sections.empty()) std::abort();
  SelectSection({u""}, state);
  if (state.sectionIndex != 0) std::abort();
  SelectSection({setup.window.title}, state);
  if (state.sectionIndex >= state.sections.size()) std::abort();
  if (state.sectionIndex > 0 &&
      setup.window.title.find(state.sections[state.sectionIndex].key) == std::u16string::npos)
    std::abort();

  FormatMrzResult(state, fuzz::Ansi(fields[5]), fuzz::Ansi(fields[6]), fuzz::Ansi(fields[2]),
                  fuzz::Ansi(fields[3]), fuzz::Ansi(fields[4]), DeliveryMode::kReturn);
  if (state.sectionIndex >= state.sections.size()) std::abort();
  return 0;
}
