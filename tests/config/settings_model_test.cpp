/*
 * Tests the tab list and settings model: reads and writes outside the list, how removal moves the
 * active index, the pending-tab rule, what Reset clears, when a hotkey saves as None, and how the
 * shared settings record handles concurrent updates and copies. ListOf builds every fixture list,
 * so tests compare against a freshly built list rather than stored values.
 */
#include <gtest/gtest.h>

#include <thread>

#include "config/settings.hpp"
#include "config/settings_record.hpp"

namespace korvane {
namespace {

// Get and Set are a read-modify-write here because Add only appends a default tab. Names come from
// u'0' + i, so they stay single digits only up to 10 tabs. The active index is set last and, as a
// later test shows, is not range-checked.
TabList ListOf(int count, int active) {
  TabList list;
  for (int i = 0; i < count; ++i) {
    list.Add();
    Tab tab = list.Get(i);
    tab.name = u"tab" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    list.Set(i, tab);
  }
  list.SetActiveTab(active);
  return list;
}

TEST(TabList, GetOutsideTheListYieldsAResetTabAndSetRefuses) {
  TabList list = ListOf(2, 0);
  // -1, the count itself and a far index all lie outside [0, Count()). Each must read as a default
  // tab in type-into-window mode and must refuse a write.
  for (int index : {-1, 2, 100}) {
    const Tab tab = list.Get(index);
    EXPECT_EQ(tab, Tab()) << index;
    EXPECT_EQ(tab.savefile, kTypeIntoWindow);
    EXPECT_FALSE(list.Set(index, Tab())) << index;
  }
  // Comparing with a freshly built list proves the refused Sets changed nothing.
  EXPECT_EQ(list, ListOf(2, 0));
  EXPECT_EQ(list.Get(1).name, u"tab1");
}

TEST(TabList, AddAppendsAResetTabNamedNew) {
  TabList list;
  list.Add();
  ASSERT_EQ(list.Count(), 1);
  Tab expected;
  expected.name = u"New";
  EXPECT_EQ(list.Get(0), expected);
}

TEST(TabList, RemoveMovesTheActiveIndexWithItsTab) {
  struct Case {
    int count, active, remove;
    int result, countAfter, activeAfter;
  };
  // Remove returns 1 on success and -1 out of range. Removing a tab before the active one pulls
  // the index down, for example 2 to 1. Removing the active tab or tab 0 never drives the index
  // below 0.
  const Case cases[] = {
      {3, 2, 1, 1, 2, 1},   // a tab before the active one goes
      {3, 0, 2, 1, 2, 0},   // a tab after the active one goes
      {3, 1, 1, 1, 2, 0},   // the active tab itself goes
      {3, 0, 0, 1, 2, 0},   // tab 0 while tab 0 is active: stays 0
      {3, 1, 3, -1, 3, 1},  // out of range: nothing changes
      {3, 1, -1, -1, 3, 1}, {0, 0, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    TabList list = ListOf(c.count, c.active);
    EXPECT_EQ(list.Remove(c.remove), c.result) << c.count << c.active << c.remove;
    EXPECT_EQ(list.Count(), c.countAfter);
    EXPECT_EQ(list.activetab(), c.activeAfter);
  }
  // Later tabs shift down to close the gap, so the old tab2 now sits at index 1.
  TabList list = ListOf(3, 0);
  list.Remove(1);
  EXPECT_EQ(list.Get(1).name, u"tab2");
}

TEST(TabList, ActiveTemplateAndModeFollowAnUncheckedActiveIndex) {
  TabList list = ListOf(1, 0);
  Tab tab = list.Get(0);
  tab.data = u"<FAM>{TAB}";
  tab.savefile = kSaveToFile;
  list.Set(0, tab);
  EXPECT_EQ(list.ActiveTemplate(), u"<FAM>{TAB}");
  EXPECT_EQ(list.ActiveSaveFile(), kSaveToFile);
  // When the stored index is past the end, the Active accessors fall back to the default tab's
  // empty template and type-into-window mode.
  list.SetActiveTab(7);  // accepted without a check
  EXPECT_EQ(list.activetab(), 7);
  EXPECT_EQ(list.ActiveTemplate(), u"");
  EXPECT_EQ(list.ActiveSaveFile(), kTypeIntoWindow);
}

TEST(Settings, PendingTabAcceptsMinusOneAndValidIndicesOnly) {
  tSettings settings;
  settings.tablist = ListOf(3, 0);
  // With three tabs, 2 and 0 are kept and -1 clears the pending tab. -2 and 3 are ignored, leaving
  // the 2 set just before them, so the case order matters.
  for (auto [value, expected] : {std::pair{2, 2}, {-2, 2}, {3, 2}, {-1, -1}, {0, 0}}) {
    settings.SetPendingTab(value);
    EXPECT_EQ(settings.pendingtab(), expected) << value;
  }
}

TEST(Settings, DefaultsOfAResetRecord) {
  tSettings settings;
  settings.cyrname = 2;
  settings.comport = u"COM3";
  settings.tablist = ListOf(2, 1);
  settings.SetPendingTab(1);
  settings.Reset();
  EXPECT_EQ(settings.pendingtab(), -1);
  EXPECT_EQ(settings.showpopup, 0);
  EXPECT_EQ(settings.comport, u"");
  EXPECT_EQ(settings.cyrname, 0);
  EXPECT_EQ(settings.tablist.Count(), 0);
  EXPECT_EQ(settings.tablist.activetab(), 0);
  EXPECT_EQ(settings.scanhotkey.text, u"None");
}

TEST(Hotkey, TextForSavingIsNoneWithoutKeyAndModifiers) {
  Hotkey hotkey;
  hotkey.text = u"Ctrl + F5";
  // TextForSaving also writes None into the text field, so the shown text is reset as a side
  // effect.
  EXPECT_EQ(hotkey.TextForSaving(), u"None");
  EXPECT_EQ(hotkey.text, u"None");

  hotkey.SetKey(0x74, Hotkey::kCtrl);
  hotkey.text = u"Ctrl + F5";
  EXPECT_EQ(hotkey.TextForSaving(), u"Ctrl + F5");
  EXPECT_EQ(hotkey.Key(), std::make_pair(std::uint16_t{0x74}, Hotkey::kCtrl));

  // Key 0 with a modifier is empty, yet the old text is still saved, so None applies only when
  // both the key and the modifiers are zero.
  hotkey.SetKey(0, Hotkey::kAlt);  // modifiers without a key
  EXPECT_TRUE(hotkey.IsEmpty());
  EXPECT_EQ(hotkey.TextForSaving(), u"Ctrl + F5");
}

// Two threads each apply 20000 increments through Update. A total of exactly 40000 shows that no
// read-modify-write overwrote another.
TEST(SettingsRecord, ChangesFromTwoThreadsAreNeverLost) {
  SettingsRecord record;
  constexpr int kRounds = 20000;
  auto bump = [&record] {
    for (int i = 0; i < kRounds; ++i)
      record.Update([](tSettings& s) { ++s.cyrname; });
  };
  std::thread other(bump);
  bump();
  other.join();
  EXPECT_EQ(record.Copy().cyrname, 2 * kRounds);
}

// Changing the copy must leave both the stored tab list and the full settings copy as stored, so
// CopyTabList returns a separate value.
TEST(SettingsRecord, CopiesAreIndependentOfTheRecord) {
  SettingsRecord record;
  TabList tabs = ListOf(2, 1);
  record.StoreTabList(tabs);
  TabList copy = record.CopyTabList();
  copy.Remove(0);
  EXPECT_EQ(record.CopyTabList(), tabs);
  EXPECT_EQ(record.Copy().tablist, tabs);
}

}  // namespace
}  // namespace korvane
