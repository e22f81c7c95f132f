/*
 * Recolours a 256-entry colour table so that the four grey-scale button colours follow a given
 * scheme, comparing only the low 24 bits of each entry.
 */
#include "about/color_map.h"

namespace about {

void MapSystemColors(std::array<platform::TColor, 256>& table, const TColorScheme& scheme) {
  const platform::TColor from[] = {platform::RGB(255, 255, 255), platform::RGB(192, 192, 192),
                                   platform::RGB(128, 128, 128), platform::RGB(0, 0, 0)};
  const platform::TColor to[] = {scheme.BtnHighlight, scheme.BtnFace, scheme.BtnShadow,
                                 scheme.BtnText};
  for (platform::TColor& entry : table) {
    for (int i = 0; i < 4; ++i) {
      // The mask ignores the top byte, but a match replaces the whole entry, top byte included.
      if ((entry & 0xFFFFFF) == from[i]) entry = to[i];
    }
  }
}

}  // namespace about
