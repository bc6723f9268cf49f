// The tabs' hot keys: their registration under atoms, and the settle step
// that delivers once a burst of presses has stopped and the modifiers are
// up, on ticks driven by the test.
#include "desktop/tab_hot_keys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/fake_hot_keys.hpp"
#include "platform/common/text.hpp"
#include "support/settings_fixtures.hpp"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

constexpr std::uint16_t kShift = Hotkey::kShift, kCtrl = Hotkey::kCtrl, kAlt = Hotkey::kAlt,
                        kExt = Hotkey::kExtended;
constexpr std::uint16_t kF1 = 0x70, kHome = 0x24;

Tab TabWithKey(std::uint16_t vk, std::uint16_t modifiers) {
  Tab tab = test::MakeTab(u"x", 0);
  tab.hotkey.SetKey(vk, modifiers);
  tab.hotkey.id = 0x1234;  // stale: every registration writes its own
  return tab;
}

std::vector<std::uint16_t> Ids(const SettingsRecord& settings) {
  std::vector<std::uint16_t> ids;
  const TabList tabs = settings.CopyTabList();
  for (int i = 0; i < tabs.Count(); ++i)
    ids.push_back(tabs.Get(i).hotkey.id);
  return ids;
}

TEST(TabHotKeys, AtomNamesCarryTheSystemModifiersAndTheKey) {
  struct Case {
    std::uint16_t vk, controlModifiers;
    const char* suffix;
  };
  const Case cases[] = {
      {kF1, kCtrl | kShift, "00060070"},         {'A', kAlt, "00010041"}, {'A', kShift, "00040041"},
      {kHome, kCtrl | kExt, "00020024"},  // the extended mark is no modifier
      {0xBA, kCtrl | kAlt | kShift, "000700BA"}, {0x87, 0, "00000087"},
  };
  for (const Case& c : cases) {
    const std::uint16_t system = TabHotKeys::SystemModifiers(c.controlModifiers);
    EXPECT_EQ(platform::Utf16ToUtf8(TabHotKeys::AtomName(system, c.vk)),
              std::string("ED7D65EB-B139-44BB-B455-7BB83FE361DE-") + c.suffix)
        << c.suffix;
  }
}

// Every tab in list order; the ids written back; what the system holds; and
// no atom reference left behind by a refusal.
TEST(TabHotKeys, RegistersEachTabAndGivesRefusedOnesIdZero) {
  test::FakeHotKeys system;
  system.takenElsewhere.insert({platform::hot_key_mod::kAlt, 'Q'});
  SettingsRecord settings;
  settings.Store(test::SettingsWithTabs({
      TabWithKey(kF1, kCtrl | kShift),
      TabWithKey(0, kCtrl),             // modifiers without a key: nothing to register
      TabWithKey(kF1, kCtrl | kShift),  // the same combination again
      TabWithKey('Q', kAlt),            // another program holds it
      TabWithKey(kHome, kAlt | kExt),
  }));
  TabHotKeys hotKeys(system);
  hotKeys.Register(settings);

  EXPECT_THAT(Ids(settings), ElementsAre(0xC000, 0, 0, 0, 0xC001));
  EXPECT_THAT(hotKeys.RegisteredIds(), ElementsAre(0xC000, 0xC001));
  EXPECT_THAT(system.registered,
              UnorderedElementsAre(Pair(0xC000, Pair(6, kF1)), Pair(0xC001, Pair(1, kHome))));
  EXPECT_EQ(system.Atoms().References(0xC000), 1);
  EXPECT_EQ(system.Atoms().References(0xC001), 1);
  EXPECT_EQ(system.Atoms().Find(TabHotKeys::AtomName(1, 'Q')), 0);

  // Registering again gives everything back first: the same combinations
  // get the same atoms, a changed one its own, and nothing leaks.
  TabList tabs = settings.CopyTabList();
  tabs.Set(0, TabWithKey('B', kCtrl | kAlt));
  settings.StoreTabList(tabs);
  hotKeys.Register(settings);
  EXPECT_THAT(Ids(settings), ElementsAre(0xC000, 0, 0xC001, 0, 0xC002));
  EXPECT_THAT(system.registered,
              UnorderedElementsAre(Pair(0xC000, Pair(3, 'B')), Pair(0xC001, Pair(6, kF1)),
                                   Pair(0xC002, Pair(1, kHome))));
  for (const std::uint16_t atom :
       {std::uint16_t{0xC000}, std::uint16_t{0xC001}, std::uint16_t{0xC002}})
    EXPECT_EQ(system.Atoms().References(atom), 1) << atom;

  // Reset forgets the registrations (the window starts afresh).
  hotKeys.Reset();
  EXPECT_TRUE(hotKeys.RegisteredIds().empty());
}

TEST(TabHotKeys, RegisterOneFailsWithoutAKeyOrAnAtom) {
  test::FakeHotKeys system;
  TabHotKeys hotKeys(system);
  EXPECT_EQ(hotKeys.RegisterOne(0, kCtrl), -1);
  EXPECT_TRUE(system.registered.empty());
  // An atom the name already has (a registration this run has not made) is
  // used, and a refusal gives back only the reference it added.
  const std::uint16_t earlier = system.Atoms().Add(TabHotKeys::AtomName(2, 'K'));
  EXPECT_EQ(hotKeys.RegisterOne('K', kCtrl), earlier);
  system.takenElsewhere.insert({2, 'L'});
  const std::uint16_t other = system.Atoms().Add(TabHotKeys::AtomName(2, 'L'));
  EXPECT_EQ(hotKeys.RegisterOne('L', kCtrl), -1);
  EXPECT_EQ(system.Atoms().References(other), 1);
}

class RecordingWindow : public HotKeyWindow {
 public:
  void ShowHotKeyTab(int index) override { log.push_back("show " + std::to_string(index)); }
  void DeliverThroughTab(int index) override { log.push_back("deliver " + std::to_string(index)); }
  std::vector<std::string> log;
};

// One step of a case: hot key messages, ticks of the settle timer, and
// modifier keys pressed or released between them.
struct Step {
  enum Kind { kPress, kTick, kPressEachTick, kHold, kRelease } kind;
  std::uint16_t value = 0;  // the id, the modifier key, or how many ticks
};

// What happened on which tick (counted from 1).
std::vector<std::string> Play(const std::vector<Step>& steps, test::FakeHotKeys& system,
                              TabHotKeys& hotKeys) {
  RecordingWindow window;
  std::vector<std::string> seen;
  int tick = 0;
  const auto Tick = [&] {
    ++tick;
    hotKeys.SettleStep(window);
    for (const std::string& what : window.log)
      seen.push_back(std::to_string(tick) + ": " + what);
    window.log.clear();
  };
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kPress:
        hotKeys.OnHotKey(step.value);
        break;
      case Step::kTick:
        for (int i = 0; i < step.value; ++i)
          Tick();
        break;
      case Step::kPressEachTick:  // a key held down repeats its message
        for (int i = 0; i < step.value; ++i) {
          hotKeys.OnHotKey(0xC000);
          Tick();
        }
        break;
      case Step::kHold:
        system.held.insert(step.value);
        break;
      case Step::kRelease:
        system.held.erase(step.value);
        break;
    }
  }
  return seen;
}

TEST(TabHotKeys, DeliversOnceABurstHasSettledAndTheModifiersAreUp) {
  using S = Step;
  constexpr std::uint16_t kLeftCtrl = 0xA2, kRightAlt = 0xA5, kRightShift = 0xA1;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"one press acts on the 31st quiet tick",
       {{S::kPress, 0xC000}, {S::kTick, 40}},
       {"32: show 0", "32: deliver 0"}},
      {"a key held for two seconds acts once, after its last repeat",
       {{S::kPressEachTick, 200}, {S::kTick, 100}},
       {"231: show 0", "231: deliver 0"}},
      {"a press within the quiet ticks starts them again",
       {{S::kPress, 0xC000}, {S::kTick, 30}, {S::kPress, 0xC000}, {S::kTick, 40}},
       {"62: show 0", "62: deliver 0"}},
      {"a modifier still held waits for its release",
       {{S::kHold, kLeftCtrl},
        {S::kPress, 0xC000},
        {S::kTick, 100},
        {S::kRelease, kLeftCtrl},
        {S::kTick, 5}},
       {"101: show 0", "101: deliver 0"}},
      {"right-hand modifiers count as well",
       {{S::kHold, kRightAlt},
        {S::kHold, kRightShift},
        {S::kPress, 0xC001},
        {S::kTick, 40},
        {S::kRelease, kRightAlt},
        {S::kTick, 5},
        {S::kRelease, kRightShift},
        {S::kTick, 5}},
       {"46: show 1", "46: deliver 1"}},
      {"a plain key held (not a modifier) does not wait",
       {{S::kHold, 'A'}, {S::kPress, 0xC000}, {S::kTick, 40}},
       {"32: show 0", "32: deliver 0"}},
      {"the last tab pressed in a burst is the one",
       {{S::kPress, 0xC000}, {S::kTick, 10}, {S::kPress, 0xC001}, {S::kTick, 40}},
       {"42: show 1", "42: deliver 1"}},
      {"two bursts act twice",
       {{S::kPress, 0xC000}, {S::kTick, 35}, {S::kPress, 0xC001}, {S::kTick, 35}},
       {"32: show 0", "32: deliver 0", "67: show 1", "67: deliver 1"}},
      {"an id that names no tab is ignored", {{S::kPress, 0xC00F}, {S::kTick, 100}}, {}},
  };
  for (const Case& c : cases) {
    test::FakeHotKeys system;
    SettingsRecord settings;
    settings.Store(test::SettingsWithTabs({TabWithKey(kF1, kCtrl), TabWithKey('Z', kAlt)}));
    TabHotKeys hotKeys(system);
    hotKeys.Register(settings);
    ASSERT_THAT(Ids(settings), ElementsAre(0xC000, 0xC001));
    EXPECT_EQ(Play(c.steps, system, hotKeys), c.seen) << c.what;
  }
}

TEST(TabHotKeys, TheSettleStepSaysWhetherItMustRunAgain) {
  test::FakeHotKeys system;
  SettingsRecord settings;
  settings.Store(test::SettingsWithTabs({TabWithKey(kF1, kCtrl)}));
  TabHotKeys hotKeys(system);
  hotKeys.Register(settings);
  RecordingWindow window;
  EXPECT_FALSE(hotKeys.SettleStep(window));  // idle: the timer may sleep
  hotKeys.OnHotKey(0xC000);
  int ticks = 1;
  while (hotKeys.SettleStep(window))
    ASSERT_LT(++ticks, 1000);
  EXPECT_EQ(ticks, 32);
  EXPECT_THAT(window.log, ElementsAre("show 0", "deliver 0"));
}

// Tabs that carry the same id (as settings edited by hand may): the last
// one in the list wins.
TEST(TabHotKeys, WhenSeveralTabsCarryTheIdTheLastWins) {
  test::FakeHotKeys system;
  SettingsRecord settings;
  settings.Store(test::SettingsWithTabs({TabWithKey(kF1, kCtrl), TabWithKey('Z', kAlt)}));
  TabHotKeys hotKeys(system);
  hotKeys.Register(settings);
  TabList tabs = settings.CopyTabList();
  for (int i = 0; i < 2; ++i) {
    Tab tab = tabs.Get(i);
    tab.hotkey.id = 0xC000;
    tabs.Set(i, tab);
  }
  settings.StoreTabList(tabs);
  const std::vector<std::string> seen =
      Play({{Step::kPress, 0xC000}, {Step::kTick, 40}}, system, hotKeys);
  EXPECT_THAT(seen, ElementsAre("32: show 1", "32: deliver 1"));
}

}  // namespace
}  // namespace korvane
