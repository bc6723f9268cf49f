// What a popup notifier needs from the toolkit: a window it can place, show
// and redraw, timers, and the screen it slides on.
#pragma once

#include <cstdint>
#include <vector>

namespace korvane::desktop {

// Right and bottom are exclusive: width = right - left.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

Rect Intersect(const Rect& a, const Rect& b);

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture as rows of 0xRRGGBB pixels, top row first.
struct SkinImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class NotifierView {
 public:
  virtual ~NotifierView() = default;
  // The picture to draw and the window's shape: the pixels it keeps, as
  // rectangles in window coordinates.
  virtual void SetSkin(const SkinImage& skin) = 0;
  virtual void SetShape(const std::vector<Rect>& region) = 0;
  // Places the window at `window` (screen coordinates); only `visible`
  // (window coordinates) of it may show, so the popup seems to come out from
  // under the taskbar. An empty `visible` shows nothing.
  virtual void Place(const Rect& window, const Rect& visible) = 0;
  // Shows the window without taking the focus from the operator's program.
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual void Redraw() = 0;
  // Starting a running timer starts it anew with the new period.
  virtual void StartTimer(int id, int periodMs) = 0;
  virtual void StopTimer(int id) = 0;
};

class NotifierScreen {
 public:
  virtual ~NotifierScreen() = default;
  virtual Rect ScreenRect() const = 0;
  // The screen less the taskbar (and any other panel).
  virtual Rect WorkArea() const = 0;
};

// The window that a click on a popup is reported to.
class NotifierOwner {
 public:
  virtual ~NotifierOwner() = default;
  virtual void OnNotifierClicked() = 0;
};

}  // namespace korvane::desktop
