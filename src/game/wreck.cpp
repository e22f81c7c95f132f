#include "game/wreck.h"

#include <memory>

#include "game/random.h"

namespace game {

void TOscRocket::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                       const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  Frame = 0;
  UseStrip(assets::kWreck[0]);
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

void MakeWreck(int x, int y, const TImage* atlas) {
  // Hull, engine block, engine part, rod, and a small part from the last strip.
  for (const assets::Strip& strip : assets::kWreck) {
    const double dx = Random(1000) / 100.0;
    const double dy = -Random(1000) / 100.0;
    auto piece = std::make_unique<TOscRocket>();
    piece->Setup(0, x, y, dx, dy, atlas, nullptr);
    piece->CreateBuffer();
    piece->UseStrip(strip);
    TTor::AddToScene(std::move(piece));
  }
}

}  // namespace game
