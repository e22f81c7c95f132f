#pragma once
#include <string>
#include <vector>

struct WaveFormat {
  int rate;
  int bits;          // 8 (unsigned) or 16 (signed)
  bool extendedFmt;  // 18-byte "fmt " chunk with a zero cbSize
};

// Mono PCM RIFF WAVE from samples in -1..1.
void writeWav(const std::string& path, const WaveFormat& fmt, const std::vector<double>& samples);
