#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/expr.h"
#include "support/expr_test_util.h"
#include "core/input.h"
#include "core/platform.h"

namespace {

constexpr bool U = true;   // the sample has no value
constexpr bool D = false;  // the sample has a value

struct Case {
  std::string Postfix;
  bool Undefined;
  double Value;  // checked only for defined samples
};

void ExpectEvaluations(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const Outcome o = EvaluateText(c->Postfix);
    EXPECT_EQ(o.Undefined, c->Undefined) << "postfix: " << c->Postfix;
    if (!c->Undefined) {
      EXPECT_NEAR(o.Value, c->Value, Tolerance(c->Value)) << c->Postfix;
    }
  }
}

TEST(EvaluatePostfix, ArithmeticAndTheDivisorTest) {
  const Case cases[] = {
      {"", D, 0},
      {"1 2 +", D, 3},
      {"5 7 -", D, -2},
      {"3 4 *", D, 12},
      {"7 2 /", D, 3.5},
      {".5 2 *", D, 1},     // a number may begin with a point
      {". 3 +", D, 3},      // a point alone reads as 0
      {"X 2 *", D, 0},      // an unsubstituted variable is skipped
      {"(3.0000) +", D, 3},  // +X: the preset 0 is the left operand
      {"(3.0000) *", D, 0},  // Y=X*
      {"1.2.3 4", D, 4},    // two points make no number
      {"1 0 /", U, 0},
      {"0 0 /", U, 0},
      {"-1 0 /", U, 0},
      {"20 0.0001 /", U, 0},
      {"-20 0.0001 /", D, -200000},
      {"9 0.0001 /", D, 90000},
      {"1 0.000001 /", U, 0},
  };
  ExpectEvaluations(std::begin(cases), std::end(cases));
}

TEST(EvaluatePostfix, PowersAndFactorials) {
  const Case cases[] = {
      {"0 0 ^", D, 0},
      {"0 -1 ^", U, 0},
      {"2 -2 ^", D, 0.25},
      {"10 -6 ^", D, 0.000001},
      {"0.01 -3 ^", U, 0},
      {"-8 0.5 ^", U, 0},
      {"-8 1.5 ^", U, 0},
      {"-2 3 ^", D, -8},
      {"-2 2 ^", D, 4},
      {"-2 0 ^", D, 1},
      {"-8 1 3 / ^", D, -2},  // an odd root of a negative number
      {"2 0.5 ^", D, std::sqrt(2.0)},
      // Whole exponents beyond 32 bits keep their parity.
      {"-1 10000000001 ^", D, -1},
      {"-1 10000000000 ^", D, 1},
      {"-2 10000000000 ^", U, 0},  // beyond the range of numbers
      {"3 !", D, 6},
      {"2.5 !", D, 3.75},
      {"0.5 !", D, 1},
      {"-1 !", U, 0},
      {"33 !", D, 8.68331761881188649551819440128e36},
  };
  ExpectEvaluations(std::begin(cases), std::end(cases));
}

TEST(EvaluatePostfix, FunctionsByCode) {
  const Case cases[] = {
      {"1 -3 ~", D, 3},
      {"2 0.5 ~", D, std::sin(0.5)},
      {"3 0.5 ~", D, std::cos(0.5)},
      {"4 0.5 ~", D, std::tan(0.5)},
      {"5 1 ~", D, std::atan(1.0)},
      {"7 80 ~", D, std::exp(80.0)},
      {"7 80.0001 ~", U, 0},
      {"8 -2.5 ~", D, -0.5},
      {"9 1 ~", D, 0},
      {"9 0 ~", U, 0},
      {"9 -1 ~", U, 0},
      {"10 -2.5 ~", D, -2},
      {"11 2.5 ~", D, 3},
      {"11 -2.5 ~", D, -3},
      {"11 3000000000.4 ~", D, 3000000000},  // exact beyond 32 bits
      {"12 0 ~", U, 0},
      {"14 0 ~", U, 0},
      {"13 0 ~", D, 1},
      {"15 2 ~", D, 15},  // an unknown code keeps the code and drops the argument
      {"100000000000000000000 2 ~", D, 1e20},
      {"-100000000000000000000 2 ~", D, -1e20},
      {"9 0 ~ 1 1 / +", U, 0},  // a later operation does not clear the flag
  };
  ExpectEvaluations(std::begin(cases), std::end(cases));
}

TEST(EvaluatePostfix, CotangentNearPiIsLargeButDefined) {
  const Outcome o = EvaluateText("12 3.14159265 ~");
  EXPECT_FALSE(o.Undefined);
  EXPECT_LT(o.Value, -1e8);
}

TEST(EvaluatePostfix, ClearsUndefinedOnEntryButNeverStepped) {
  bool undefined = true;
  bool stepped = true;
  EXPECT_EQ(EvaluatePostfix(ExprText("1 1 +"), undefined, stepped, 0.5), 2);
  EXPECT_FALSE(undefined);
  EXPECT_TRUE(stepped);
}

TEST(EvaluatePostfix, IntAndRoundReportWhereTheyStep) {
  struct StepCase {
    const char* Postfix;
    double Step;
    bool Stepped;
  };
  const StepCase cases[] = {
      {"10 (2.0000) ~", 0.5, true},  // INT of 2 and of 1.5 differ
      {"10 (2.7000) ~", 0.5, false},
      {"10 (-0.2000) ~", 0.5, false},  // INT of -0.2 and -0.7 are both 0
      {"11 (2.5000) ~", 0.5, true},    // ROUND of 2.5 is 3, of 2 is 2
      {"11 (2.4000) ~", 0.5, false},
      {"2 (2.0000) ~", 0.5, false},  // other functions never step
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(EvaluateText(c.Postfix, c.Step).Stepped, c.Stepped) << c.Postfix;
  }
}

std::string Numbers(int count) {
  std::string s;
  for (int k = 0; k < count; ++k) s += "1 ";
  return s;
}

TEST(EvaluatePostfix, HoldsThirtyNineValuesAndNoMore) {
  std::string sum39 = Numbers(39);
  for (int k = 0; k < 38; ++k) sum39 += "+ ";
  const Outcome held = EvaluateText(sum39);
  EXPECT_FALSE(held.Undefined);
  EXPECT_EQ(held.Value, 39);

  std::string sum40 = Numbers(40);
  for (int k = 0; k < 39; ++k) sum40 += "+ ";
  EXPECT_TRUE(EvaluateText(sum40).Undefined);
  EXPECT_TRUE(EvaluateText(Numbers(200)).Undefined);
}

TEST(EvaluatePostfix, OperatorsBelowTheStackMarkTheSample) {
  const Case cases[] = {
      {"+", D, 0},  // the two preset zeros
      {"+ +", U, 0},
      {"* * * * 5", U, 0},
      {"~ ~ ~", U, 0},
      {"! ! !", D, 1},
      {"1 + + + +", U, 0},
  };
  ExpectEvaluations(std::begin(cases), std::end(cases));
}

TEST(EvaluatePostfix, ResultsBeyondTheRangeOfNumbersHaveNoValue) {
  const Case cases[] = {
      {"10000000000000000000 10000000000000000000 *", D, 1e38},
      {"100000000000000000000 10000000000000000000 *", U, 0},
      {"7 80 ~ 7 80 ~ *", U, 0},
      {"10 39 ^", U, 0},
      {"40 !", U, 0},
      {"1000000000000000000000000000000000000000", U, 0},  // a literal of 1e39
      {"-1 0.000000000000000000000000000001 /", D, -1e30},
      {"-1 0.000000000000000000000000000000000000001 /", U, 0},
      {"1000000000000000000000000000000 -1 ^ 1000000000000000000 -1 ^ *", D, 0},  // tiny is 0
  };
  ExpectEvaluations(std::begin(cases), std::end(cases));
  // Whatever the text, the returned number stays finite.
  for (const Case& c : cases) EXPECT_TRUE(std::isfinite(EvaluateText(c.Postfix).Value)) << c.Postfix;
}

TEST(EvaluatePostfix, RandomScalesTheGeneratorsNextReal) {
  Platform first;
  double drawn[2];
  {
    ScopedPlatform bound(first);
    drawn[0] = EvaluateText("6 2 ~").Value;
    drawn[1] = EvaluateText("6 2 ~").Value;
  }
  Platform fresh;
  ScopedPlatform bound(fresh);
  for (double value : drawn) {
    const double r = RandomReal();
    EXPECT_EQ(value, 2 * r);
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 2);
  }
  EXPECT_NE(drawn[0], drawn[1]);
}

// RANDOM is a platform call like any other: without a bound platform it is a
// programming error, stopped loudly rather than answered with a made-up value.
TEST(EvaluatePostfixDeathTest, RandomWithoutAPlatformStopsTheProgram) {
  ASSERT_FALSE(HasPlatform());
  EXPECT_DEATH(EvaluateText("6 2 ~"), "platform call with no platform bound");
}

TEST(Power, DoesNothingOnceFailed) {
  bool failed = true;
  Power(2, 3, failed);
  EXPECT_TRUE(failed);
  failed = false;
  EXPECT_NEAR(Power(2, 3, failed), 8, Tolerance(8));
  EXPECT_FALSE(failed);
  EXPECT_NEAR(Power(-3, 3, failed), -27, Tolerance(27));
  Power(-1, 0.25, failed);
  EXPECT_TRUE(failed);
}

TEST(Factorial, MultipliesDownToOne) {
  struct FactorialCase {
    double X;
    double Expected;
  };
  const FactorialCase cases[] = {{3, 6}, {2.5, 3.75}, {1, 1}, {0.5, 1}, {0, 1}, {-4, 1}, {5, 120}};
  for (const FactorialCase& c : cases) EXPECT_EQ(Factorial(c.X), c.Expected) << c.X;
  // Huge arguments end as soon as the product leaves the range.
  EXPECT_GT(Factorial(1e30), RealMax);
  EXPECT_GT(Factorial(INFINITY), RealMax);
}

TEST(Distance, IsTheEuclideanDistance) {
  EXPECT_EQ(Distance(0, 0, 3, 4), 5);
  EXPECT_EQ(Distance(1, -2, -2, 2), 5);
  EXPECT_EQ(Distance(7, 7, 7, 7), 0);
}

}  // namespace
