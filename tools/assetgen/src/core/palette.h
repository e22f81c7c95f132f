#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/color.h"

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};

// Which entries a lookup may return. Index 0 (pure black) is the sprites' transparent key,
// and the title picture must leave pure white unused.
enum class Pick { Any, NoBlack, NoBlackNoWhite };

class Palette {
 public:
  // The one colour table shared by the atlas, birth frames, backdrop and title picture.
  static const Palette& shared();

  const std::array<Rgb8, 256>& entries() const { return entries_; }
  Col colour(uint8_t index) const;
  int whiteIndex() const { return white_; }

  uint8_t nearest(Col c, Pick pick) const;
  // Ordered dithering for smooth gradients; black stays black.
  uint8_t dithered(Col c, int x, int y, Pick pick) const;

 private:
  Palette();
  uint8_t search(Rgb8 c, Pick pick) const;

  std::array<Rgb8, 256> entries_{};
  int white_ = -1;
  mutable std::array<std::vector<int16_t>, 3> cache_;
};
