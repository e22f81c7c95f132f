#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::text {

// Bidirectional character types of the Unicode bidirectional algorithm.
enum class BidiClass : std::uint8_t { L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON };

BidiClass BidiClassOf(char32_t c);

// The embedding level of each character of one line, by the Unicode
// bidirectional algorithm with the paragraph direction taken from the first
// strong letter. Explicit embeddings, overrides and isolates are ignored: a
// name typed into a box has none, and a pasted one is drawn as if it had
// none; nor has it tabs or line breaks, so the line's end gives nothing
// back to the paragraph level. Odd levels run right to left.
std::vector<std::uint8_t> BidiLevels(std::u32string_view text);

// The four-letter script tag of a right-to-left script that `c` belongs to
// (the shaper needs it to join Arabic letters); nullptr for any other.
const char* RightToLeftScript(char32_t c);

// Puts runs of text, given in logical order with their `Level`, into the
// order in which they are drawn from left to right (rule L2: reverse every
// stretch at or above each level, highest first). The characters inside an
// odd-level run are still in logical order; the shaper draws them right to
// left.
template <class Run>
void ToVisualOrder(std::vector<Run>& runs) {
  std::uint8_t highest = 0;
  std::uint8_t lowestOdd = 255;
  for (const Run& r : runs) {
    highest = std::max(highest, r.Level);
    if (r.Level % 2 == 1) lowestOdd = std::min(lowestOdd, r.Level);
  }
  for (int level = highest; level >= lowestOdd; --level) {
    for (auto it = runs.begin(); it != runs.end();) {
      if (it->Level < level) {
        ++it;
        continue;
      }
      auto end = std::find_if(it, runs.end(), [level](const Run& r) { return r.Level < level; });
      std::reverse(it, end);
      it = end;
    }
  }
}

}  // namespace platform::text
