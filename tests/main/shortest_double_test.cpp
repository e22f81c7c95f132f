/*
 * Checks app::ShortestDouble against std::to_chars, both on chosen values and on random ones.
 * ToChars calls the shortest-form overload of std::to_chars into a 64-byte buffer. The table
 * covers signed zeros, values around the switch between plain and exponent notation, a subnormal,
 * the limits, a value just above 2^53, the infinities and a NaN. The random test allows up to five
 * mismatches and reports each one with its exact bits.
 */
#include "headless/shortest_double.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string ToChars(double v) {
  char buf[64];
  // ec is not checked because 64 characters is more than any double's shortest form needs.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// The browser build's trace must read as the desktop's, which writes
// doubles with std::to_chars.
TEST(ShortestDouble, WritesWhatToCharsWrites) {
  const double table[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          0.1,
                          1.0 / 3,
                          -2.0 / 3,
                          2.5,
                          100.0,
                          1e15,
                          1e16,
                          123456789012345680.0,
                          1e21,
                          1e22,
                          1e-5,
                          0.0001,
                          1.5e-7,
                          5e-324,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          9007199254740993.0,
                          std::cos(0.3) * 7.25,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::nan("")};
  for (const double v : table) EXPECT_EQ(app::ShortestDouble(v), ToChars(v)) << v;
}

// Every kind of double, and many of the size the game's velocities have.
TEST(ShortestDouble, AgreesOnRandomValues) {
  // A fixed seed draws the same values on every run.
  std::mt19937_64 random(20260101);
  std::uniform_real_distribution<double> velocity(-40.0, 40.0);
  int differing = 0;
  // The loop stops after five mismatches so a broken implementation does not flood the log.
  for (int i = 0; i < 200000 && differing < 5; ++i) {
    // Even steps reinterpret 64 random bits as a double, which reaches subnormals, extreme
    // exponents and infinities; odd steps draw from the velocity range.
    const double any = std::bit_cast<double>(random());
    const double v = i % 2 == 0 ? any : velocity(random);
    // Random NaN bit patterns are skipped; the table already covers one NaN.
    if (std::isnan(v)) continue;
    const std::string got = app::ShortestDouble(v);
    const std::string want = ToChars(v);
    if (got != want) {
      ++differing;
      // hexfloat prints the failing value exactly, so it can be added to the table as it is.
      ADD_FAILURE() << std::hexfloat << v << ": " << got << " instead of " << want;
    }
  }
}

}  // namespace
