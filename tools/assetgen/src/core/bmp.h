#pragma once
#include <string>

#include "core/indexed.h"

// Uncompressed 8-bit BMP, BITMAPINFOHEADER, 256-entry table, bottom-up rows.
void writeBmp(const std::string& path, const Indexed& img);
