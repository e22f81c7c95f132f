#include "game/fragments.h"

#include "game/globals.h"
#include "game/random.h"

namespace game {

void TOscoloc1::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                      const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  UseStrip(assets::kMediumRock);
  Points = 8;
}

void TOscoloc1::Shatter(TList& list, int index) {
  DropPrize();
  AddPoints();
  const auto self = list.Extract(index);
  // Fragments 3 and 4 both head up and right; none goes down and left.
  Split<TOscoloc2>({{0, -1, -1}, {20, 1, 1}, {10, 1, -1}, {15, 1, -1}}, 600);
}

void TOscoloc2::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                      const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  UseStrip(assets::kSmallRock);
  Points = 16;
}

TRect TOscoloc2::ExplosionBox() const {
  // The flash is twice the chip's size. The buffered picture stands at -4,
  // not -8, so it sits 4 pixels right of and below the direct one.
  const int offset = Buffer ? 4 : 8;
  return {X - offset, Y - offset, X - offset + Width + 16, Y - offset + Height + 16};
}

void TOscoloc2::Shatter(TList& list, int index) {
  Randomize();
  AddPoints();
  const auto self = list.Extract(index);
}

}  // namespace game
