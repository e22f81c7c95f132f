#include "game/fragments.h"

#include <memory>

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
    MoveAndBounce();
    DrawImage(canvas, FrameRect(Frame), X, Y, Width, Height);
    Frame = Frame >= 35 ? 0 : Frame + 1;
    return;
  }

  DrawImage(canvas, ExplosionRect(Frame), X, Y, Width, Height);
  if (Frame < 5) {
    ++Frame;
    return;
  }

  DropPrize();
  AddPoints();
  const auto self = list.Extract(index);

  // Fragments 3 and 4 both head up and right; none goes down and left.
  struct Split {
    int frame;
    int signX;
    int signY;
  };
  for (const Split s : {Split{0, -1, -1}, Split{20, 1, 1}, Split{10, 1, -1}, Split{15, 1, -1}}) {
    const double dx = s.signX * Random(600) / 100.0;
    const double dy = s.signY * Random(600) / 100.0;
    auto fragment = std::make_unique<TOscoloc2>();
    fragment->Setup(s.frame, X, Y, dx, dy, Image, AuxImage);
    fragment->CreateBuffer();
    AddToScene(std::move(fragment));
  }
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
    MoveAndBounce();
    DrawImage(canvas, FrameRect(Frame), X, Y, Width, Height);
    Frame = Frame >= 23 ? 0 : Frame + 1;
    return;
  }

  // The flash is twice the chip's size. The buffered picture stands at -4,
  // not -8, so it sits 4 pixels right of and below the direct one.
  const TRect cell = ExplosionRect(Frame);
  if (Buffer) {
    DrawImage(canvas, cell, X - 4, Y - 4, Width + 16, Height + 16);
  } else {
    DrawImage(canvas, cell, X - 8, Y - 8, Width + 16, Height + 16);
  }
  if (Frame < 5) {
    ++Frame;
    return;
  }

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
