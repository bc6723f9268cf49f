// formatter-loop TEMPLATE EXPECTED COUNT: renders the passport of the ICAO
// example COUNT times through RunFormatter, as a delivery does, and prints
// every result that is not EXPECTED. Exit status 0 when all were. Tests run
// two of these at once through one component folder.
#include <iostream>
#include <string>

#include "output/formatter_binding.hpp"
#include "platform/common/text.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: formatter-loop TEMPLATE EXPECTED COUNT\n";
    return 2;
  }
  const std::u16string templateText = korvane::platform::Utf8ToUtf16(argv[1]);
  const std::string expected = argv[2];
  const long count = std::stol(argv[3]);
  const korvane::ZoneLines passport{u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                                    u"L898902C36UTO7408122F1204159ZE184226B<<<<<10", u""};
  korvane::platform::StreamDesktop desktop(std::cerr);
  const korvane::tSettings settings;
  int wrong = 0;
  for (long i = 0; i < count; ++i) {
    const std::string result = korvane::platform::Utf16ToUtf8(
        korvane::RunFormatter(settings, templateText, passport, desktop));
    if (result != expected) {
      std::cout << "call " << i << ": " << result.substr(0, 80) << '\n';
      ++wrong;
    }
  }
  return wrong == 0 ? 0 : 1;
}
