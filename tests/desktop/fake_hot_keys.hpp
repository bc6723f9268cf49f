// The system's hot keys as a table: registrations refused as the system
// refuses them (a combination taken, by this program or another, or an id
// in use), and modifier keys held or not as a test says.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "platform/common/hot_keys.hpp"

namespace korvane::test {

class FakeHotKeys : public platform::HotKeys {
 public:
  using Combination = std::pair<std::uint16_t, std::uint16_t>;  // system modifiers, vk

  bool Register(std::uint16_t id, std::uint16_t modifiers, std::uint16_t vk) override {
    const Combination combination{modifiers, vk};
    if (registered.contains(id) || takenElsewhere.contains(combination)) return false;
    for (const auto& [other, taken] : registered)
      if (taken == combination) return false;
    registered.emplace(id, combination);
    return true;
  }
  bool Unregister(std::uint16_t id) override { return registered.erase(id) == 1; }
  bool IsKeyDown(std::uint16_t vk) override { return held.contains(vk); }

  std::map<std::uint16_t, Combination> registered;
  std::set<Combination> takenElsewhere;
  std::set<std::uint16_t> held;
};

}  // namespace korvane::test
