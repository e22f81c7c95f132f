#include "game/shot.h"

#include <algorithm>
#include <array>

#include "game/angles.h"

namespace game {

namespace {

// Shots, the ship and the status panel are never struck.
bool Strikable(const TTor& e) {
  const std::string_view name = e.ClassName();
  return name != "TRoute" && name != "TRocket" && name != "TSystemPanel";
}

}  // namespace

void TRoute::Step(TCanvas& canvas, TList& list, int index) {
  Y = Trunc(Y + DY);
  X = Trunc(X + DX);
  const int nextX = Trunc(X + DX);
  const int nextY = Trunc(Y + DY);

  canvas.Pen.Color = platform::FromBGR(0xFFD0);
  canvas.Pen.Width = 3;
  canvas.MoveTo(X, Y);
  if (Active) canvas.LineTo(nextX, nextY);

  // The right and bottom limits keep a 16-pixel margin.
  if (Y + DY < 0 || X + DX < 0 || X + DX + 16 > kField.Width || Y + DY + 16 > kField.Height) {
    const auto self = list.Extract(index);
    return;
  }
  if (!Active) return;

  const std::array<platform::TPoint, 3> probes = {{
      {nextX, nextY},
      {X, Y},
      {Trunc(X + DX / 2), Trunc(Y + DY / 2)},
  }};
  const TProbeBox reach(probes);
  // Every target holding a probe point is struck, not only the first.
  for (int i = 0; i < list.Count(); ++i) {
    TTor& target = *list[i];
    TRect bounds;
    target.GetBounds(bounds);
    if (!reach.MayHold(bounds)) continue;
    if (!Strikable(target) || !AnyPointInRect(probes, bounds)) continue;
    target.Hit(i, &list);
    Active = false;
  }
}

}  // namespace game
