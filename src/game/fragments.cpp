#include "game/fragments.h"

#include "game/globals.h"
#include "game/random.h"

namespace game {

void TOscoloc1::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                      const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  StripTop = 768;
  Columns = 12;
  Width = 32;
  Height = 32;
  Points = 8;
}

void TOscoloc1::Step(TCanvas& canvas, TList& list, int index) {
  if (!Exploding) {
    Drift(canvas, 35);
    return;
  }
  if (!ExplosionEnds(canvas, X, Y, Width, Height)) return;

  DropPrize();
  AddPoints();
  const auto self = list.Extract(index);
  // Fragments 3 and 4 both head up and right; none goes down and left.
  Split<TOscoloc2>({{0, -1, -1}, {20, 1, 1}, {10, 1, -1}, {15, 1, -1}}, 600);
  Frame = 0;
}

void TOscoloc1::Hit(int, TList*) {
  if (Exploding) return;
  Exploding = true;
  Frame = 0;
  PlaySound(4);
}

void TOscoloc2::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                      const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  StripTop = 864;
  Columns = 24;
  Width = 16;
  Height = 16;
  Points = 16;
}

void TOscoloc2::Step(TCanvas& canvas, TList& list, int index) {
  if (!Exploding) {
    Drift(canvas, 23);
    return;
  }
  // The flash is twice the chip's size. The buffered picture stands at -4,
  // not -8, so it sits 4 pixels right of and below the direct one.
  const int offset = Buffer ? 4 : 8;
  if (!ExplosionEnds(canvas, X - offset, Y - offset, Width + 16, Height + 16)) return;

  Randomize();
  AddPoints();
  const auto self = list.Extract(index);
}

void TOscoloc2::Hit(int, TList*) {
  if (Exploding) return;
  Exploding = true;
  Frame = 0;
  PlaySound(5);
}

}  // namespace game
