/*
 * Drawing shared by every system's FrameWindow. Upload keeps one streaming texture, remakes it
 * only when the size changes, and clears placed_. PlaceInto paints through painter_ into the given
 * pixels, records the clipped picture rectangle and the changed rectangles for PresentPlaced, and
 * sets placed_. DrawPicture then paints only the black border, around the placed picture or around
 * the texture it copies.
 */
#include <algorithm>

#include "platform/sdl/frame_window.h"

// What every system's window does alike with the pictures it is given.
namespace platform::sdl {

void FrameWindow::Upload(const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  if (texture_ == nullptr || textureW_ != bitmap.Width() || textureH_ != bitmap.Height()) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 bitmap.Width(), bitmap.Height());
    // On failure texture_ is null, so the next Upload tries again and DrawPicture only clears.
    if (texture_ == nullptr) return;
    textureW_ = bitmap.Width();
    textureH_ = bitmap.Height();
  }
  // The pitch of Width*4 takes the bitmap's rows as packed 32-bit pixels.
  SDL_UpdateTexture(texture_, nullptr, bitmap.Data(), bitmap.Width() * 4);
  placed_ = false;
}

void FrameWindow::PlaceInto(const TBitmap& bitmap, int x, int y, const TFieldView& view,
                            const std::vector<TRect>* parts, const TSurfacePixels& pixels) {
  auto toSdl = [](const TRect& r) { return SDL_Rect{r.Left, r.Top, r.Width(), r.Height()}; };
  const TRect whole = view.ToWindow({x, y, x + bitmap.Width(), y + bitmap.Height()});
  placedRect_ = toSdl(Intersect(whole, {0, 0, pixels.Size.Width, pixels.Size.Height}));
  sent_.clear();
  if (parts == nullptr) {
    const TRect changed = painter_.Paint(bitmap, x, y, nullptr, view, pixels);
    // A zero-width result means nothing of that part was painted, so nothing is sent for it.
    if (changed.Width() > 0) sent_.push_back(toSdl(changed));
  } else {
    for (const TRect& part : *parts) {
      const TRect changed = painter_.Paint(bitmap, x, y, &part, view, pixels);
      if (changed.Width() > 0) sent_.push_back(toSdl(changed));
    }
  }
  placed_ = true;
}

void FrameWindow::DrawPicture(int x, int y, const TFieldView& view) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // After a Place the picture is already in the window's pixels, so only the border is painted.
  if (placed_) return FillAround(placedRect_);
  if (texture_ == nullptr) {
    SDL_RenderClear(renderer_);
    return;
  }
  const TRect r = view.ToWindow({x, y, x + textureW_, y + textureH_});
  const SDL_Rect dst{r.Left, r.Top, r.Width(), r.Height()};
  FillAround(dst);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

void FrameWindow::FillAround(const SDL_Rect& picture) {
  // Black only around the picture: the picture covers the rest.
  const TSize size = Size();
  const int top = std::clamp(picture.y, 0, size.Height);
  // Clamping bottom to at least top, and right to at least left, keeps the strip sizes
  // non-negative when the picture lies partly off the window. For example, y -20 and h 100 give
  // top 0 and bottom 80.
  const int bottom = std::clamp(picture.y + picture.h, top, size.Height);
  const int left = std::clamp(picture.x, 0, size.Width);
  const int right = std::clamp(picture.x + picture.w, left, size.Width);
  const SDL_Rect border[] = {{0, 0, size.Width, top},
                             {0, bottom, size.Width, size.Height - bottom},
                             {0, top, left, bottom - top},
                             {right, top, size.Width - right, bottom - top}};
  // Only the strips that exist: the software renderer fills the whole
  // target for an empty rectangle.
  for (const SDL_Rect& strip : border) {
    if (strip.w > 0 && strip.h > 0) SDL_RenderFillRect(renderer_, &strip);
  }
}

}  // namespace platform::sdl
