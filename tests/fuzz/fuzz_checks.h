#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzcheck {

// A message that quotes outside input must reach a terminal harmless:
// printable ASCII only, and of a sane length.
inline void SafeMessage(std::string_view message) {
  if (message.size() > 400) {
    std::fprintf(stderr, "message of %zu bytes\n", message.size());
    std::abort();
  }
  for (const char c : message) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e) {
      std::fprintf(stderr, "raw byte 0x%02x in a message\n", u);
      std::abort();
    }
  }
}

}  // namespace fuzzcheck
