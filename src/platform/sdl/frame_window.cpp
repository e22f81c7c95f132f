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

namespace {

struct Parked {
  SDL_Window* window;
  SDL_Renderer* renderer;
};
std::vector<Parked> parked;

bool DestroyingWindowsIsUnsafe() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string_view(driver) == "wayland";
}

}  // namespace

FrameWindow::~FrameWindow() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (DestroyingWindowsIsUnsafe()) {
    SDL_HideWindow(window_);
    parked.push_back({window_, renderer_});
    return;
  }
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void FrameWindow::DestroyParked() {
  for (const Parked& p : parked) {
    SDL_DestroyRenderer(p.renderer);
    SDL_DestroyWindow(p.window);
  }
  parked.clear();
}

Uint32 FrameWindow::Id() const { return SDL_GetWindowID(window_); }

void FrameWindow::Present() { SDL_RenderPresent(renderer_); }

void FrameWindow::Route(SDL_Event& /*e*/) {}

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

bool FrameWindow::Place(const TBitmap& bitmap, int x, int y, const TFieldView& view,
                        const std::vector<TRect>* parts) {
  if (!softwareRenderer_ || bitmap.Empty()) return false;
  // The software renderer draws into this same surface, so what is copied
  // here stays under the border and the menu it paints later.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_XRGB8888 ||
      SDL_MUSTLOCK(surface))
    return false;
  const TSurfacePixels pixels{
      static_cast<std::uint32_t*>(surface->pixels), surface->pitch, {surface->w, surface->h}};
  auto toSdl = [](const TRect& r) { return SDL_Rect{r.Left, r.Top, r.Width(), r.Height()}; };
  const TRect whole = view.ToWindow({x, y, x + bitmap.Width(), y + bitmap.Height()});
  placedRect_ = toSdl(Intersect(whole, {0, 0, surface->w, surface->h}));
  sent_.clear();
  if (parts == nullptr) {
    const TRect changed = painter_.Paint(bitmap, x, y, nullptr, view, pixels);
    if (changed.Width() > 0) sent_.push_back(toSdl(changed));
  } else {
    for (const TRect& part : *parts) {
      const TRect changed = painter_.Paint(bitmap, x, y, &part, view, pixels);
      if (changed.Width() > 0) sent_.push_back(toSdl(changed));
    }
  }
  placed_ = true;
  return true;
}

void FrameWindow::PresentPlaced() {
  if (placed_ && !sent_.empty())
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
}

void FrameWindow::DrawPicture(int x, int y, const TFieldView& view) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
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

void FrameWindow::Show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

}  // namespace platform::sdl
