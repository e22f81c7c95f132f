/*
 * The owning entity list and the base entity's behaviour: setup from an atlas strip, cell drawing,
 * bouncing movement and the rock's life cycle. A rock's Step drifts and turns through its cells
 * until Hit sets Exploding and resets Frame. Later Steps show explosion cells, and on the last one
 * Shatter drops a prize, adds points, extracts the rock and adds three TOscoloc1 fragments. Prizes
 * and fragments are added through AddToScene to the main window's scene.
 */
#include "game/tor.h"

#include "game/dtest.h"
#include "game/fragments.h"
#include "game/globals.h"
#include "game/prizes.h"
#include "game/random.h"

namespace game {

// No range check: index must be valid. Later entries shift down by one, so a stepping loop must
// not advance past the slot.
std::unique_ptr<TTor> TList::Extract(int index) {
  const auto it = items_.begin() + index;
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

// Exact names only: TOscRocket and prizes, though derived from TTor, do not count.
bool IsRock(const TTor& e) {
  const std::string_view name = e.ClassName();
  return name == "TTor" || name == "TOscoloc1" || name == "TOscoloc2";
}

// Every Setup reverts to the large-rock strip and 4 points; a subclass that differs must override
// afterwards, as TOscRocket does with UseStrip.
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
  UseStrip(assets::kLargeRock);
  Active = true;
  Exploding = false;
}

void TTor::AddToScene(std::unique_ptr<TTor> entity) {
  if (Form1 != nullptr && Form1->Scene) Form1->Scene->Add(std::move(entity));
}

// Sized from the current Width and Height; DrawImage resizes it before every use anyway.
void TTor::CreateBuffer() {
  Buffer = std::make_unique<TBitmap>(Width, Height);
  Buffer->Transparent = true;
}

void TTor::UseStrip(const assets::Strip& strip) {
  StripTop = strip.top;
  Columns = strip.columns;
  Width = strip.size;
  Height = strip.size;
}

// Example: Columns 4, Width 64, frame 5 gives left (5 % 4) * 64 = 64, top StripTop + 64. Columns 0
// counts as 1.
TRect TTor::FrameRect(int frame) const {
  const int columns = Columns > 0 ? Columns : 1;
  const int left = (frame % columns) * Width;
  const int top = StripTop + (frame / columns) * Height;
  return {left, top, left + Width, top + Height};
}

TRect TTor::ExplosionRect(int frame) { return assets::kExplosion.cell(frame); }

void TTor::DrawImage(TCanvas& canvas, const TRect& src, int x, int y, int w, int h) {
  if (Image == nullptr) return;
  const TBitmap& picture = Image->Bitmap;
  const bool unscaled = w == src.Width() && h == src.Height();
  const bool inside = src.Left >= 0 && src.Top >= 0 && src.Right <= picture.Width() &&
                      src.Bottom <= picture.Height();
  if (Buffer && unscaled && inside) {
    // The same pixels as the buffer route, without a copy and a key test per pixel.
    canvas.DrawSprite(x, y, Image->Sprites.Cell(picture, src));
  } else if (Buffer) {
    Buffer->SetSize(w, h);
    TCanvas(*Buffer).CopyRect({0, 0, w, h}, Image->Bitmap, src);
    canvas.Draw(x, y, *Buffer);
  } else {
    canvas.CopyRect({x, y, x + w, y + h}, Image->Bitmap, src);
  }
}

// Each bounce tests the next position, so the entity turns before it would cross an edge. Example:
// X 10, DX -2.7 gives 7.3, truncated to 7.
void TTor::MoveAndBounce() {
  // A slow component always ends up positive: the sign is lost.
  if (std::fabs(DX) < 1) DX = 1;
  if (std::fabs(DY) < 1) DY = 1;
  if (Y + DY < 0) DY = -DY;
  if (X + DX < 0) DX = -DX;
  if (X + DX + Width > kField.Width) DX = -DX;
  if (Y + DY + Height > kField.Height) DY = -DY;
  Y = Trunc(Y + DY);
  X = Trunc(X + DX);
}

void TTor::Drift(TCanvas& canvas, int lastCell) {
  MoveAndBounce();
  DrawImage(canvas, FrameRect(Frame), X, Y, Width, Height);
  Frame = Frame >= lastCell ? 0 : Frame + 1;
}

bool TTor::ExplosionEnds(TCanvas& canvas, const TRect& box) {
  DrawImage(canvas, ExplosionRect(Frame), box.Left, box.Top, box.Right - box.Left,
            box.Bottom - box.Top);
  // On the last cell Frame stays put, so a further call would redraw it.
  if (Frame >= assets::kExplosion.lastFrame()) return true;
  ++Frame;
  return false;
}

void TTor::AddPoints() const {
  // No ship has been set up yet: nothing to scale by.
  if (ShipMaxHealth == 0) return;
  // Example: health 50 of 100, Points 4 gives 0.5 x 4 = 2; the division is done in double, so
  // integer division never zeroes it.
  Score += Trunc(static_cast<double>(ShipHealth) / ShipMaxHealth * Points);
}

void TTor::Step(TCanvas& canvas, TList& list, int index) {
  if (!Exploding) {
    Drift(canvas, RockStrip().lastFrame());
    return;
  }
  if (ExplosionEnds(canvas, ExplosionBox())) Shatter(list, index);
}

void TTor::Shatter(TList& list, int index) {
  DropPrize();
  AddPoints();
  // self keeps the rock alive until return, so Split still reads valid X, Y and Image after the
  // extraction.
  const auto self = list.Extract(index);
  // Up-left, up-right, down-left.
  Split<TOscoloc1>({{0, -1, -1}, {10, 1, -1}, {5, -1, 1}}, 400);
}

void TTor::Hit(int, TList*) {
  if (Exploding) return;
  Exploding = true;
  Frame = 0;
  PlaySound(HitSound());
}

void TTor::GetBounds(TRect& r) const { r = {X, Y, X + Width, Y + Height}; }

void TTor::DropPrize() {
  // Each draw is made only when the one before let it through: something
  // drops with 700 in 1000; then health with 350 in 1000 (0.7 x 0.35 =
  // 24.5 %), else super-shot with 250 (0.7 x 0.65 x 0.25 = 11.375 %), else
  // weapon with 300 (0.7 x 0.65 x 0.75 x 0.3 = 10.2375 %); nothing in the
  // other 53.8875 %.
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
  // Both speeds are zero or negative: the prize heads left and up from the rock's corner.
  const double dx = -Random(400) / 100.0;
  const double dy = -Random(400) / 100.0;
  prize->Setup(0, X, Y, dx, dy, Image, AuxImage);
  AddToScene(std::move(prize));
}

}  // namespace game
