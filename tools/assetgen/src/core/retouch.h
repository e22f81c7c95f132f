#pragma once
#include <cstdint>

#include "core/layer.h"

// Clean-ups applied to a supersampled sprite before it is put into the palette.

// Edge pixels take the full colour of what covers them instead of a blend towards the black
// key, so outlines stay bright; coverage is left for the cut.
void unpremultiply(Layer& l);

// Unsharp mask on the colour of covered pixels, to win back the crispness supersampling
// softened; uncovered neighbours do not count, so the outline gets no dark halo.
void sharpen(Layer& l, double amount);

// Turns partial coverage into all-or-nothing presence, cut at a level that wanders in clumps
// a few pixels wide: soft edges end ragged and solid instead of fading towards black, and
// never in a regular mesh that reads as a screen door, least of all when shrunk.
void cutCoverage(Layer& l, uint32_t seed);
