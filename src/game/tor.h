#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "assets/atlas.h"
#include "game/angles.h"
#include "game/globals.h"
#include "game/random.h"
#include "platform/bitmap.h"
#include "platform/picture.h"

namespace game {

using platform::TBitmap;
using platform::TCanvas;
using platform::TImage;
using platform::TRect;

class TTor;

// The scene's ordered entity list. It owns its entities; an entity that
// ends takes itself out with Extract and so is destroyed when the pointer
// it holds goes out of scope, at the end of its own Step.
class TList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TTor* operator[](int index) const { return items_[static_cast<std::size_t>(index)].get(); }
  void Add(std::unique_ptr<TTor> entity) { items_.push_back(std::move(entity)); }
  [[nodiscard]] std::unique_ptr<TTor> Extract(int index);
  // Index of the entity, or -1.
  int IndexOf(const TTor* entity) const;

 private:
  std::vector<std::unique_ptr<TTor>> items_;
};

// The play field: every position the game uses lies within it.
inline constexpr platform::TSize kField{800, 600};

// Drops the fraction, toward zero: how every position on the field moves.
inline int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// The base of every entity on the field, and the large asteroid itself.
// TTor, TOscoloc1 and TOscoloc2 share one rock step: drift and turn until
// hit, then the explosion, then the rock's end (Shatter).
class TTor {
 public:
  TTor() = default;
  TTor(const TTor&) = delete;
  TTor& operator=(const TTor&) = delete;
  virtual ~TTor() = default;  // Buffer goes with the object

  // Exact class name: the scene, the shots and the demo pilot tell kinds
  // apart by it, never treating a derived class as its base.
  virtual std::string_view ClassName() const { return "TTor"; }

  virtual void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                     const TImage* auxImage);
  // The rock step; every other kind has its own.
  virtual void Step(TCanvas& canvas, TList& list, int index);
  // A rock starts exploding with its sound; a hit on an exploding one is ignored.
  virtual void Hit(int index, TList* list);
  virtual void GetBounds(TRect& r) const;

  // Appends the entity to the main window's scene, which takes ownership.
  static void AddToScene(std::unique_ptr<TTor> entity);
  void CreateBuffer();
  void DropPrize();
  // Takes the cell size, columns and top of a strip of the atlas.
  void UseStrip(const assets::Strip& strip);

  const TImage* Image = nullptr;
  const TImage* AuxImage = nullptr;
  int Points = 0;
  int Columns = 0;
  int StripTop = 0;
  int Frame = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  double DX = 0;
  double DY = 0;
  bool Exploding = false;
  bool Active = false;
  std::unique_ptr<TBitmap> Buffer;

 protected:
  // What tells the rock sizes apart.
  virtual const assets::Strip& RockStrip() const { return assets::kLargeRock; }
  virtual Sfx HitSound() const { return Sfx::ExplodeLarge; }
  // Where the explosion is drawn: over the rock itself.
  virtual TRect ExplosionBox() const { return {X, Y, X + Width, Y + Height}; }
  // The end of a rock whose explosion has shown its last cell: a prize
  // perhaps, its points, leaving the list (it is destroyed on return), its
  // fragments.
  virtual void Shatter(TList& list, int index);

  // Source rectangle of frame `frame` of this entity's strip.
  TRect FrameRect(int frame) const;
  // Cell `frame` of the explosion strip.
  static TRect ExplosionRect(int frame);
  // Draws src of Image at (x, y) scaled to w x h: through Buffer with its
  // bottom-left colour left out, or straight and opaque without one.
  void DrawImage(TCanvas& canvas, const TRect& src, int x, int y, int w, int h);
  // The rock movement: minimum speed, bounce inside the field, truncation.
  void MoveAndBounce();
  // One drifting step of a rock: move, draw the cell, turn on (cell 0
  // follows lastCell).
  void Drift(TCanvas& canvas, int lastCell);
  // Shows explosion cell Frame in the box and counts on; true on the step
  // that showed the last cell.
  bool ExplosionEnds(TCanvas& canvas, const TRect& box);
  // A destroyed rock's points, scaled by the ship's health.
  void AddPoints() const;

  // The pieces a rock breaks into: one of class T per entry, at the rock's
  // corner, speeds below range/100, each drawing its horizontal speed first.
  struct TSplit {
    int Frame;
    int SignX;
    int SignY;
  };
  template <typename T>
  void Split(std::initializer_list<TSplit> pieces, int range) const;
};

// The box around a few probe points: a target whose box misses it holds
// none of them, so the exact test of each point can be skipped.
class TProbeBox {
 public:
  template <std::size_t N>
  explicit TProbeBox(const std::array<platform::TPoint, N>& probes)
      : minX_(probes[0].X), maxX_(probes[0].X), minY_(probes[0].Y), maxY_(probes[0].Y) {
    for (const platform::TPoint& p : probes) {
      minX_ = std::min(minX_, p.X);
      maxX_ = std::max(maxX_, p.X);
      minY_ = std::min(minY_, p.Y);
      maxY_ = std::max(maxY_, p.Y);
    }
  }
  // Edges are outside, as for PointInRect.
  bool MayHold(const TRect& r) const {
    return r.Left < maxX_ && minX_ < r.Right && r.Top < maxY_ && minY_ < r.Bottom;
  }

 private:
  int minX_, maxX_, minY_, maxY_;
};

// Strict, as PointInRect: a probe on an edge is outside.
template <std::size_t N>
bool AnyPointInRect(const std::array<platform::TPoint, N>& probes, const TRect& r) {
  return std::any_of(probes.begin(), probes.end(),
                     [&r](const platform::TPoint& p) { return PointInRect(p.X, p.Y, r); });
}

// A rock of any size, told by its class name: a class derived from a rock
// is not one.
bool IsRock(const TTor& e);

template <typename T>
void TTor::Split(std::initializer_list<TSplit> pieces, int range) const {
  for (const TSplit& s : pieces) {
    const double dx = s.SignX * Random(range) / 100.0;
    const double dy = s.SignY * Random(range) / 100.0;
    auto piece = std::make_unique<T>();
    piece->Setup(s.Frame, X, Y, dx, dy, Image, AuxImage);
    piece->CreateBuffer();
    AddToScene(std::move(piece));
  }
}

}  // namespace game
