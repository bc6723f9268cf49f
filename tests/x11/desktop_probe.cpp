// What an end-to-end test needs of the X display that the X utilities do not
// give: screenshots as PNG, the state a tray icon shows, and clicks and keys
// sent through XTest as the operator's own.
//
//   x11-desktop-probe screenshot FILE [WINDOW]   the screen, or what shows of WINDOW
//   x11-desktop-probe tray-state WINDOW           normal, warning, error or unknown
//   x11-desktop-probe wait-tray-state WINDOW STATE
//   x11-desktop-probe click WINDOW BUTTON [QUARTER]
//       at the window's centre, or at the centre of its QUARTER (1 to 4,
//       reading order): two clicks at the same spot in quick succession
//       would be one double click
//   x11-desktop-probe key KEYSYM...               each pressed and released
// Qt first: Xlib defines macros (Bool, Status) that clash with it.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "qt/tray_icons.hpp"
#include "wait_until.hpp"
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// clang-format on

namespace {

using korvane::TrayIcon;

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct ImageDestroyer {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

int ChannelShift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// The rectangle of the screen that `window` covers (the whole screen for
// the root), clipped to the screen.
QRect ScreenArea(Display* display, Window window) {
  const Window root = DefaultRootWindow(display);
  const QRect screen(0, 0, DisplayWidth(display, DefaultScreen(display)),
                     DisplayHeight(display, DefaultScreen(display)));
  if (window == root) return screen;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
  return QRect(x, y, attributes.width, attributes.height).intersected(screen);
}

// What the screen shows over `area`: whatever lies on top, as the operator
// sees it.
QImage Grab(Display* display, const QRect& area) {
  if (area.isEmpty()) return {};
  std::unique_ptr<XImage, ImageDestroyer> image(XGetImage(display, DefaultRootWindow(display),
                                                          area.x(), area.y(), area.width(),
                                                          area.height(), AllPlanes, ZPixmap));
  if (!image) return {};
  QImage result(area.width(), area.height(), QImage::Format_RGB32);
  const int red = ChannelShift(image->red_mask), green = ChannelShift(image->green_mask),
            blue = ChannelShift(image->blue_mask);
  for (int y = 0; y < area.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < area.width(); ++x) {
      const unsigned long pixel = XGetPixel(image.get(), x, y);
      line[x] = qRgb(static_cast<int>((pixel & image->red_mask) >> red),
                     static_cast<int>((pixel & image->green_mask) >> green),
                     static_cast<int>((pixel & image->blue_mask) >> blue));
    }
  }
  return result;
}

// The colour that fills most of a state's icon: the card's colour.
QColor FillColour(TrayIcon state) {
  const QImage icon = korvane::qt::TrayIconImage(state).pixmap(32, 32).toImage();
  std::map<QRgb, int> counts;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QRgb pixel = icon.pixel(x, y);
      if (qAlpha(pixel) == 255 && pixel != qRgb(255, 255, 255)) ++counts[pixel];
    }
  QRgb most = 0;
  int best = 0;
  for (const auto& [pixel, count] : counts)
    if (count > best) {
      best = count;
      most = pixel;
    }
  return QColor::fromRgb(most);
}

// The state whose card colour covers most of the shown icon; unknown when
// none shows on a tenth of it.
const char* ShownTrayState(Display* display, Window window) {
  const QImage shown = Grab(display, ScreenArea(display, window));
  if (shown.isNull()) return "unknown";
  const std::array<std::pair<TrayIcon, const char*>, 3> states = {{
      {TrayIcon::kNormal, "normal"},
      {TrayIcon::kWarning, "warning"},
      {TrayIcon::kError, "error"},
  }};
  const char* best = "unknown";
  int bestCount = shown.width() * shown.height() / 10;
  for (const auto& [state, name] : states) {
    const QColor fill = FillColour(state);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QColor pixel = QColor::fromRgb(shown.pixel(x, y));
        if (std::abs(pixel.red() - fill.red()) <= 24 &&
            std::abs(pixel.green() - fill.green()) <= 24 &&
            std::abs(pixel.blue() - fill.blue()) <= 24)
          ++count;
      }
    if (count > bestCount) {
      bestCount = count;
      best = name;
    }
  }
  return best;
}

Window ParseWindow(const char* text) {
  return static_cast<Window>(std::strtoul(text, nullptr, 0));
}

int Usage() {
  std::cerr << "usage: x11-desktop-probe screenshot FILE [WINDOW] | tray-state WINDOW |"
               " wait-tray-state WINDOW STATE | click WINDOW BUTTON [QUARTER] | key KEYSYM...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    std::cerr << "x11-desktop-probe: no X display\n";
    return 1;
  }
  // Qt only draws the icons to compare with and writes PNG files here.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);

  if (command == "screenshot" && (argc == 3 || argc == 4)) {
    const Window window = argc == 4 ? ParseWindow(argv[3]) : DefaultRootWindow(display.get());
    const QImage image = Grab(display.get(), ScreenArea(display.get(), window));
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
      std::cerr << "x11-desktop-probe: cannot grab or save " << argv[2] << "\n";
      return 1;
    }
    return 0;
  }
  if (command == "tray-state" && argc == 3) {
    std::cout << ShownTrayState(display.get(), ParseWindow(argv[2])) << "\n";
    return 0;
  }
  if (command == "wait-tray-state" && argc == 4) {
    const Window window = ParseWindow(argv[2]);
    const std::string wanted = argv[3];
    std::string last;
    const bool seen = WaitUntil([&] {
      last = ShownTrayState(display.get(), window);
      return last == wanted;
    });
    if (!seen) std::cerr << "x11-desktop-probe: the tray icon shows " << last << "\n";
    return seen ? 0 : 1;
  }
  if (command == "click" && (argc == 4 || argc == 5)) {
    const QRect area = ScreenArea(display.get(), ParseWindow(argv[2]));
    if (area.isEmpty()) return 1;
    const unsigned button = static_cast<unsigned>(std::atoi(argv[3]));
    QPoint at = area.center();
    if (argc == 5) {
      const int quarter = std::atoi(argv[4]) - 1;
      if (quarter < 0 || quarter > 3) return Usage();
      at = QPoint(area.x() + area.width() * (1 + 2 * (quarter % 2)) / 4,
                  area.y() + area.height() * (1 + 2 * (quarter / 2)) / 4);
    }
    XTestFakeMotionEvent(display.get(), -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display.get(), button, True, CurrentTime);
    XTestFakeButtonEvent(display.get(), button, False, CurrentTime);
    XSync(display.get(), False);
    return 0;
  }
  if (command == "key" && argc >= 3) {
    for (int i = 2; i < argc; ++i) {
      const KeySym keysym = XStringToKeysym(argv[i]);
      const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display.get(), keysym);
      if (code == 0) {
        std::cerr << "x11-desktop-probe: no key for " << argv[i] << "\n";
        return 1;
      }
      XTestFakeKeyEvent(display.get(), code, True, CurrentTime);
      XTestFakeKeyEvent(display.get(), code, False, CurrentTime);
    }
    XSync(display.get(), False);
    return 0;
  }
  return Usage();
}
