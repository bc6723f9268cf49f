/*
 * Drives one popup through the hidden, appearing, waiting and disappearing states, with the view
 * timer of the same id running in each moving state. Show starts a slide from beyond the taskbar
 * edge of the work area; each appear tick moves the window by step_ until it stands fully in, the
 * stay timer then starts the disappear ticks, and the last of these calls Hide. Every move goes
 * through MoveWindow, which shows only the part inside the work area.
 */
#include "desktop/taskbar_notifier.hpp"

#include <algorithm>

#include "desktop/skin_region.hpp"

namespace korvane::desktop {
namespace {

// Style bits become the font's flags; any other bits are ignored.
NotifierFont MakeFont(std::u16string_view name, int size, int style) {
  return {std::u16string(name), size, (style & CTaskbarNotifier::kBold) != 0,
          (style & CTaskbarNotifier::kUnderline) != 0, (style & CTaskbarNotifier::kStrikeOut) != 0};
}

}  // namespace

CTaskbarNotifier::CTaskbarNotifier(NotifierView& view, const NotifierScreen& screen)
    : view_(view), screen_(screen) {}

bool CTaskbarNotifier::SetSkin(const SkinImage& skin, int red, int green, int blue) {
  if (skin.Empty()) return false;
  skinWidth_ = skin.width;
  skinHeight_ = skin.height;
  view_.SetSkin(skin);
  // A -1 in any component means no transparent colour, so SetShape is not called.
  if (red != -1 && green != -1 && blue != -1) {
    view_.SetShape(
        SkinRegion(skin, Rgb{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                             static_cast<std::uint8_t>(blue)}));
  }
  return true;
}

void CTaskbarNotifier::SetTextFont(std::u16string_view name, int size, int normalStyle,
                                   int hoverStyle) {
  normalFont_ = MakeFont(name, size, normalStyle);
  hoverFont_ = MakeFont(name, size, hoverStyle);
}

void CTaskbarNotifier::SetTextColor(Rgb normal, Rgb hover) {
  normalColor_ = normal;
  hoverColor_ = hover;
  view_.Redraw();
}

void CTaskbarNotifier::Show(std::u16string_view text, int showTime, int stayTime, int hideTime,
                            int step) {
  step_ = step;
  text_ = std::u16string(text);
  showTime_ = showTime;
  stayTime_ = stayTime;
  hideTime_ = hideTime;
  // Work area and taskbar side are read on each Show, so each slide follows where the taskbar is
  // at that moment.
  const Rect work = screen_.WorkArea();
  const TaskbarSide side = FindTaskbarSide(screen_.ScreenRect(), work);
  // Text and times are taken in every state, but only a hidden popup starts a new slide: an
  // appearing one keeps sliding, a waiting one starts its stay anew, and a disappearing one jumps
  // back fully in.
  switch (state_) {
    case kHidden:
      StartSlide(work, side);
      break;
    case kAppearing:
      view_.Redraw();
      break;
    case kWaiting:
      view_.Redraw();
      view_.StartTimer(kWaiting, stayTime_);
      break;
    case kDisappearing:
      ShowAgainFullyIn(work, side);
      break;
  }
}

void CTaskbarNotifier::StartSlide(const Rect& work, TaskbarSide side) {
  const bool sideways = side == TaskbarSide::kLeft || side == TaskbarSide::kRight;
  const int size = sideways ? skinWidth_ : skinHeight_;
  // A step outside 1..size would never arrive or divide by zero: the popup
  // then slides in one pixel, or its whole size, per tick.
  step_ = std::clamp(step_, 1, std::max(size, 1));
  // Example: a 100-pixel skin with step 10 gives 10 steps, so a 500 ms show time makes each tick
  // 50 ms.
  const int steps = std::max(size / step_, 1);
  showStepDelay_ = showTime_ / steps;
  hideStepDelay_ = hideTime_ / steps;
  switch (side) {
    // Each start lies just outside the work area at the taskbar's edge, aligned to the far corner:
    // at the right edge the popup's left side starts at work.right and its bottom sits on
    // work.bottom.
    case TaskbarSide::kRight:
      startX_ = work.right;
      startY_ = work.bottom - skinHeight_;
      direction_ = kLeft;
      break;
    case TaskbarSide::kLeft:
      startX_ = work.left - skinWidth_;
      startY_ = work.bottom - skinHeight_;
      direction_ = kRight;
      break;
    case TaskbarSide::kTop:
      startX_ = work.right - skinWidth_;
      startY_ = work.top - skinHeight_;
      direction_ = kDown;
      break;
    case TaskbarSide::kBottom:
      startX_ = work.right - skinWidth_;
      startY_ = work.bottom;
      direction_ = kUp;
      break;
  }
  currentX_ = startX_;
  currentY_ = startY_;
  workArea_ = work;
  // Placed out of sight before it shows, so no toolkit shows it anywhere else
  // for a moment.
  MoveWindow();
  view_.ShowWindow();
  view_.StartTimer(kAppearing, showStepDelay_);
}

void CTaskbarNotifier::ShowAgainFullyIn(const Rect& work, TaskbarSide side) {
  // Only the coordinate along the slide's axis changes; the popup then waits a whole stay time
  // again.
  view_.StopTimer(kDisappearing);
  view_.StartTimer(kWaiting, stayTime_);
  switch (side) {
    case TaskbarSide::kRight:
      currentX_ = work.right - skinWidth_;
      break;
    case TaskbarSide::kLeft:
      currentX_ = work.left;
      break;
    case TaskbarSide::kTop:
      currentY_ = work.top;
      break;
    case TaskbarSide::kBottom:
      currentY_ = work.bottom - skinHeight_;
      break;
  }
  workArea_ = work;
  MoveWindow();
  view_.Redraw();
}

void CTaskbarNotifier::Hide() {
  // Every timer, not only the state's: a Show whose first slide tick has not
  // come yet is still "hidden", and one shown again while disappearing waits
  // on the stay timer. Neither may bring the popup back after a Hide.
  view_.StopTimer(kAppearing);
  view_.StopTimer(kWaiting);
  view_.StopTimer(kDisappearing);
  view_.Place(Rect{}, Rect{});
  view_.HideWindow();
  state_ = kHidden;
}

void CTaskbarNotifier::OnTimer(int id) {
  switch (id) {
    case kAppearing:
      AppearTick();
      break;
    case kWaiting:
      // The stay timer fires once: it is stopped before the disappear ticks start.
      view_.StopTimer(kWaiting);
      view_.StartTimer(kDisappearing, hideStepDelay_);
      break;
    case kDisappearing:
      DisappearTick();
      break;
  }
}

void CTaskbarNotifier::AppearTick() {
  // The state becomes appearing only with the first tick, not in Show.
  state_ = kAppearing;
  bool moving = false;
  // Each branch moves while the distance from the start is less than the skin's size: with height
  // 100 and step 10 an upward slide has moved 100 pixels after ten ticks and stops on the
  // eleventh.
  switch (direction_) {
    case kDown:
      if ((moving = currentY_ - startY_ < skinHeight_)) currentY_ += step_;
      break;
    case kRight:
      if ((moving = currentX_ - startX_ < skinWidth_)) currentX_ += step_;
      break;
    case kLeft:
      if ((moving = startX_ - skinWidth_ < currentX_)) currentX_ -= step_;
      break;
    case kUp:
      if ((moving = startY_ - skinHeight_ < currentY_)) currentY_ -= step_;
      break;
  }
  if (!moving) {
    view_.StopTimer(kAppearing);
    view_.StartTimer(kWaiting, stayTime_);
    state_ = kWaiting;
  }
  MoveWindow();
}

void CTaskbarNotifier::DisappearTick() {
  state_ = kDisappearing;
  bool moving = false;
  // Moves back toward the start position; once it is reached, Hide stops the timers and resets the
  // state.
  switch (direction_) {
    case kDown:
      if ((moving = startY_ < currentY_)) currentY_ -= step_;
      break;
    case kRight:
      if ((moving = startX_ < currentX_)) currentX_ -= step_;
      break;
    case kLeft:
      if ((moving = currentX_ < startX_)) currentX_ += step_;
      break;
    case kUp:
      if ((moving = currentY_ < startY_)) currentY_ += step_;
      break;
  }
  if (!moving) {
    Hide();
    return;
  }
  MoveWindow();
}

void CTaskbarNotifier::MoveWindow() {
  // Example: a popup 100 high at y = work.bottom - 30, fully inside horizontally, overlaps the
  // work area by its top 30 rows, so visible becomes {0, 0, width, 30} in window coordinates.
  const Rect window{currentX_, currentY_, currentX_ + skinWidth_, currentY_ + skinHeight_};
  Rect visible = Intersect(window, workArea_);
  // An empty overlap stays the all-zero Rect from Intersect instead of being shifted.
  if (!visible.Empty()) {
    visible = {visible.left - currentX_, visible.top - currentY_, visible.right - currentX_,
               visible.bottom - currentY_};
  }
  view_.Place(window, visible);
}

void CTaskbarNotifier::OnMouseHover() {
  // Redraws only on a change, so repeated hover events redraw once.
  if (hovered_) return;
  hovered_ = true;
  view_.Redraw();
}

void CTaskbarNotifier::OnMouseLeave() {
  if (!hovered_) return;
  hovered_ = false;
  view_.Redraw();
}

void CTaskbarNotifier::OnLeftButtonUp() {
  // Without Create, or with a null owner, a click does nothing.
  if (owner_ != nullptr) owner_->OnNotifierClicked();
}

}  // namespace korvane::desktop
