// The settings record: the global options and the tabs.
#pragma once

#include <cstdint>
#include <string>

#include "config/hotkey.hpp"
#include "config/tab_list.hpp"

namespace korvane {

class tSettings {
 public:
  void Reset() { *this = tSettings(); }

  // The program folder with a trailing separator; set at start, never saved.
  std::u16string workdir;
  TabList tablist;
  std::int32_t cyrname = 0;    // Cyrillic names: 0 "No", 1 "BGR Only", 2 "Yes"
  std::int32_t ucase = 0;      // 0 "UCASE", 1 "Fcase", 2 "lcase"
  std::int32_t charset = 0;    // 0 "UNICODE", 1 "ANSI"
  std::int32_t multiform = 0;  // stored and shown only
  std::int32_t msgexp = 0;     // "Stop on date expired"
  Hotkey scanhotkey;
  std::int32_t showpopup = 0;  // 0 never, 1 warnings only, 2 always
  std::int32_t imgsave = 0;
  std::u16string imgsavepath;
  std::int32_t imgdoublescan = 0;         // stored and shown only
  std::int32_t imgdoublescantimeout = 0;  // stored and shown only
  std::u16string colorlistfilename;
  std::u16string citylistfilename;
  std::u16string carbrandlistfilename;
  std::u16string vehicletypelistfilename;
  std::u16string comport;

  // One-shot output tab chosen by a hot key; -1 when none. Never saved.
  std::int32_t pendingtab() const { return pendingtab_; }
  // Values below -1 and indices that name no tab are ignored.
  void SetPendingTab(std::int32_t index);

  friend bool operator==(const tSettings&, const tSettings&) = default;

 private:
  std::int32_t pendingtab_ = -1;
};

}  // namespace korvane
