#pragma once

#include <array>

#include "platform/bitmap.h"

namespace about {

// The system's colours for three-dimensional elements.
struct TColorScheme {
  platform::TColor BtnHighlight;
  platform::TColor BtnFace;
  platform::TColor BtnShadow;
  platform::TColor BtnText;
};

// Linux has no system scheme to follow: the usual one, under which the
// About picture looks as drawn.
constexpr TColorScheme kUsualScheme{platform::RGB(255, 255, 255), platform::RGB(192, 192, 192),
                                    platform::RGB(128, 128, 128), platform::RGB(0, 0, 0)};

// White, silver, grey and black entries of a colour table take the
// scheme's highlight, face, shadow and text colours, tested in that order;
// an entry already replaced is tested on with its new value.
void MapSystemColors(std::array<platform::TColor, 256>& table, const TColorScheme& scheme);

}  // namespace about
