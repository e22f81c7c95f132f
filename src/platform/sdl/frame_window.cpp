/*
 * Desktop FrameWindow: an SDL window created hidden, with a renderer that falls back to SDL's
 * software one. With that software renderer, Place copies pictures straight into the window
 * surface and PresentPlaced sends only the changed rectangles. Otherwise Place returns false, and
 * Upload and DrawPicture are used. On Wayland the destructor hides the window and parks it, with
 * its renderer, in a file-level list that DestroyParked frees later.
 */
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
  // SDL's first choice of renderer, else the software one. The window is destroyed before throwing
  // so it does not outlive the failure.
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    const std::string message = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw std::runtime_error("renderer: " + message);
  }
  SDL_RendererInfo info{};
  // Place relies on this to know that the renderer draws into the window's own surface.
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
  // The texture is freed either way; the window and renderer wait in parked.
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

bool FrameWindow::Place(const TBitmap& bitmap, int x, int y, const TFieldView& view,
                        const std::vector<TRect>* parts) {
  if (!softwareRenderer_ || bitmap.Empty()) return false;
  // The software renderer draws into this same surface, so what is copied
  // here stays under the border and the menu it paints later.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Place writes 32-bit 0x00RRGGBB words directly, so only an XRGB8888 surface that needs no lock
  // will do.
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_XRGB8888 ||
      SDL_MUSTLOCK(surface))
    return false;
  const TSurfacePixels pixels{
      static_cast<std::uint32_t*>(surface->pixels), surface->pitch, {surface->w, surface->h}};
  PlaceInto(bitmap, x, y, view, parts, pixels);
  return true;
}

void FrameWindow::PresentPlaced() {
  if (placed_ && !sent_.empty())
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
}

void FrameWindow::Show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

bool FrameWindow::Framed() { return true; }

}  // namespace platform::sdl
