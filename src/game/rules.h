#pragma once

namespace game {

// The version of the game's rules: what a seeded run comes to, tick for
// tick. Every change that alters a seeded trace raises it; a replay records
// it, and a replay of the rules this program plays is played whatever
// release recorded it.
inline constexpr int kRulesVersion = 1;

}  // namespace game
