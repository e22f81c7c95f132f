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
  if (SDL_GetDisplayUsableBounds(display, &r) == 0 && r.w > 0 && r.h > 0) return r;
  return screen;
}

}  // namespace platform::sdl
