/*
 * Clips rectangles and cuts a skin into horizontal runs of kept pixels, which the notifier sets as
 * its window shape.
 */
#include "desktop/skin_region.hpp"

#include <algorithm>

namespace korvane::desktop {

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Any non-overlap, including touching edges, gives the all-zero Rect so callers can test Empty.
  return r.Empty() ? Rect{} : r;
}

std::vector<Rect> SkinRegion(const SkinImage& skin, Rgb transparent) {
  const std::uint32_t cut = (std::uint32_t{transparent.red} << 16) |
                            (std::uint32_t{transparent.green} << 8) | transparent.blue;
  const int width = skin.width / 4 * 4;
  std::vector<Rect> region;
  for (int y = 0; y < skin.height; ++y) {
    int x = 0;
    while (x < width) {
      // Only the low 24 colour bits are compared, so a value in the top byte of a pixel never
      // changes the shape.
      while (x < width && (skin.At(x, y) & 0xFFFFFFu) == cut)
        ++x;
      const int start = x;
      while (x < width && (skin.At(x, y) & 0xFFFFFFu) != cut)
        ++x;
      if (x > start) region.push_back({start, y, x, y + 1});
    }
  }
  return region;
}

}  // namespace korvane::desktop
