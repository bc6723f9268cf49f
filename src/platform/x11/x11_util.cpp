#include "platform/x11/x11_util.hpp"

#include <atomic>

namespace korvane::platform {
namespace {

std::atomic<int> g_errors{0};

int CountError(Display*, XErrorEvent*) {
  ++g_errors;
  return 0;
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);
  g_errors = 0;
  previous_ = XSetErrorHandler(CountError);
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  XSetErrorHandler(previous_);
}

bool XErrorTrap::ErrorSeen() {
  XSync(display_, False);
  return g_errors > 0;
}

}  // namespace korvane::platform
