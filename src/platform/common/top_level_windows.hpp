// The desktop's top-level windows, by title: the template editor offers
// them as window sections.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace korvane::platform {

// A window title is read as at most this many characters.
inline constexpr size_t kWindowListTitleLength = 519;

class TopLevelWindows {
 public:
  virtual ~TopLevelWindows() = default;
  // The non-empty titles of the visible top-level windows, in the order the
  // desktop lists them; none where there is no desktop.
  virtual std::vector<std::u16string> Titles() = 0;
};

// The platform's own service: it asks the desktop each time.
std::unique_ptr<TopLevelWindows> OpenTopLevelWindows();

}  // namespace korvane::platform
