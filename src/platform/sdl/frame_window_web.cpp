#include <emscripten.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/sdl/frame_window.h"

// clang-format off
// Copies rectangles of the canvas's pixels (0x00RRGGBB) to the page, or all
// of them when `count` is 0. SDL would convert and send the whole canvas for
// every frame; the game changes a few small parts of it a tick.
EM_JS(void, vantor_present, (const void* pixels, int pitch, int width, int height,
                             const int* rects, int count), {
  const ctx = Module['canvas'].getContext('2d');
  if (Module.vantorShown) {
    Module.vantorShown();
    Module.vantorShown = null;
  }
  let image = Module.vantorImage;
  if (!image || image.width != width || image.height != height) {
    image = Module.vantorImage = ctx.createImageData(width, height);
    count = 0;
  }
  const to = new Uint32Array(image.data.buffer);
  const from = HEAPU32;
  const base = pixels >> 2;
  const stride = pitch >> 2;
  const send = (x, y, w, h) => {
    for (let row = y; row < y + h; ++row) {
      let s = base + row * stride + x;
      let d = row * width + x;
      for (let i = 0; i < w; ++i) {
        const v = from[s++];
        to[d++] = 0xff000000 | ((v & 0xff) << 16) | (v & 0xff00) | ((v >> 16) & 0xff);
      }
    }
    ctx.putImageData(image, 0, 0, x, y, w, h);
  };
  if (count == 0) return send(0, 0, width, height);
  for (let i = 0; i < count; ++i) {
    const r = (rects >> 2) + 4 * i;
    send(HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
  }
});
// clang-format on

// A web page gives SDL one window, the canvas, sized by the page to fill the
// tab. The main window is that canvas itself, drawn by SDL's software
// renderer as on the desktop; each dialog is a picture of its own laid over
// it, centred, and takes the keyboard and the mouse while it is the top one.
namespace platform::sdl {
namespace {

struct Pane {
  const FrameWindow* owner;
  SDL_Surface* surface;
  SDL_Rect where;  // x and y may be SDL_WINDOWPOS_CENTERED
  Uint32 id;
  bool shown;
};

struct Desk {
  SDL_Window* window = nullptr;
  // What the canvas shows, composed here: SDL's own window surface has the
  // browser's byte order, not the 0x00RRGGBB that the game's pictures are
  // copied in. Made once, as the main window's renderer draws into it: as
  // large as the screen and at least kRoomW x kRoomH, so that a tab made
  // larger (or zoomed out) still fits; a canvas beyond it shows the field
  // placed in its top-left part.
  SDL_Surface* screen = nullptr;
  const FrameWindow* base = nullptr;  // the main window
  std::vector<Pane> panes;            // the dialogs, lowest first
  Uint32 nextId = 0x40000000;         // far above SDL's own window ids
};

Desk desk;
constexpr int kRoomW = 2560;
constexpr int kRoomH = 1600;

SDL_Window* Canvas() {
  if (desk.window != nullptr) return desk.window;
  const int w = EM_ASM_INT({ return window.innerWidth; });
  const int h = EM_ASM_INT({ return window.innerHeight; });
  const int screenW = EM_ASM_INT({ return window.screen.width; });
  const int screenH = EM_ASM_INT({ return window.screen.height; });
  // Resizable: SDL then follows the size the page's style gives the canvas.
  desk.window =
      SDL_CreateWindow("Vantor", 0, 0, std::max(w, 1), std::max(h, 1), SDL_WINDOW_RESIZABLE);
  if (desk.window == nullptr) throw std::runtime_error(std::string("window: ") + SDL_GetError());
  desk.screen =
      SDL_CreateRGBSurfaceWithFormat(0, std::max({w, screenW, kRoomW}),
                                     std::max({h, screenH, kRoomH}), 32, SDL_PIXELFORMAT_XRGB8888);
  if (desk.screen == nullptr) throw std::runtime_error(std::string("canvas: ") + SDL_GetError());
  SDL_FillRect(desk.screen, nullptr, 0);
  return desk.window;
}

// The part of the screen surface the canvas shows.
SDL_Rect Shown() {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(desk.window, &w, &h);
  return {0, 0, std::min(w, desk.screen->w), std::min(h, desk.screen->h)};
}

Pane* PaneOf(const FrameWindow* w) {
  for (Pane& p : desk.panes) {
    if (p.owner == w) return &p;
  }
  return nullptr;
}

SDL_Point Origin(const Pane& p) {
  const SDL_Rect canvas = Shown();
  const int x = p.where.x == static_cast<int>(SDL_WINDOWPOS_CENTERED) ? (canvas.w - p.where.w) / 2
                                                                      : p.where.x;
  const int y = p.where.y == static_cast<int>(SDL_WINDOWPOS_CENTERED) ? (canvas.h - p.where.h) / 2
                                                                      : p.where.y;
  return {x, y};
}

// Lays the shown dialogs over what the canvas holds and sends it to the
// page: only `parts` when given and no dialog is up, else all of it.
void Update(const std::vector<SDL_Rect>* parts = nullptr) {
  SDL_Surface* canvas = desk.screen;
  const SDL_Rect shown = Shown();
  // Nothing under the dialogs before the main window opens (the splash).
  if (desk.base == nullptr) SDL_FillRect(canvas, nullptr, 0);
  bool dialogs = false;
  for (const Pane& p : desk.panes) {
    if (!p.shown) continue;
    dialogs = true;
    const SDL_Point at = Origin(p);
    SDL_Rect to{at.x, at.y, p.where.w, p.where.h};
    SDL_BlitSurface(p.surface, nullptr, canvas, &to);
  }
  std::vector<int> rects;
  if (parts != nullptr && !dialogs) {
    for (const SDL_Rect& part : *parts) {
      SDL_Rect r;
      if (!SDL_IntersectRect(&part, &shown, &r)) continue;
      rects.insert(rects.end(), {r.x, r.y, r.w, r.h});
    }
    if (rects.empty()) return;
  }
  vantor_present(canvas->pixels, canvas->pitch, shown.w, shown.h, rects.data(),
                 static_cast<int>(rects.size() / 4));
}

}  // namespace

FrameWindow::FrameWindow(const std::string& /*title*/, SDL_Rect where, Uint32 flags) {
  window_ = Canvas();
  const bool main = (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE)) != 0;
  if (main) {
    renderer_ = SDL_CreateSoftwareRenderer(desk.screen);
    if (renderer_ == nullptr) throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
    desk.base = this;
    // The page had the focus before this window came; SDL said so to the
    // splash then. The main window is told now.
    if (SDL_GetKeyboardFocus() == window_) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      e.window.windowID = SDL_GetWindowID(window_);
      SDL_PushEvent(&e);
    }
  } else {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(where.w, 1), std::max(where.h, 1), 32, SDL_PIXELFORMAT_XRGB8888);
    if (surface == nullptr) throw std::runtime_error(std::string("dialog: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface);
    if (renderer_ == nullptr) {
      SDL_FreeSurface(surface);
      throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
    }
    desk.panes.push_back({this, surface, where, desk.nextId++, false});
  }
  softwareRenderer_ = true;
}

FrameWindow::~FrameWindow() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  if (desk.base == this) {
    desk.base = nullptr;
    return;
  }
  const auto it = std::find_if(desk.panes.begin(), desk.panes.end(),
                               [this](const Pane& p) { return p.owner == this; });
  if (it == desk.panes.end()) return;
  SDL_FreeSurface(it->surface);
  desk.panes.erase(it);
  if (desk.base != nullptr) {
    // What the dialog covered is the main window's to paint again.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(desk.window);
    SDL_PushEvent(&e);
  } else {
    Update();
  }
}

void FrameWindow::DestroyParked() {
  if (desk.screen != nullptr) SDL_FreeSurface(desk.screen);
  desk.screen = nullptr;
  if (desk.window != nullptr) SDL_DestroyWindow(desk.window);
  desk.window = nullptr;
}

Uint32 FrameWindow::Id() const {
  const Pane* p = PaneOf(this);
  return p != nullptr ? p->id : SDL_GetWindowID(window_);
}

void FrameWindow::Route(SDL_Event& e) {
  if (desk.window == nullptr) return;
  const Uint32 canvas = SDL_GetWindowID(desk.window);
  if (e.type == SDL_WINDOWEVENT && e.window.windowID == canvas) {
    // A hidden tab pauses the game, as a window that lost the focus does.
    if (e.window.event == SDL_WINDOWEVENT_HIDDEN) e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    if (e.window.event == SDL_WINDOWEVENT_SHOWN) e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && desk.base == nullptr) Update();
    // The main window's, or the splash's before it opens.
    if (desk.base == nullptr && !desk.panes.empty()) e.window.windowID = desk.panes.back().id;
    return;
  }
  if (desk.panes.empty()) return;
  const Pane& top = desk.panes.back();
  const SDL_Point at = Origin(top);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.windowID == canvas) e.key.windowID = top.id;
      break;
    case SDL_TEXTINPUT:
      if (e.text.windowID == canvas) e.text.windowID = top.id;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.windowID != canvas) break;
      e.motion.windowID = top.id;
      e.motion.x -= at.x;
      e.motion.y -= at.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID != canvas) break;
      e.button.windowID = top.id;
      e.button.x -= at.x;
      e.button.y -= at.y;
      break;
    default:
      break;
  }
}

TSize FrameWindow::Size() const {
  if (desk.base == this) {
    const SDL_Rect shown = Shown();
    return {shown.w, shown.h};
  }
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

bool FrameWindow::Place(const TBitmap& bitmap, int x, int y, const TFieldView& view,
                        const std::vector<TRect>* parts) {
  if (bitmap.Empty()) return false;
  const Pane* pane = PaneOf(this);
  SDL_Surface* surface = pane != nullptr ? pane->surface : desk.screen;
  // Draws queued before go first, as they would on the desktop.
  SDL_RenderFlush(renderer_);
  const TSize size = Size();
  const TSurfacePixels pixels{
      static_cast<std::uint32_t*>(surface->pixels), surface->pitch, {size.Width, size.Height}};
  PlaceInto(bitmap, x, y, view, parts, pixels);
  return true;
}

void FrameWindow::PresentPlaced() {
  if (placed_ && !sent_.empty()) Update(PaneOf(this) == nullptr ? &sent_ : nullptr);
}

void FrameWindow::Present() {
  // The software renderer queues its drawing; it must be in the pixels
  // before the dialogs go over them.
  SDL_RenderFlush(renderer_);
  Update();
}

void FrameWindow::Show() {
  if (Pane* p = PaneOf(this)) p->shown = true;
  Update();
}

// The page places and sizes its canvas itself.
bool FrameWindow::Framed() { return false; }

}  // namespace platform::sdl
