#pragma once

#include <cstdint>
#include <optional>

#include "game/globals.h"

namespace testing_support {

// Holds fresh globals for its lifetime and leaves fresh ones behind, so one
// test's game never leaks into the next.
class TGlobalsGuard {
 public:
  explicit TGlobalsGuard(std::optional<std::uint64_t> runSeed = std::nullopt) {
    game::ResetGlobals(runSeed);
  }
  ~TGlobalsGuard() { game::ResetGlobals(); }
  TGlobalsGuard(const TGlobalsGuard&) = delete;
  TGlobalsGuard& operator=(const TGlobalsGuard&) = delete;
};

}  // namespace testing_support
