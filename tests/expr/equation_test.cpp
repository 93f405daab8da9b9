// Whole equations on the road of one sample: encode, right side, postfix,
// substitute, evaluate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/expr.h"
#include "support/expr_test_util.h"

namespace {

TEST(Equation, EvaluatesTypedEquations) {
  struct Case {
    const char* Equation;
    // Coordinates in the order X, Y, T: {0, 5} sets Y to 5 and {0, 0, 1} sets T to 1.
    Sample At;
    bool Undefined;
    double Value;
  };
  const double e = std::exp(1.0);
  // A minus that cannot join a number is worked out as a subtraction from 0, so "2*-(X+1)" at 1.5
  // is 2 * (0 - 2.5) = -5 and "X--2^2" at 1 is 1 - (0 - 4) = 5.
  const Case cases[] = {
      {"Y=SIN(X)*2", {0.5}, false, 2 * std::sin(0.5)},
      {"Y=-X^2+1", {2}, false, -3},
      {"Y=X^2+3*X", {-1}, false, -2},
      {"Y=3*(-2^2)", {}, false, -12},
      {"Y=2*-(X+1)", {1.5}, false, -5},
      {"Y=2*-SIN(X)", {1}, false, -2 * std::sin(1.0)},
      {"Y=2*-X^2", {3}, false, -18},
      {"Y=X--2^2", {1}, false, 5},
      {"Y=X^SIN(X)", {2}, false, std::pow(2.0, std::sin(2.0))},
      {"Y=X^SIN(X)*3", {2}, false, 3 * std::pow(2.0, std::sin(2.0))},
      {"Y=EXP(-X)", {1}, false, 1 / e},
      {"Y=SIN(X)^2", {1.5}, false, std::sin(2.25)},  // the sine of X squared
      {"Y=2^3^2", {}, false, 64},
      {"Y=ABS(X-5)", {2}, false, 3},
      {"Y=SIN(COS(X))", {1}, false, std::sin(std::cos(1.0))},
      {"Y=ROUND(X)+INT(X)", {2.5}, false, 5},
      {"Y=X!", {3}, false, 6},
      {"Y=2*-X!", {3}, false, -12},
      {"Y=+X", {4}, false, 4},
      {"Y=X*", {4}, false, 0},
      {"Y=-PI", {}, false, -3.14159265},
      {"R=2*PI*T", {0, 0, 1}, false, 2 * 3.14159265},
      {"X=Y/2", {0, 5}, false, 2.5},
      {"Z=X*Y", {2, 3}, false, 6},
      {"Y>=X", {1.23456}, false, 1.2346},  // the variable is seen with four decimals
      {"Y=1/(X-1)", {1}, true, 0},
      {"Y=LN(X)", {0}, true, 0},
      {"Y=TAN(X)/X", {0}, true, 0},
      {"Y=(-8)^(1/3)", {}, false, -2},
      {"Y=(X+1", {2}, false, 3},
  };
  for (const Case& c : cases) {
    const Outcome o = EvaluateEquation(c.Equation, c.At);
    EXPECT_EQ(o.Undefined, c.Undefined) << c.Equation;
    // An undefined sample is judged by its flag alone; the Value in its row is not compared.
    if (!c.Undefined) {
      EXPECT_NEAR(o.Value, c.Value, Tolerance(c.Value)) << c.Equation;
    }
  }
}

TEST(Equation, NearlyFullEquationsStayInBounds) {
  // The loop stops at 254 characters with 36 factors, and the resize adds a final "1" as the last
  // operand. Encoding SIN keeps the length, but the full postfix would need 289 characters, more
  // than the 255 it may have. The cut leaves no meaningful product to expect, so only a finite
  // result is required.
  std::string equation = "Y=";
  while (equation.size() < 250) equation += "SIN(X)*";
  equation.resize(255, '1');
  const Outcome o = EvaluateEquation(equation, {1});
  EXPECT_TRUE(std::isfinite(o.Value));
}

}  // namespace
