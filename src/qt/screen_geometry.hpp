// The primary screen and the part of it that panels leave free, for the
// popups.
#pragma once

#include "desktop/notifier_view.hpp"

namespace korvane::qt {

class PrimaryScreen : public desktop::NotifierScreen {
 public:
  desktop::Rect ScreenRect() const override;
  desktop::Rect WorkArea() const override;
};

}  // namespace korvane::qt
