#pragma once
#include <string>
#include <vector>

#include "core/wav.h"

struct Effect {
  std::string file;  // under sounds/
  WaveFormat format;
  std::vector<double> samples;
};

// The ten effects in the order the game indexes them.
std::vector<Effect> makeEffects();
