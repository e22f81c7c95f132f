#include "platform/sdl/frame_window.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace platform::sdl {

FrameWindow::FrameWindow(const std::string& title, SDL_Rect where, Uint32 flags) {
  window_ = SDL_CreateWindow(title.c_str(), where.x, where.y, where.w, where.h,
                             flags | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) throw std::runtime_error(std::string("window: ") + SDL_GetError());
  // No vsync: frames come from the game's timer, and presenting must not
  // block the loop that runs it.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    const std::string message = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw std::runtime_error("renderer: " + message);
  }
  SDL_RendererInfo info{};
  softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                      std::string_view(info.name) == "software";
}

FrameWindow::~FrameWindow() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

TSize FrameWindow::Size() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

void FrameWindow::Upload(const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  if (texture_ == nullptr || textureW_ != bitmap.Width() || textureH_ != bitmap.Height()) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 bitmap.Width(), bitmap.Height());
    if (texture_ == nullptr) return;
    textureW_ = bitmap.Width();
    textureH_ = bitmap.Height();
  }
  SDL_UpdateTexture(texture_, nullptr, bitmap.Data(), bitmap.Width() * 4);
  placed_ = false;
}

bool FrameWindow::Place(const TBitmap& bitmap, int x, int y) {
  if (!softwareRenderer_ || bitmap.Empty()) return false;
  // The software renderer draws into this same surface, so what is copied
  // here stays under the border and the menu it paints later.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_XRGB8888 ||
      SDL_MUSTLOCK(surface))
    return false;
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + bitmap.Width(), surface->w);
  const int bottom = std::min(y + bitmap.Height(), surface->h);
  placedRect_ = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
  for (int row = top; row < bottom; ++row) {
    auto* out =
        static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(row) * surface->pitch;
    std::memcpy(out + static_cast<std::ptrdiff_t>(left) * 4, bitmap.Row(row - y) + (left - x),
                static_cast<std::size_t>(right - left) * 4);
  }
  placed_ = true;
  return true;
}

void FrameWindow::PresentPlaced() {
  if (placed_ && placedRect_.w > 0 && placedRect_.h > 0)
    SDL_UpdateWindowSurfaceRects(window_, &placedRect_, 1);
}

void FrameWindow::DrawPicture(int x, int y) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (placed_) return FillAround(placedRect_);
  if (texture_ == nullptr) {
    SDL_RenderClear(renderer_);
    return;
  }
  FillAround({x, y, textureW_, textureH_});
  const SDL_Rect dst{x, y, textureW_, textureH_};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

void FrameWindow::FillAround(const SDL_Rect& picture) {
  // Black only around the picture: the picture covers the rest.
  const TSize size = Size();
  const int top = std::clamp(picture.y, 0, size.Height);
  const int bottom = std::clamp(picture.y + picture.h, top, size.Height);
  const int left = std::clamp(picture.x, 0, size.Width);
  const int right = std::clamp(picture.x + picture.w, left, size.Width);
  const SDL_Rect border[] = {{0, 0, size.Width, top},
                             {0, bottom, size.Width, size.Height - bottom},
                             {0, top, left, bottom - top},
                             {right, top, size.Width - right, bottom - top}};
  SDL_RenderFillRects(renderer_, border, 4);
}

void FrameWindow::Show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

}  // namespace platform::sdl
