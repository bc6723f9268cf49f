// One output tab: a named template with its hot key and file options.
#pragma once

#include <cstdint>
#include <string>

#include "config/hotkey.hpp"

namespace korvane {

// Output modes of a tab (`savefile`).
enum SaveFileMode : std::int32_t {
  kTypeIntoWindow = 0,   // type the filled template into the focused window
  kSaveToFile = 1,       // write the tab's file instead of typing
  kSaveAlways = 2,       // write the tab's file after every read
  kProduceTextOnly = 3,  // render the text and do nothing further
};

struct Tab {
  void Reset() { *this = Tab(); }

  std::u16string name;
  std::u16string data;  // the template, line breaks as CR LF
  std::u16string filename;
  Hotkey hotkey;
  std::int32_t savefile = kTypeIntoWindow;
  std::int32_t savefilemode = 0;  // 0 append, 1 rewrite
  // Carried through load and save; nothing else reads them.
  std::u16string dbservername;
  std::u16string dbusername;
  std::u16string dbpassword;
  std::u16string dbname;

  friend bool operator==(const Tab&, const Tab&) = default;
};

}  // namespace korvane
