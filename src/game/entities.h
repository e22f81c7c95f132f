#pragma once

// Every entity class of the play field. The class names are the game's
// oldest names and are kept, since the scene, the shots and the demo pilot
// still tell kinds apart by them:
//
//   class          on screen                                   file
//   TTor           the base of every entity; the large rock     tor.h
//   TOscoloc1      a medium rock, one of three from a large one fragments.h
//   TOscoloc2      a small rock, one of four from a medium one  fragments.h
//   TPrizeLife     the health prize (and base of the other two) prizes.h
//   TPrizeEnergy   the weapon prize: one more gun               prizes.h
//   TPrizeNon      the super-shot prize: free volleys a while   prizes.h
//   TRocket        the player's ship                           rocket.h
//   TRoute         a shot, a short bright line                 shot.h
//   TBIRTH         a new ship materialising mid-field           birth.h
//   TOscRocket     a piece of a lost ship's wreck               wreck.h
//   TTitle         the level opening: releases rocks and ship   banners.h
//   TGameMessage   "Problems?", "Good Luck!", "The End..."     banners.h
//   TSystemPanel   the status panel along the top              panel.h
//
// The scene (TAnimate, scene.h) owns them all; the main window (TForm1,
// in dtest.h, a unit name kept like the class names) owns the scene.
#include "game/banners.h"
#include "game/birth.h"
#include "game/fragments.h"
#include "game/panel.h"
#include "game/prizes.h"
#include "game/rocket.h"
#include "game/shot.h"
#include "game/tor.h"
#include "game/wreck.h"
