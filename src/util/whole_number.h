#pragma once

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "util/quote.h"

namespace app {

// All of `text` read as a whole number from `min` to `max`. Otherwise
// nothing, and `why` says what is wrong in words that follow the name of
// what was read ("--ticks ", "the tick "): "needs a whole number of 1 or
// more, not 'x'", or "'99999' is too large, at most 16".
template <typename T>
std::optional<T> WholeNumber(std::string_view text, T min, T max, std::string& why) {
  T n{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (!text.empty() && ec == std::errc() && ptr == end && n >= min && n <= max) return n;
  // Digits past what the type holds are still a whole number.
  const bool tooLarge = !text.empty() && ptr == end &&
                        (ec == std::errc::result_out_of_range ? text[0] != '-' : n > max);
  if (tooLarge) {
    why = Quoted(text) + " is too large, at most " + std::to_string(max);
    return std::nullopt;
  }
  why = "needs a whole number";
  if (min != std::numeric_limits<T>::min()) {
    why += max == std::numeric_limits<T>::max()
               ? " of " + std::to_string(min) + " or more"
               : " from " + std::to_string(min) + " to " + std::to_string(max);
  }
  why += ", not " + Quoted(text);
  return std::nullopt;
}

}  // namespace app
