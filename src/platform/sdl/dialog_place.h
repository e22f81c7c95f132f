#pragma once

#include <SDL.h>

#include "platform/geometry.h"

namespace platform::sdl {

// A window of `size` centred on `owner`, moved as little as it takes to lie
// inside `area`; one larger than the area keeps to its top-left corner.
TRect CentredOn(const TRect& owner, TSize size, const TRect& area);

// The display less the desktop's panels, where a window may go, within
// `screen`, the display as it is now; `screen` where the system names no
// such area.
SDL_Rect UsableArea(int display, SDL_Rect screen);

}  // namespace platform::sdl
