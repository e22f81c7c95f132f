#include "platform/sdl/dialog_place.h"

#include <algorithm>

namespace platform::sdl {
namespace {

int CentredAlong(int ownerStart, int ownerLength, int length, int areaStart, int areaLength) {
  const int centred = ownerStart + (ownerLength - length) / 2;
  return std::max(areaStart, std::min(centred, areaStart + areaLength - length));
}

}  // namespace

TRect CentredOn(const TRect& owner, TSize size, const TRect& area) {
  const int left = CentredAlong(owner.Left, owner.Width(), size.Width, area.Left, area.Width());
  const int top = CentredAlong(owner.Top, owner.Height(), size.Height, area.Top, area.Height());
  return {left, top, left + size.Width, top + size.Height};
}

SDL_Rect UsableArea(int display, SDL_Rect screen) {
  SDL_Rect r{0, 0, 0, 0};
  SDL_Rect inside{0, 0, 0, 0};
  // Within the screen as it is now: SDL's may be the one it read at start.
  if (SDL_GetDisplayUsableBounds(display, &r) == 0 && SDL_IntersectRect(&r, &screen, &inside))
    return inside;
  return screen;
}

}  // namespace platform::sdl
