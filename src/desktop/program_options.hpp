// The rules of "Program Options": only the popup policy can change; the
// picture options and list files it was handed go back as they came.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "desktop/main_window_view.hpp"

namespace korvane {

class CProgOptions {
 public:
  // The radio buttons of the "Popup window" group in their order on the
  // dialog ("Show Always", "Show warnings only", "Show Never"), by the
  // popup mode each stands for.
  static constexpr std::array<std::int32_t, 3> kButtonModes{2, 1, 0};

  explicit CProgOptions(const ProgramOptions& options) : options_(options) {}

  // The mode whose button is checked on opening; none for a mode that no
  // button stands for.
  std::optional<std::int32_t> CheckedMode() const;
  // OK with the buttons' states in dialog order: the first checked one
  // gives the mode; with none checked the mode stays.
  void OnOK(const std::array<bool, 3>& checked);

  const ProgramOptions& Options() const { return options_; }

 private:
  ProgramOptions options_;
};

}  // namespace korvane
