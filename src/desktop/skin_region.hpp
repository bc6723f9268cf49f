// The shape of a popup: its skin without the pixels of the transparent colour.
#pragma once

#include <vector>

#include "desktop/notifier_view.hpp"

namespace korvane::desktop {

// Runs of kept pixels, one rectangle per run of a row, top to bottom and left
// to right. Only the skin's width rounded down to a multiple of 4 counts: the
// columns beyond it are never part of the shape.
std::vector<Rect> SkinRegion(const SkinImage& skin, Rgb transparent);

}  // namespace korvane::desktop
