// The real helpers of the evaluator and the mapping: power, factorial, distance.
#include <cmath>

#include "expr/expr.h"

double Power(double base, double exponent, bool& failed) {
  if (failed) return 0;
  if (exponent < 0) {
    const double p = Power(base, -exponent, failed);
    // A power this close to 0 has a reciprocal too large to be useful.
    if (failed || !(std::fabs(p) > 0.00001)) {
      failed = true;
      return 0;
    }
    return 1 / p;
  }
  if (base > 0) return std::exp(exponent * std::log(base));
  if (base == 0) return 0;
  if (base < 0) {
    const double whole = std::trunc(exponent);
    if (exponent == whole) {
      // fmod is exact, so the parity test needs no integer conversion.
      const double p = Power(-base, exponent, failed);
      return std::fmod(exponent, 2.0) == 1.0 ? -p : p;
    }
    if (exponent > 1) {
      const double fractional = Power(base, exponent - whole, failed);
      return fractional * Power(base, whole, failed);
    }
    // 0 < exponent < 1: only an odd root of a negative number has a value.
    const double root = 1 / exponent;
    if (root == std::trunc(root) && std::fmod(root, 2.0) == 1.0) {
      return -std::exp(exponent * std::log(-base));
    }
  }
  failed = true;  // a negative base with a fractional exponent, or NaN
  return 0;
}

double Factorial(double x) {
  // Iterative, and it stops once the product has left the range of numbers,
  // so a huge argument can neither exhaust the call stack nor loop forever.
  double product = 1;
  while (x > 1 && product <= RealMax) {
    product *= x;
    x -= 1;
  }
  return product;
}

double Distance(double x1, double y1, double x2, double y2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}
