// CTaskbarNotifier: a borderless popup that slides out from the taskbar's
// side of the screen, shows a short text on its skin for a while and slides
// back. The window, its timers and the screen come through small interfaces,
// so this is the whole behaviour without a toolkit.
#pragma once

#include <string>
#include <string_view>

#include "desktop/notifier_view.hpp"
#include "desktop/taskbar_side.hpp"

namespace korvane::desktop {

struct NotifierFont {
  std::u16string name;
  int size = 0;  // tenths of a point
  bool bold = false;
  bool underline = false;
  bool strikeOut = false;
  friend bool operator==(const NotifierFont&, const NotifierFont&) = default;
};

class CTaskbarNotifier {
 public:
  // States, and the timer that runs in each.
  static constexpr int kHidden = 10;
  static constexpr int kAppearing = 11;
  static constexpr int kWaiting = 12;
  static constexpr int kDisappearing = 13;
  // Slide directions.
  static constexpr int kDown = 11;   // from the top edge
  static constexpr int kRight = 12;  // from the left edge
  static constexpr int kLeft = 13;   // from the right edge
  static constexpr int kUp = 14;     // from the bottom edge
  // Font style flags of SetTextFont.
  static constexpr int kBold = 1;
  static constexpr int kUnderline = 2;
  static constexpr int kStrikeOut = 4;

  CTaskbarNotifier(NotifierView& view, const NotifierScreen& screen);

  void Create(NotifierOwner* owner) { owner_ = owner; }
  // False for an empty skin, which leaves the popup without one. No shape is
  // cut when any of the colour values is -1.
  bool SetSkin(const SkinImage& skin, int red, int green, int blue);
  void SetTextFont(std::u16string_view name, int size, int normalStyle, int hoverStyle);
  void SetTextColor(Rgb normal, Rgb hover);
  void SetTextRect(const Rect& rect) { textRect_ = rect; }

  void Show(std::u16string_view text, int showTime, int stayTime, int hideTime, int step);
  void Hide();

  // Events from the view.
  void OnTimer(int id);
  void OnMouseHover();
  void OnMouseLeave();
  void OnLeftButtonUp();

  // What the view draws: the text in the text rectangle, with the font and
  // colour of the hover state.
  const std::u16string& Text() const { return text_; }
  const Rect& TextRect() const { return textRect_; }
  const NotifierFont& Font() const { return hovered_ ? hoverFont_ : normalFont_; }
  Rgb TextColor() const { return hovered_ ? hoverColor_ : normalColor_; }

  int State() const { return state_; }
  bool Hovered() const { return hovered_; }
  int SkinWidth() const { return skinWidth_; }
  int SkinHeight() const { return skinHeight_; }
  int X() const { return currentX_; }
  int Y() const { return currentY_; }
  int Direction() const { return direction_; }
  int Step() const { return step_; }
  int ShowStepDelay() const { return showStepDelay_; }
  int HideStepDelay() const { return hideStepDelay_; }

 private:
  void StartSlide(const Rect& work, TaskbarSide side);
  void ShowAgainFullyIn(const Rect& work, TaskbarSide side);
  void AppearTick();
  void DisappearTick();
  void MoveWindow();

  NotifierView& view_;
  const NotifierScreen& screen_;
  NotifierOwner* owner_ = nullptr;
  NotifierFont normalFont_;
  NotifierFont hoverFont_;
  Rgb normalColor_{133, 146, 181};
  Rgb hoverColor_{10, 36, 106};
  Rect textRect_;
  int skinWidth_ = 0;
  int skinHeight_ = 0;
  std::u16string text_;
  bool hovered_ = false;
  int state_ = kHidden;
  int showTime_ = 0;
  int stayTime_ = 0;
  int hideTime_ = 0;
  int showStepDelay_ = 0;
  int hideStepDelay_ = 0;
  int startX_ = 0;
  int startY_ = 0;
  int currentX_ = 0;
  int currentY_ = 0;
  int direction_ = 0;
  int step_ = 2;
  // Where the slide runs, so that only what stands out of the taskbar shows.
  Rect workArea_;
};

}  // namespace korvane::desktop
