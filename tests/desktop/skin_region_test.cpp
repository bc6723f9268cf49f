/*
 * Checks that SkinRegion turns a picture into rectangles covering exactly the pixels that differ
 * from the caller's transparent colour. Picture builds each image row by row, and each case
 * compares the result with a list of expected rectangles.
 */
#include "desktop/skin_region.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvane::desktop {
namespace {

// Rows of a picture: '#' a kept colour, 'm' magenta, 'n' a colour one step
// away from magenta.
SkinImage Picture(std::initializer_list<std::string> rows) {
  SkinImage skin;
  skin.height = static_cast<int>(rows.size());
  // The width comes from the first row, so every row must be that long.
  skin.width = static_cast<int>(rows.begin()->size());
  for (const std::string& row : rows) {
    for (char c : row) {
      // Pixels are packed as 0xRRGGBB, the same order as Rgb, which the second test relies on.
      skin.pixels.push_back(c == 'm' ? 0xFF00FFu : c == 'n' ? 0xFE00FFu : 0x204080u);
    }
  }
  return skin;
}

TEST(SkinRegion, CutsOutTheTransparentColourOnly) {
  struct Case {
    const char* name;
    SkinImage skin;
    std::vector<Rect> region;
  };
  const Case cases[] = {
      {"NothingTransparent", Picture({"####", "####"}), {{0, 0, 4, 1}, {0, 1, 4, 2}}},
      {"AllTransparent", Picture({"mmmm", "mmmm"}), {}},
      {"HoleSplitsARow", Picture({"#mm#"}), {{0, 0, 1, 1}, {3, 0, 4, 1}}},
      {"RoundedCorners",
       Picture({"m##m", "####", "m##m"}),
       {{1, 0, 3, 1}, {0, 1, 4, 2}, {1, 2, 3, 3}}},
      {"NearlyMagentaStays", Picture({"mnnm"}), {{1, 0, 3, 1}}},
      // Only the width rounded down to a multiple of 4 counts.
      {"ColumnsBeyondAMultipleOfFourFallOutside", Picture({"#####m#", "mmmm###"}), {{0, 0, 4, 1}}},
      {"NarrowerThanFour", Picture({"###"}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each rectangle is one horizontal run: left, top, exclusive right, exclusive bottom, listed
    // row by row.
    EXPECT_EQ(SkinRegion(c.skin, Rgb{255, 0, 255}), c.region);
  }
}

TEST(SkinRegion, TheTransparentColourIsTheCallers) {
  const SkinImage skin = Picture({"#mn#"});
  // Only the 'n' pixel at column 2 matches, so exact magenta at column 1 stays kept.
  EXPECT_EQ(SkinRegion(skin, Rgb{0xFE, 0, 0xFF}), (std::vector<Rect>{{0, 0, 2, 1}, {3, 0, 4, 1}}));
  // Making the kept colour transparent leaves just the middle run.
  EXPECT_EQ(SkinRegion(skin, Rgb{0x20, 0x40, 0x80}), (std::vector<Rect>{{1, 0, 3, 1}}));
}

}  // namespace
}  // namespace korvane::desktop
