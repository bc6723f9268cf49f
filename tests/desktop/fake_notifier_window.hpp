// A popup window without a display: it records what it was asked, and its
// timers run on a manual clock that the test advances.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "desktop/notifier_view.hpp"
#include "desktop/taskbar_notifier.hpp"

namespace korvane::desktop {

class ManualClock;

class FakeNotifierWindow : public NotifierView {
 public:
  struct Placement {
    int time;
    Rect window;
    Rect visible;
  };

  explicit FakeNotifierWindow(ManualClock& clock) : clock_(clock) {}
  void Attach(CTaskbarNotifier& notifier) { notifier_ = &notifier; }
  CTaskbarNotifier& Notifier() { return *notifier_; }

  void SetSkin(const SkinImage& skin) override { skin_ = skin; }
  void SetShape(const std::vector<Rect>& region) override { shape_ = region; }
  void Place(const Rect& window, const Rect& visible) override;
  void ShowWindow() override { shown_ = true; }
  void HideWindow() override { shown_ = false; }
  void Redraw() override { ++redraws_; }
  void StartTimer(int id, int periodMs) override;
  void StopTimer(int id) override;

  bool Shown() const { return shown_; }
  int Redraws() const { return redraws_; }
  const std::vector<Placement>& Placements() const { return placements_; }
  const Placement& LastPlacement() const { return placements_.back(); }
  const SkinImage& Skin() const { return skin_; }
  const std::vector<Rect>& Shape() const { return shape_; }
  // The timers running, by id, with their periods.
  const std::map<int, int>& Timers() const { return periods_; }

 private:
  friend class ManualClock;
  ManualClock& clock_;
  CTaskbarNotifier* notifier_ = nullptr;
  SkinImage skin_;
  std::vector<Rect> shape_;
  std::vector<Placement> placements_;
  std::map<int, int> periods_;
  std::map<int, int> dues_;
  bool shown_ = false;
  int redraws_ = 0;
};

class ManualClock {
 public:
  int Now() const { return now_; }
  void Add(FakeNotifierWindow& window) { windows_.push_back(&window); }

  // Fires every timer that comes due up to `time`, in the order they come
  // due (by window, then timer id, when they come due together), as a
  // message loop would.
  void RunUntil(int time) {
    for (int fired = 0;; ++fired) {
      ASSERT_LT(fired, 100000) << "timers that never stop";
      FakeNotifierWindow* window = nullptr;
      int id = 0;
      int due = time + 1;
      for (FakeNotifierWindow* w : windows_) {
        for (auto [timer, when] : w->dues_) {
          if (when < due) {
            window = w;
            id = timer;
            due = when;
          }
        }
      }
      if (window == nullptr) break;
      now_ = due;
      window->dues_[id] = due + window->periods_[id];
      window->notifier_->OnTimer(id);
    }
    now_ = std::max(now_, time);
  }
  void RunFor(int milliseconds) { RunUntil(now_ + milliseconds); }

 private:
  int now_ = 0;
  std::vector<FakeNotifierWindow*> windows_;
};

inline void FakeNotifierWindow::Place(const Rect& window, const Rect& visible) {
  placements_.push_back({clock_.Now(), window, visible});
}

inline void FakeNotifierWindow::StartTimer(int id, int periodMs) {
  periods_[id] = periodMs;
  dues_[id] = clock_.Now() + periodMs;
}

inline void FakeNotifierWindow::StopTimer(int id) {
  periods_.erase(id);
  dues_.erase(id);
}

struct FakeScreen : NotifierScreen {
  Rect screen{0, 0, 1920, 1080};
  Rect work{0, 0, 1920, 1040};
  Rect ScreenRect() const override { return screen; }
  Rect WorkArea() const override { return work; }
};

// A skin of `width` x `height` with magenta corners of `corner` pixels.
inline SkinImage CornerSkin(int width, int height, int corner) {
  SkinImage skin{width, height, std::vector<std::uint32_t>(width * height, 0x3060A0u)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inCorner =
          (x < corner || x >= width - corner) && (y < corner || y >= height - corner);
      if (inCorner) skin.pixels[y * width + x] = 0xFF00FFu;
    }
  }
  return skin;
}

}  // namespace korvane::desktop
