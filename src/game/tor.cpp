#include "game/tor.h"

#include <cmath>

#include "game/dtest.h"
#include "game/fragments.h"
#include "game/globals.h"
#include "game/prizes.h"
#include "game/random.h"

namespace game {

std::unique_ptr<TTor> TList::Extract(int index) {
  auto it = items_.begin() + index;
  std::unique_ptr<TTor> out = std::move(*it);
  items_.erase(it);
  return out;
}

int TList::IndexOf(const TTor* entity) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<std::size_t>(i)].get() == entity) return i;
  }
  return -1;
}

void TTor::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                 const TImage* auxImage) {
  Frame = frame;
  X = x;
  Y = y;
  DX = dx;
  DY = dy;
  Image = image;
  AuxImage = auxImage;
  Points = 4;
  Columns = 6;
  StripTop = 384;
  Width = 64;
  Height = 64;
  Active = true;
  Exploding = false;
}

void TTor::AddToScene(std::unique_ptr<TTor> entity) {
  if (Form1 != nullptr && Form1->Scene) Form1->Scene->Add(std::move(entity));
}

void TTor::CreateBuffer() {
  Buffer = std::make_unique<TBitmap>(Width, Height);
  Buffer->Transparent = true;
}

TRect TTor::FrameRect(int frame) const {
  const int columns = Columns > 0 ? Columns : 1;
  const int left = (frame % columns) * Width;
  const int top = StripTop + (frame / columns) * Height;
  return {left, top, left + Width, top + Height};
}

TRect TTor::ExplosionRect(int frame) {
  const int left = (frame % 6) * 64;
  const int top = 880 + (frame / 6) * 64;
  return {left, top, left + 64, top + 64};
}

void TTor::DrawImage(TCanvas& canvas, const TRect& src, int x, int y, int w, int h) {
  if (Image == nullptr) return;
  if (Buffer) {
    Buffer->SetSize(w, h);
    TCanvas(*Buffer).CopyRect({0, 0, w, h}, Image->Bitmap, src);
    canvas.Draw(x, y, *Buffer);
  } else {
    canvas.CopyRect({x, y, x + w, y + h}, Image->Bitmap, src);
  }
}

void TTor::MoveAndBounce() {
  // A slow component always ends up positive: the sign is lost.
  if (std::fabs(DX) < 1) DX = 1;
  if (std::fabs(DY) < 1) DY = 1;
  if (Y + DY < 0) DY = -DY;
  if (X + DX < 0) DX = -DX;
  if (X + DX + Width > 800) DX = -DX;
  if (Y + DY + Height > 600) DY = -DY;
  Y = static_cast<int>(std::trunc(Y + DY));
  X = static_cast<int>(std::trunc(X + DX));
}

void TTor::Drift(TCanvas& canvas, int lastCell) {
  MoveAndBounce();
  DrawImage(canvas, FrameRect(Frame), X, Y, Width, Height);
  Frame = Frame >= lastCell ? 0 : Frame + 1;
}

bool TTor::ExplosionEnds(TCanvas& canvas, int x, int y, int w, int h) {
  DrawImage(canvas, ExplosionRect(Frame), x, y, w, h);
  if (Frame >= 5) return true;
  ++Frame;
  return false;
}

void TTor::AddPoints() const {
  // No ship has been set up yet: nothing to scale by.
  if (ShipMaxHealth == 0) return;
  Score += static_cast<int>(std::trunc(static_cast<double>(ShipHealth) / ShipMaxHealth * Points));
}

void TTor::Step(TCanvas& canvas, TList& list, int index) {
  if (!Exploding) {
    Drift(canvas, 35);
    return;
  }
  if (!ExplosionEnds(canvas, X, Y, Width, Height)) return;

  DropPrize();
  AddPoints();
  const auto self = list.Extract(index);
  // Up-left, up-right, down-left.
  Split<TOscoloc1>({{0, -1, -1}, {10, 1, -1}, {5, -1, 1}}, 400);
}

void TTor::Hit(int, TList*) {
  if (Exploding) return;
  Exploding = true;
  Frame = 0;
  PlaySound(3);
}

void TTor::GetBounds(TRect& r) const { r = {X, Y, X + Width, Y + Height}; }

void TTor::DropPrize() {
  if (Random(1000) >= 700) return;
  std::unique_ptr<TPrizeLife> prize;
  if (Random(1000) < 350) {
    prize = std::make_unique<TPrizeLife>();
  } else if (Random(1000) < 250) {
    prize = std::make_unique<TPrizeNon>();
  } else if (Random(1000) < 300) {
    prize = std::make_unique<TPrizeEnergy>();
  } else {
    return;
  }
  prize->CreateBuffer();
  const double dx = -Random(400) / 100.0;
  const double dy = -Random(400) / 100.0;
  prize->Setup(0, X, Y, dx, dy, Image, AuxImage);
  AddToScene(std::move(prize));
}

}  // namespace game
