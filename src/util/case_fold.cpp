/*
 * Folds letter case for matching names: ASCII capitals are folded directly, other code points
 * through a sorted table of runs, and whole UTF-8 strings one character at a time.
 */
#include "util/case_fold.h"

#include <algorithm>

#include "platform/utf8.h"

namespace results {
char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (c < 0x80) return c;
  const FoldRun* end = kFoldRuns + kFoldRunCount;
  // The last run that starts at or before c is the only one that may hold it.
  const FoldRun* run =
      std::upper_bound(kFoldRuns, end, c, [](char32_t v, const FoldRun& r) { return v < r.first; });
  if (run == kFoldRuns) return c;
  --run;
  const char32_t distance = c - run->first;
  // A run covers `count` code points spaced `step` apart from `first`; with first 0x100, step 2
  // and count 3 it folds 0x100, 0x102 and 0x104 but not 0x101 or 0x106.
  if (distance % run->step != 0 || distance / run->step >= run->count) return c;
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->offset);
}

std::string FoldedText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t c = 0;
    const std::size_t length = platform::DecodeUtf8(utf8, c);
    // A byte that starts no valid UTF-8 sequence is copied unchanged, so folding never drops or
    // alters such bytes.
    if (length == 0) {
      out += utf8.front();
      utf8.remove_prefix(1);
      continue;
    }
    platform::AppendUtf8(out, FoldCase(c));
    utf8.remove_prefix(length);
  }
  return out;
}

}  // namespace results
