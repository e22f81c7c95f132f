#pragma once
#include <cstdint>

// Lattice value noise on integer hashes, in -1..1.
double noise2(double x, double y, uint32_t seed);
double noise3(double x, double y, double z, uint32_t seed);
double fbm2(double x, double y, int octaves, uint32_t seed);
double fbm3(double x, double y, double z, int octaves, uint32_t seed);
