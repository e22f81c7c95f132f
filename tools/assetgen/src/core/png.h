#pragma once
#include <string>

#include "core/layer.h"

// 8-bit RGBA PNG with straight alpha, tone-mapped like the sprites. The deflate stream is
// our own (fixed codes, short-range matches), so the bytes depend on no library's version.
void writePng(const std::string& path, const Layer& img);
