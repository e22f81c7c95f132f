/*
 * Wraps GNU FriBidi to give per-character bidi classes, the embedding levels of one line, and the
 * left-to-right drawing order of those levels, plus a range lookup for right-to-left script tags.
 * BidiLevels classifies the characters, blanks out explicit formatting, resolves brackets and
 * paragraph levels, then applies the line rules to the levels. VisualOrder feeds those levels back
 * into FriBidi's reordering with neutral types to get an index map.
 */
#include "platform/text/bidi.h"

#include <fribidi.h>

#include <climits>
#include <new>
#include <numeric>
#include <stdexcept>

namespace platform::text {
namespace {

using enum BidiClass;

BidiClass FromFriBidi(FriBidiCharType t) {
  switch (t) {
    case FRIBIDI_TYPE_LTR:
      return L;
    case FRIBIDI_TYPE_RTL:
      return R;
    case FRIBIDI_TYPE_AL:
      return AL;
    case FRIBIDI_TYPE_EN:
      return EN;
    case FRIBIDI_TYPE_ES:
      return ES;
    case FRIBIDI_TYPE_ET:
      return ET;
    case FRIBIDI_TYPE_AN:
      return AN;
    case FRIBIDI_TYPE_CS:
      return CS;
    case FRIBIDI_TYPE_NSM:
      return NSM;
    case FRIBIDI_TYPE_BN:
      return BN;
    case FRIBIDI_TYPE_BS:
      return B;
    case FRIBIDI_TYPE_SS:
      return S;
    case FRIBIDI_TYPE_WS:
      return WS;
    case FRIBIDI_TYPE_LRE:
      return LRE;
    case FRIBIDI_TYPE_LRO:
      return LRO;
    case FRIBIDI_TYPE_RLE:
      return RLE;
    case FRIBIDI_TYPE_RLO:
      return RLO;
    case FRIBIDI_TYPE_PDF:
      return PDF;
    case FRIBIDI_TYPE_LRI:
      return LRI;
    case FRIBIDI_TYPE_RLI:
      return RLI;
    case FRIBIDI_TYPE_FSI:
      return FSI;
    case FRIBIDI_TYPE_PDI:
      return PDI;
    // Any FriBidi type without a case here is treated as other neutral.
    default:
      return ON;
  }
}

// FriBidi indexes are ints, so longer input throws length_error instead of wrapping.
FriBidiStrIndex Length(std::size_t n) {
  if (n > static_cast<std::size_t>(INT_MAX)) throw std::length_error("line too long to lay out");
  return static_cast<FriBidiStrIndex>(n);
}

}  // namespace

BidiClass BidiClassOf(char32_t c) { return FromFriBidi(fribidi_get_bidi_type(c)); }

std::vector<std::uint8_t> BidiLevels(std::u32string_view text) {
  const FriBidiStrIndex n = Length(text.size());
  // FriBidi takes its own character type, so the text is copied.
  std::vector<FriBidiChar> chars(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  for (FriBidiCharType& t : types) {
    // Taken out as rule X9 takes out the embeddings: they keep the level
    // of the character before them.
    if (ExplicitFormatting(FromFriBidi(t))) t = FRIBIDI_TYPE_BN;
  }
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  // ON lets FriBidi choose the direction from the first strong character; the chosen direction is
  // written back here and used for the reordering below.
  FriBidiParType direction = FRIBIDI_PAR_ON;  // rules P2, P3
  std::vector<FriBidiLevel> levels(text.size());
  // FriBidi is not called on empty text; the empty levels vector is returned as is.
  if (n > 0 && fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                                   levels.data()) == 0)
    throw std::bad_alloc();
  // The text is one line: rule L1 for its end.
  if (n > 0 &&
      fribidi_reorder_line(0, types.data(), n, 0, direction, levels.data(), nullptr, nullptr) == 0)
    throw std::runtime_error("cannot lay out a line right to left");
  return {levels.begin(), levels.end()};
}

std::vector<std::size_t> VisualOrder(std::span<const std::uint8_t> levels) {
  const FriBidiStrIndex n = Length(levels.size());
  // Neutral types: rule L1 has been applied to the characters already.
  const std::vector<FriBidiCharType> types(levels.size(), FRIBIDI_TYPE_ON);
  // A copy, since reordering rewrites the levels. The map starts as the identity and is permuted
  // into visual order; example: levels 0,1,1 give the map 0,2,1.
  std::vector<FriBidiLevel> line(levels.begin(), levels.end());
  std::vector<FriBidiStrIndex> map(levels.size());
  std::iota(map.begin(), map.end(), 0);
  if (n > 0 && fribidi_reorder_line(0, types.data(), n, 0, FRIBIDI_PAR_LTR, line.data(), nullptr,
                                    map.data()) == 0)
    throw std::runtime_error("cannot put a line in visual order");
  return {map.begin(), map.end()};
}

const char* RightToLeftScript(char32_t c) {
  struct Script {
    char32_t First;
    char32_t Last;
    const char* Tag;
  };
  static constexpr Script kScripts[] = {
      {0x0590, 0x05FF, "Hebr"}, {0x0600, 0x06FF, "Arab"}, {0x0700, 0x074F, "Syrc"},
      {0x0750, 0x077F, "Arab"}, {0x0780, 0x07BF, "Thaa"}, {0x07C0, 0x07FF, "Nkoo"},
      {0x08A0, 0x08FF, "Arab"}, {0xFB1D, 0xFB4F, "Hebr"}, {0xFB50, 0xFDFF, "Arab"},
      {0xFE70, 0xFEFF, "Arab"},
  };
  // Linear scan over ranges that do not overlap, so at most one range holds c.
  for (const Script& s : kScripts) {
    if (c >= s.First && c <= s.Last) return s.Tag;
  }
  return nullptr;
}

}  // namespace platform::text
