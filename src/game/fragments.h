#pragma once

#include "game/tor.h"

namespace game {

// The medium rock: three come out of a large one, four small ones out of it.
class TOscoloc1 : public TTor {
 public:
  std::string_view ClassName() const override { return "TOscoloc1"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;

 protected:
  const assets::Strip& RockStrip() const override { return assets::kMediumRock; }
  Sfx HitSound() const override { return Sfx::ExplodeMedium; }
  void Shatter(TList& list, int index) override;
};

// The small rock: leaves nothing behind.
class TOscoloc2 : public TTor {
 public:
  std::string_view ClassName() const override { return "TOscoloc2"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;

 protected:
  const assets::Strip& RockStrip() const override { return assets::kSmallRock; }
  Sfx HitSound() const override { return Sfx::ExplodeSmall; }
  TRect ExplosionBox() const override;
  void Shatter(TList& list, int index) override;
};

}  // namespace game
