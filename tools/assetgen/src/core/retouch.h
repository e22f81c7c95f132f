#pragma once
#include "core/layer.h"

// Clean-ups applied to a supersampled sprite before it is put into the palette.

// Edge pixels take the full colour of what covers them instead of a blend towards the black
// key, so outlines stay bright; coverage is left for the cut.
void unpremultiply(Layer& l);

// Unsharp mask on the colour of covered pixels, to win back the crispness supersampling
// softened; uncovered neighbours do not count, so the outline gets no dark halo.
void sharpen(Layer& l, double amount);

// Turns partial coverage into all-or-nothing presence with an ordered dither, so soft edges
// thin out instead of fading towards black.
void ditherCoverage(Layer& l);
