#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace assets {

// The files of assets/ (and the menu font), carried inside the executable.
// Names are paths relative to assets/, e.g. "atlas.bmp" or "sounds/0_shot.wav".
// Throws std::out_of_range for a name that was not embedded.
std::span<const std::uint8_t> EmbeddedAsset(std::string_view name);

}  // namespace assets
