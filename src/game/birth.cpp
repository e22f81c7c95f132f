#include "game/birth.h"

#include <cmath>
#include <memory>

#include "game/globals.h"
#include "game/rocket.h"
#include "game/scene.h"

namespace game {

void TBIRTH::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                   const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  StripTop = 0;
  Columns = 1;
  Width = 160;
  Height = 158;
  DX = 0;
  DY = 0;
  PlaySound(2);
}

void TBIRTH::Step(TCanvas& canvas, TList& list, int index) {
  // No minimum speed here, so the birth never drifts from its place.
  if (Y + DY < 0) DY = -DY;
  if (X + DX < 0) DX = -DX;
  if (X + DX + Width / 2 > 800) DX = -DX;
  if (Y + DY + Height / 2 > 600) DY = -DY;
  Y = static_cast<int>(std::trunc(Y + DY));
  X = static_cast<int>(std::trunc(X + DX));

  // The cells are painted over the backdrop of exactly this place: opaque, no buffer.
  if (Image != nullptr) {
    canvas.CopyRect({X, Y, X + 160, Y + 158}, Image->Bitmap,
                    {0, 158 * Frame, 160, 158 * Frame + 158});
  }
  if (Frame <= 7) {
    ++Frame;
    return;
  }

  auto ship = std::make_unique<TRocket>();
  ship->Setup(27, X + Width / 2 - 32, Y + Height / 2 - 32, 0, 0, AuxImage, nullptr);
  ship->CreateBuffer();
  ship->SetScene(Scene);
  Scene->SetShip(std::move(ship));
  Frame = 0;
  ShipInPlay = true;
  const auto self = list.Extract(index);
}

void TOscRocket::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                       const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  Frame = 0;
  StripTop = 1088;
  Width = 64;
  Height = 64;
  Columns = 6;
}

void TOscRocket::Step(TCanvas& canvas, TList& list, int index) {
  MoveAndBounce();
  DrawImage(canvas, FrameRect(Frame), X, Y, Width, Height);
  // The strip plays once.
  if (Frame < Columns - 1) {
    ++Frame;
    return;
  }
  const auto self = list.Extract(index);
}

}  // namespace game
