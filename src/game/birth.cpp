/*
 * Plays the ship's birth in the birth area. Setup sizes the object to that area, zeroes its motion
 * and plays the arc sound. AddShipBirth links it to the scene and appends it. Each Step copies the
 * next picture from the birth strip; after the last picture it gives the scene a new TRocket
 * centred on the area, sets ShipInPlay and removes itself from the list.
 */
#include "game/birth.h"

#include <memory>

#include "game/globals.h"
#include "game/rocket.h"
#include "game/scene.h"

namespace game {

void TBIRTH::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                   const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  // One column at the full area size, so frame n of the strip is read at y = n * Height.
  StripTop = 0;
  Columns = 1;
  Width = assets::kBirthArea.Width();
  Height = assets::kBirthArea.Height();
  DX = 0;
  DY = 0;
  PlaySound(Sfx::Arc);
}

void AddShipBirth(TAnimate& scene, const TImage* birthFrames, const TImage* atlas) {
  auto birth = std::make_unique<TBIRTH>();
  birth->Setup(0, assets::kBirthArea.Left, assets::kBirthArea.Top, 0, 0, birthFrames, atlas);
  birth->SetScene(&scene);
  birth->CreateBuffer();
  scene.Add(std::move(birth));
}

void TBIRTH::Step(TCanvas& canvas, TList& list, int index) {
  // No minimum speed here, so the birth never drifts from its place.
  if (Y + DY < 0) DY = -DY;
  if (X + DX < 0) DX = -DX;
  if (X + DX + Width / 2 > kField.Width) DX = -DX;
  if (Y + DY + Height / 2 > kField.Height) DY = -DY;
  Y = Trunc(Y + DY);
  X = Trunc(X + DX);

  // The cells are painted over the backdrop of exactly this place: opaque, no buffer.
  if (Image != nullptr) {
    canvas.CopyRect({X, Y, X + Width, Y + Height}, Image->Bitmap,
                    {0, Height * Frame, Width, Height * Frame + Height});
  }
  // Frames 0 to 8 are shown, one per tick, so the ship appears on the ninth step.
  if (Frame < assets::kBirthFrames - 1) {
    ++Frame;
    return;
  }

  auto ship = std::make_unique<TRocket>();
  // A 64-pixel ship cell is centred on the area by subtracting 32 from its centre; frame 27 is its
  // starting heading cell.
  ship->Setup(27, X + Width / 2 - 32, Y + Height / 2 - 32, 0, 0, AuxImage, nullptr);
  ship->CreateBuffer();
  ship->SetScene(Scene);
  Scene->SetShip(std::move(ship));
  Frame = 0;
  ShipInPlay = true;
  // Extract takes ownership out of the list, and the local destroys this object at scope end, so
  // nothing may touch members after this line.
  const auto self = list.Extract(index);
}

}  // namespace game
