#include "platform/sdl/frame_window.h"

#include <algorithm>
#include <stdexcept>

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
}

void FrameWindow::DrawPicture(int x, int y) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (texture_ == nullptr) {
    SDL_RenderClear(renderer_);
    return;
  }
  // Black only around the picture: the picture covers the rest.
  const TSize size = Size();
  const int top = std::clamp(y, 0, size.Height);
  const int bottom = std::clamp(y + textureH_, top, size.Height);
  const int left = std::clamp(x, 0, size.Width);
  const int right = std::clamp(x + textureW_, left, size.Width);
  const SDL_Rect border[] = {{0, 0, size.Width, top},
                             {0, bottom, size.Width, size.Height - bottom},
                             {0, top, left, bottom - top},
                             {right, top, size.Width - right, bottom - top}};
  SDL_RenderFillRects(renderer_, border, 4);
  const SDL_Rect dst{x, y, textureW_, textureH_};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

void FrameWindow::Show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

}  // namespace platform::sdl
