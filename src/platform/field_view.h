#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace platform {

// How the player asked the game to be shown.
struct TDisplayMode {
  int Scale = 0;          // whole-number factor for the field; 0 picks the largest that fits
  bool Windowed = false;  // an ordinary resizable window instead of the full screen
  TSize Field{800, 600};  // what the game composes each frame
};

// Where the game's coordinates land in the window: window pixel p shows
// game pixel (p - Offset) * Den / Num, rounded down. Whole scales have Den 1;
// a window smaller than the field shrinks it by a fraction.
struct TFieldView {
  int Num = 1;
  int Den = 1;
  TPoint Offset{};
  TSize Logical{};  // the screen as the game sees it

  // The window pixels showing the game's rectangle r.
  TRect ToWindow(const TRect& r) const;
  bool operator==(const TFieldView&) const = default;
};

// The largest whole factor at which the field fits the screen, at least 1.
int FittingScale(TSize screen, TSize field);

// Full screen: the game sees the screen divided by the scale, and centres
// the field in that; the remainder of the division is split around it.
TFieldView FullScreenView(TSize screen, const TDisplayMode& mode);

// A window: the game sees exactly the field, shown at the largest whole
// scale that fits, or shrunk to fit, centred.
TFieldView WindowView(TSize window, TSize field);

// The size a window opens at: the field at the asked scale (1 when none is
// asked), the largest smaller whole scale when that would not fit the
// screen's usable area, or that area itself when not even the field does.
struct TWindowFit {
  TSize Size;
  int Scale = 1;       // the whole scale it opens at; 0 when shrunk to the area
  int AskedScale = 1;  // what the player asked for
  bool Fits() const { return Scale == AskedScale; }
};
TWindowFit FitWindow(TSize usable, const TDisplayMode& mode);

// Pixels of a 32-bit surface (rows Pitch bytes apart) to draw a view into.
struct TSurfacePixels {
  std::uint32_t* Pixels = nullptr;
  int Pitch = 0;
  TSize Size{};
};

// A copy of the last frame shown, to tell which of the tiles a frame drew
// on really differ from it: what is drawn again the same each frame (the
// panel) then costs neither a copy to the window nor a trip to the display.
class TShownFrame {
 public:
  // The tiles marked in changed (every tile when null) where frame differs
  // from the copy; the copy takes them on.
  const TDamage& Update(const TBitmap& frame, const TDamage* changed);

 private:
  TBitmap copy_;
  TDamage differ_;
};

// Draws frames through a view, nearest neighbour. The source column of
// every window column is worked out once per view.
class TViewPainter {
 public:
  // Draws the frame's rectangle part (the whole frame when null) placed at
  // (x, y) in game coordinates, clipped to the surface; returns the window
  // rectangle that changed (empty if none).
  TRect Paint(const TBitmap& frame, int x, int y, const TRect* part, const TFieldView& view,
              const TSurfacePixels& surface);

 private:
  void Prepare(const TFieldView& view, const TRect& window, TPoint at);

  TFieldView view_{};
  TRect window_{};
  TPoint at_{};
  std::vector<int> columns_;  // per window column of window_: the frame column
  std::vector<int> rows_;     // per window row of window_: the frame row
  bool prepared_ = false;
};

}  // namespace platform
