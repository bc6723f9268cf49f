// The tabs' system-wide hot keys and the wait that follows a press: a tab's
// output is typed as synthesised keystrokes, so it starts only once the
// shortcut's messages have stopped for a while and every modifier key is up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/main_window_services.hpp"
#include "platform/common/hot_keys.hpp"

namespace korvane {

class TabHotKeys : public MainWindowHotKeys {
 public:
  // Quiet ticks of the settle step after which the modifiers are looked at.
  static constexpr std::int32_t kQuietTicks = 30;

  explicit TabHotKeys(platform::HotKeys& system) : system_(system) {}

  void Reset() override;
  // RegisterHotKeys: every earlier registration and its atom are given
  // back, then each tab's combination is registered in list order; a tab
  // keeps its combination with id 0 when the system refuses it.
  void Register(SettingsRecord& settings) override;
  void OnHotKey(std::uint16_t id) override;
  bool SettleStep(HotKeyWindow& window) override;

  // The identifier the system knows the combination by, or -1.
  int RegisterOne(std::uint16_t vk, std::uint16_t modifiers);

  // The atom name of a combination in the system's modifier flags.
  static std::u16string AtomName(std::uint16_t systemModifiers, std::uint16_t vk);
  // The hot key control's modifier flags as the system takes them.
  static std::uint16_t SystemModifiers(std::uint16_t controlModifiers);

  const std::vector<std::uint16_t>& RegisteredIds() const { return m_hotIds; }

 private:
  platform::HotKeys& system_;
  SettingsRecord* settings_ = nullptr;

  std::vector<std::uint16_t> m_hotIds;
  std::int32_t m_nHotTab = -1;
  std::int32_t m_bHotArrived = 0;
  std::int32_t m_bHotPending = 0;
  std::int32_t m_nHotIdle = 0;
};

}  // namespace korvane
