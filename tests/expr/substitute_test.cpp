/*
 * Checks how a double becomes text with four decimals and how that text replaces a variable inside
 * an expression. SubstituteVariable edits an ExprText in place, so the tests compare the resulting
 * characters first and evaluate them afterwards. That order shows that the arithmetic sees the
 * rounded text, not the original double. The last two tests pin the 255-character bound, both when
 * substitution lengthens a text and when a text is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/expr.h"
#include "support/expr_test_util.h"

namespace {

// The returned length bounds the string, so the buffer needs no terminating NUL.
std::string Formatted(double value) {
  char out[ValueTextCapacity];
  return std::string(out, static_cast<size_t>(FormatFourDecimals(value, out)));
}

TEST(FormatFourDecimals, WritesFourDecimalsRoundedHalfAwayFromZero) {
  const std::string beyond = "1" + std::string(39, '0') + ".0000";
  struct Case {
    double Value;
    std::string Text;
  };
  const Case cases[] = {
      {1.5, "1.5000"},
      {-0.25, "-0.2500"},
      {2000000, "2000000.0000"},
      {0, "0.0000"},
      {1.23456, "1.2346"},
      {0.03125, "0.0313"},  // an exact half goes away from zero
      {-0.03125, "-0.0313"},
      {2.99996, "3.0000"},
      {-7.00004, "-7.0000"},
      {1e20, "100000000000000000000.0000"},
      {1e38, "99999999999999997748809823456034029568.0000"},
      {1e300, beyond},  // beyond the range of numbers: reads back as undefined
      {-INFINITY, "-" + beyond},
      {NAN, beyond},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Formatted(c.Value), c.Text) << c.Value;
    // The longest case is minus infinity: a sign, 40 digits and ".0000" make 46 characters.
    EXPECT_LE(c.Text.size(), static_cast<size_t>(ValueTextCapacity));
  }
}

TEST(SubstituteVariable, WritesTheValueInBracketsForEveryOccurrence) {
  struct Case {
    const char* Text;
    const char* Name;
    double Value;
    const char* Substituted;
    double Result;
  };
  const Case cases[] = {
      {"X 2 *", "X", 1.23456, "(1.2346) 2 *", 2.4692},
      {"2 X -", "X", -1.5, "2 (-1.5000) -", 3.5},
      {"X X *", "X", 3, "(3.0000) (3.0000) *", 9},
      {"0 T - 2 ^", "T", 0.5, "0 (0.5000) - 2 ^", 0.25},
      {"Y 2 *", "X", 7, "Y 2 *", 0},  // no occurrence: unchanged
      {"10", "0", 5, "1(5.0000)", 5},  // a name inside the value text does not loop
  };
  for (const Case& c : cases) {
    ExprText text(c.Text);
    SubstituteVariable(c.Name, text, c.Value);
    EXPECT_EQ(text.View(), c.Substituted);
    // 1.23456 goes in as 1.2346, so doubling it gives 2.4692 and not 2.46912.
    EXPECT_NEAR(EvaluateText(text.View()).Value, c.Result, Tolerance(c.Result)) << c.Text;
  }
}

TEST(SubstituteVariable, SurfacesTakeXThenY) {
  ExprText text("X Y * X -");
  SubstituteVariable("X", text, 2);
  SubstituteVariable("Y", text, -3);
  EXPECT_EQ(text.View(), "(2.0000) (-3.0000) * (2.0000) -");
  EXPECT_EQ(EvaluateText(text.View()).Value, -8);
}

TEST(SubstituteVariable, CutsAt255Characters) {
  // 245 digits, a blank and the nine characters of "(12.5000)" make exactly 255, so the cut falls
  // right after the first closing bracket.
  const std::string front(245, '1');
  ExprText text(front + " X + X");
  SubstituteVariable("X", text, 12.5);
  EXPECT_EQ(text.Length, 255);
  EXPECT_EQ(text.View(), (front + " (12.5000) + (12.5000)").substr(0, 255));
}

TEST(ExprText, HoldsAtMost255Characters) {
  const std::string longer(300, '7');
  EXPECT_EQ(ExprText(longer).View(), longer.substr(0, 255));
  EXPECT_EQ(ExprText("X 1 +").View(), "X 1 +");
}

}  // namespace
