#pragma once

#include "game/tor.h"

namespace game {

class TAnimate;
struct TContact;

// The player's ship. It reads no input: the pilots set its heading, speed,
// energy and fire request before the scene steps it.
class TRocket : public TTor {
 public:
  ~TRocket() override;  // the scene forgets its ship
  std::string_view ClassName() const override { return "TRocket"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;
  void Step(TCanvas& canvas, TList& list, int index) override;
  void Hit(int index, TList* list) override;
  void SetScene(TAnimate* scene) { Scene = scene; }

  int FireRequest = 0;
  int Health = 0;
  int Energy = 0;
  int MaxHealth = 0;
  int MaxEnergy = 0;
  double Speed = 0;
  TAnimate* Scene = nullptr;
  int FireDelay = 0;

  static constexpr int ExplodingMark = -777;
  static constexpr int FireMark = 55;

 private:
  // The points tested against every rock and prize, each tick.
  std::array<platform::TPoint, 7> Probes() const;
  void CheckCollisions(TList& list);
  // What touching e does to it and to the ship; index is e's place in list.
  void Touch(TTor& e, const TContact& contact, int index, TList& list);
  void FlyingTick(TCanvas& canvas);
  // Returns true once the last explosion cell has been drawn.
  bool ExplodingTick(TCanvas& canvas);
  void Fire();
  // The life, the flags, the banner, the debris and the sound of a loss.
  void LeaveWreck();
};

}  // namespace game
