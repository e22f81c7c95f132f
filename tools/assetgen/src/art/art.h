/*
 * Declares the generator's painting entry points. The draw functions paint sprite families into a
 * shared atlas in place, and the make functions return standalone indexed pictures. makeBirth
 * reads a finished backdrop and atlas, so those must be made first.
 */
#pragma once
#include "core/indexed.h"

// Each call paints one family of sprites into the atlas.
void drawShipStrip(Indexed& atlas, const Palette& pal);
void drawRocks(Indexed& atlas, const Palette& pal);
void drawExplosion(Indexed& atlas, const Palette& pal);
void drawWreck(Indexed& atlas, const Palette& pal);
void drawHud(Indexed& atlas, const Palette& pal);
void drawPrizes(Indexed& atlas, const Palette& pal);

Indexed makeBackdrop(const Palette& pal);
Indexed makeBirth(const Indexed& backdrop, const Indexed& atlas, const Palette& pal);
Indexed makeAbout(const Palette& pal);
Indexed makeResultsPicture(const Palette& pal);
Indexed makeOkButton(const Palette& pal);
