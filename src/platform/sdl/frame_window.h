#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/field_view.h"

namespace platform::sdl {

// A window with its renderer and one streaming texture holding the last
// bitmap shown in it.
class FrameWindow {
 public:
  // Created hidden; Show() once the first picture is in place.
  FrameWindow(const std::string& title, SDL_Rect where, Uint32 flags);
  ~FrameWindow();
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  Uint32 Id() const;
  TSize Size() const;

  // Copies the bitmap into the texture (0x00RRGGBB is the texture's own format).
  void Upload(const TBitmap& bitmap);
  // Copies the bitmap through the view straight into what the window shows,
  // at (x, y), where the renderer draws into the window's own pixels; false
  // elsewhere, and then Upload is the way. With parts given only those
  // rectangles of the bitmap are copied. DrawPicture then paints only
  // around it.
  bool Place(const TBitmap& bitmap, int x, int y, const TFieldView& view,
             const std::vector<TRect>* parts);
  // Sends only what the last Place copied to the screen.
  void PresentPlaced();
  // Clears to black and draws the texture at (x, y) through the view;
  // Present() shows it.
  void DrawPicture(int x, int y, const TFieldView& view = {});
  void Present();
  void Show();

  // On Wayland a window destroyed while others live can crash the program
  // later, inside the window decorations' event handling (SDL 2.26 with
  // libdecor). There a closed window is only hidden and kept until this is
  // called, as the video system ends.
  static void DestroyParked();
  // Whether a window manager may put a frame round a window: not in a page.
  static bool Framed();

  // Where the system gives the program one window for everything (a web
  // page's canvas), the windows are parts of it: this hands an event of
  // that window to the part that takes it, in that part's coordinates.
  // Elsewhere it leaves the event as it is.
  static void Route(SDL_Event& e);

 private:
  void FillAround(const SDL_Rect& picture);
  // Place's copying, once each system has found the pixels it shows.
  void PlaceInto(const TBitmap& bitmap, int x, int y, const TFieldView& view,
                 const std::vector<TRect>* parts, const TSurfacePixels& pixels);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0;
  int textureH_ = 0;
  bool softwareRenderer_ = false;
  bool placed_ = false;
  SDL_Rect placedRect_{};       // clipped to the window
  std::vector<SDL_Rect> sent_;  // what the last Place changed
  TViewPainter painter_;
};

}  // namespace platform::sdl
