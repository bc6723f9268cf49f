/*
 * Registers a system hot key for each tab under an atom named after its combination and defers the
 * tab's delivery after a press. Register writes each atom back into the tab list as the tab's id,
 * OnHotKey finds the pressed tab by that id, and SettleStep, run on each settle tick, delivers
 * once presses have stopped and the modifiers are up.
 */
#include "desktop/tab_hot_keys.hpp"

#include <array>

#include "config/hotkey.hpp"

namespace korvane {
namespace {

// Left and right Shift, Ctrl and Alt.
constexpr std::array<std::uint16_t, 6> kModifierKeys = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

}  // namespace

std::uint16_t TabHotKeys::SystemModifiers(std::uint16_t controlModifiers) {
  std::uint16_t system = 0;
  if (controlModifiers & Hotkey::kShift) system |= platform::hot_key_mod::kShift;
  if (controlModifiers & Hotkey::kCtrl) system |= platform::hot_key_mod::kControl;
  if (controlModifiers & Hotkey::kAlt) system |= platform::hot_key_mod::kAlt;
  return system;  // the extended-key mark is no modifier
}

std::u16string TabHotKeys::AtomName(std::uint16_t systemModifiers, std::uint16_t vk) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string name = u"ED7D65EB-B139-44BB-B455-7BB83FE361DE-";
  // Modifiers fill the upper 16 bits and the key the lower, written as eight uppercase hex digits:
  // modifiers 0x0003 with vk 0x0041 append "00030041".
  const std::uint32_t value = (std::uint32_t{systemModifiers} << 16) | vk;
  for (int shift = 28; shift >= 0; shift -= 4)
    name += kDigits[(value >> shift) & 0xF];
  return name;
}

void TabHotKeys::Reset() {
  m_hotIds.clear();
  m_nHotTab = -1;
  m_bHotArrived = 0;
  m_bHotPending = 0;
  m_nHotIdle = 0;
}

int TabHotKeys::RegisterOne(std::uint16_t vk, std::uint16_t modifiers) {
  if (vk == 0) return -1;
  const std::uint16_t system = SystemModifiers(modifiers);
  const std::u16string name = AtomName(system, vk);
  platform::AtomTable& atoms = system_.Atoms();
  std::uint16_t atom = atoms.Add(name);
  // When Add yields no atom, an existing atom of the same name is looked up.
  if (atom == 0) atom = atoms.Find(name);
  if (atom == 0) return -1;
  // A refused combination gives its atom back.
  if (!system_.Register(atom, system, vk)) {
    atoms.Delete(atom);
    return -1;
  }
  return atom;
}

void TabHotKeys::Register(SettingsRecord& settings) {
  settings_ = &settings;
  for (const std::uint16_t id : m_hotIds) {
    system_.Unregister(id);
    system_.Atoms().Delete(id);
  }
  m_hotIds.clear();
  TabList tabs = settings.CopyTabList();
  for (int i = 0; i < tabs.Count(); ++i) {
    Tab tab = tabs.Get(i);
    const int id = RegisterOne(tab.hotkey.vk, tab.hotkey.modifiers);
    if (id >= 0) m_hotIds.push_back(static_cast<std::uint16_t>(id));
    // A failed registration leaves id 0, which no press matches.
    tab.hotkey.id = id >= 0 ? static_cast<std::uint16_t>(id) : 0;
    tabs.Set(i, tab);
  }
  settings.StoreTabList(tabs);
}

void TabHotKeys::OnHotKey(std::uint16_t id) {
  if (settings_ == nullptr) return;
  const TabList tabs = settings_->CopyTabList();
  for (int i = 0; i < tabs.Count(); ++i) {
    // Every tab with this id is taken, so among duplicates the last in list order is delivered.
    if (tabs.Get(i).hotkey.id != id) continue;
    m_nHotTab = i;
    m_bHotArrived = 1;
    m_bHotPending = 1;
  }
}

bool TabHotKeys::SettleStep(HotKeyWindow& window) {
  // A press in this tick restarts the quiet count; otherwise a pending press gains one quiet tick,
  // so delivery comes no sooner than 31 ticks after the last press.
  if (m_bHotArrived == 1) {
    m_nHotIdle = 0;
  } else if (m_bHotPending == 1) {
    ++m_nHotIdle;
  }
  if (m_nHotIdle > kQuietTicks) {
    bool held = false;
    // Every modifier key is tested; while any is down the press stays pending and is tried again
    // next tick.
    for (const std::uint16_t key : kModifierKeys)
      held = system_.IsKeyDown(key) || held;
    if (!held) {
      m_bHotPending = 0;
      m_nHotIdle = 0;
      if (m_nHotTab >= 0) {
        window.ShowHotKeyTab(m_nHotTab);
        window.DeliverThroughTab(m_nHotTab);
      }
    }
  }
  // Cleared every tick, so only a new OnHotKey restarts the count; the result tells whether more
  // settle ticks are needed.
  m_bHotArrived = 0;
  return m_bHotPending == 1;
}

}  // namespace korvane
