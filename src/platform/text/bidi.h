#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::text {

// The bidirectional character types of Unicode, as GNU FriBidi's tables
// give them; the last nine are the embeddings, overrides and isolates.
// clang-format off
enum class BidiClass : std::uint8_t {
  L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON,
  LRE, LRO, RLE, RLO, PDF, LRI, RLI, FSI, PDI
};
// clang-format on

BidiClass BidiClassOf(char32_t c);

// Whether `c` belongs to the explicit embeddings, overrides and isolates.
constexpr bool ExplicitFormatting(BidiClass c) { return c >= BidiClass::LRE; }

// The embedding level of each character of one line, by the Unicode
// bidirectional algorithm (FriBidi's) with the paragraph direction taken
// from the first strong letter. Explicit embeddings, overrides and isolates
// are laid out as if absent: a name typed into a box has none, and a
// pasted one is drawn as if it had none. Odd levels run right to left.
std::vector<std::uint8_t> BidiLevels(std::u32string_view text);

// The four-letter script tag of a right-to-left script that `c` belongs to
// (the shaper needs it to join Arabic letters); nullptr for any other.
const char* RightToLeftScript(char32_t c);

// The indexes of `levels` in the order in which they are drawn from left
// to right (rule L2).
std::vector<std::size_t> VisualOrder(std::span<const std::uint8_t> levels);

// Puts runs of text, given in logical order with their `Level`, into the
// order in which they are drawn from left to right. The characters inside
// an odd-level run are still in logical order; the shaper draws them right
// to left.
template <class Run>
void ToVisualOrder(std::vector<Run>& runs) {
  std::vector<std::uint8_t> levels;
  levels.reserve(runs.size());
  for (const Run& r : runs) levels.push_back(r.Level);
  std::vector<Run> logical = std::move(runs);
  runs.clear();
  for (std::size_t i : VisualOrder(levels)) runs.push_back(std::move(logical[i]));
}

}  // namespace platform::text
