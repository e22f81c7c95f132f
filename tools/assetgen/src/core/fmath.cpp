/*
 * Deterministic sin, cos, exp, log, pow and atan2. Each reduces its argument with a constant split
 * into high and low parts, then evaluates a short series by Horner's rule. sin and cos share one
 * quadrant routine that differs only in a quarter-turn shift.
 */
#include "core/fmath.h"

namespace fm {
namespace {

// Splitting pi/2 and ln2 into high and low parts keeps k*hi nearly exact during reduction.
constexpr double kHalfPiHi = 1.57079632673412561417e+00;
constexpr double kHalfPiLo = 6.07710050650619224932e-11;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;

// Taylor series on |r| <= pi/4; accurate to ~1e-15.
double sinPoly(double r) {
  const double r2 = r * r;
  double p = -1.0 / 1307674368000.0;
  p = p * r2 + 1.0 / 6227020800.0;
  p = p * r2 - 1.0 / 39916800.0;
  p = p * r2 + 1.0 / 362880.0;
  p = p * r2 - 1.0 / 5040.0;
  p = p * r2 + 1.0 / 120.0;
  p = p * r2 - 1.0 / 6.0;
  return r + r * r2 * p;
}

double cosPoly(double r) {
  const double r2 = r * r;
  double p = 1.0 / 20922789888000.0;
  p = p * r2 - 1.0 / 87178291200.0;
  p = p * r2 + 1.0 / 479001600.0;
  p = p * r2 - 1.0 / 3628800.0;
  p = p * r2 + 1.0 / 40320.0;
  p = p * r2 - 1.0 / 720.0;
  p = p * r2 + 1.0 / 24.0;
  p = p * r2 - 0.5;
  return 1.0 + r2 * p;
}

double sinQuadrant(double x, int shift) {
  // k is the nearest multiple of pi/2, which leaves r within ±pi/4.
  const double k = std::floor(x / (kPi / 2.0) + 0.5);
  const double r = (x - k * kHalfPiHi) - k * kHalfPiLo;
  // The double modulo keeps the quadrant in 0..3 for negative k. For example, x=pi gives k=2 and
  // r≈0, so the result is -sin(0)=0.
  const long long q = ((static_cast<long long>(k) + shift) % 4 + 4) % 4;
  switch (q) {
    case 0:
      return sinPoly(r);
    case 1:
      return cosPoly(r);
    case 2:
      return -sinPoly(r);
    default:
      return -cosPoly(r);
  }
}

double atanSmall(double t) {
  // Two half-angle steps bring |t| below ~0.1 where the series converges fast.
  for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double t2 = t * t;
  double p = 0.0;
  // Evaluates the atan series up to t^17 with alternating signs: the n=1 term is +1, the n=3 term
  // is -1/3, and so on.
  for (int n = 17; n >= 1; n -= 2) p = p * t2 + ((n / 2) % 2 ? -1.0 : 1.0) / n;
  return 4.0 * t * p;
}

}  // namespace

double sin(double x) { return sinQuadrant(x, 0); }
double cos(double x) { return sinQuadrant(x, 1); }

double exp(double x) {
  // Clamping keeps the ldexp exponent within the double range.
  x = std::clamp(x, -700.0, 700.0);
  // With k=round(x/ln2), e^x = 2^k·e^r and |r| ≤ ln2/2.
  const double k = std::floor(x / 0.69314718055994530942 + 0.5);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  double p = 1.0;
  for (int n = 14; n >= 1; --n) p = 1.0 + p * r / n;
  return std::ldexp(p, static_cast<int>(k));
}

double log(double x) {
  // Inputs of zero or below return -745 rather than NaN or -inf.
  if (x <= 0.0) return -745.0;
  int e = 0;
  double m = std::frexp(x, &e);
  // Keeps the mantissa in [√½, √2) so that s stays small.
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    --e;
  }
  // log m = 2·atanh(s), which the odd series below sums.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double p = 0.0;
  for (int n = 23; n >= 1; n -= 2) p = p * s2 + 1.0 / n;
  return e * kLn2Hi + (e * kLn2Lo + 2.0 * s * p);
}

double pow(double base, double e) {
  // A base of zero or below returns 0, so pow(0, 0) is 0.
  if (base <= 0.0) return 0.0;
  return exp(e * log(base));
}

double atan2(double y, double x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  const double ax = std::fabs(x), ay = std::fabs(y);
  // The ratio passed in is always at most 1.
  double a = ay <= ax ? atanSmall(ay / ax) : kPi / 2.0 - atanSmall(ax / ay);
  if (x < 0.0) a = kPi - a;
  return y < 0.0 ? -a : a;
}

}  // namespace fm
