/*
 * Checks two steps an equation goes through before it becomes postfix: function names turn into
 * numeric codes such as " 2~", and the text is divided at its relation sign. The encoding tests go
 * through Encoded, which hands back the rewritten text for comparison, while the last test feeds
 * already encoded text to RelationOf and RightSide. The tests share no state, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "expr/expr.h"

namespace {

// Taken by value because EncodeFunctionNames rewrites its argument in place.
std::string Encoded(std::string equation) {
  EncodeFunctionNames(equation);
  return equation;
}

std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int k = 0; k < times; ++k) s += piece;
  return s;
}

TEST(EncodeFunctionNames, ReplacesEveryNameByItsCode) {
  struct Case {
    const char* Equation;
    const char* Expected;
  };
  // A code starts with a space and ends in "~", while PI becomes plain digits. ARCTAN must be
  // matched as a whole: replacing the TAN inside it would give "Y=ARC 4~(X)".
  const Case cases[] = {
      {"Y=ABS(X)", "Y= 1~(X)"},
      {"Y=SIN(X)", "Y= 2~(X)"},
      {"Y=COS(X)", "Y= 3~(X)"},
      {"Y=TAN(X)", "Y= 4~(X)"},
      {"Y=ARCTAN(X)", "Y= 5~(X)"},
      {"Y=RANDOM(X)", "Y= 6~(X)"},
      {"Y=EXP(X)", "Y= 7~(X)"},
      {"Y=FRAC(X)", "Y= 8~(X)"},
      {"Y=LN(X)", "Y= 9~(X)"},
      {"Y=INT(X)", "Y= 10~(X)"},
      {"Y=ROUND(X)", "Y= 11~(X)"},
      {"Y=COT(X)", "Y= 12~(X)"},
      {"Y=SEC(X)", "Y= 13~(X)"},
      {"Y=CSC(X)", "Y= 14~(X)"},
      {"Y=PI", "Y=3.14159265"},
      {"Y=-PI", "Y=-3.14159265"},
      {"R=2*PI*T", "R=2*3.14159265*T"},
      {"Y=SIN(X)+SIN(2*X)", "Y= 2~(X)+ 2~(2*X)"},
      {"Y=ARCTAN(X)+SIN(X)^2", "Y= 5~(X)+ 2~(X)^2"},
      {"Y=TAN(ARCTAN(X))", "Y= 4~( 5~(X))"},
      {"Y=X^2+3*X", "Y=X^2+3*X"},
      {"y=sin(x)", "y=sin(x)"},  // upper case only
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded(c.Equation), c.Expected) << c.Equation;
}

TEST(EncodeFunctionNames, CutsAtTheLimitAfterEveryInsertion) {
  struct Case {
    std::string Equation;
    std::string Expected;
  };
  const std::string ones(255 - 8, '1');
  // In the row of 84 PIs exactly 23 numbers survive, each with its "*": 2 + 23 * 11 = 255.
  const Case cases[] = {
      // LN, INT, COT, SEC and CSC grow by one, PI by eight.
      {"Y=LN(X)+" + ones, ("Y= 9~(X)+" + ones).substr(0, 255)},
      {"Y=INT(X)" + std::string(247, '1'), ("Y= 10~(X)" + std::string(247, '1')).substr(0, 255)},
      {"Y=PI+" + std::string(250, '2'), ("Y=3.14159265+" + std::string(250, '2')).substr(0, 255)},
      // Later names past the cut are gone with it.
      {"Y=" + Repeat("PI*", 84) + "X", ("Y=" + Repeat("3.14159265*", 84) + "X").substr(0, 255)},
  };
  for (const Case& c : cases) {
    // The input must already be full, so that growth by even one character forces a cut.
    ASSERT_EQ(c.Equation.size(), 255u);
    const std::string got = Encoded(c.Equation);
    EXPECT_EQ(got.size(), 255u);
    EXPECT_EQ(got, c.Expected);
  }
}

TEST(RelationOf, ReadsTheSignsBehindThePlottedVariable) {
  struct Case {
    const char* Encoded;
    Relation Expected;
    const char* Right;
  };
  // The relation comes from the sign right behind the variable, the right side from behind the
  // last sign, so "Y>X=1" is Greater with "1".
  const Case cases[] = {
      {"Y=X", Relation::Equal, "X"},
      {"Y>=X", Relation::GreaterEqual, "X"},
      {"Y>X", Relation::Greater, "X"},
      {"Y<=X", Relation::LessEqual, "X"},
      {"Y<X", Relation::Less, "X"},
      {"R>=2+ 3~(T)", Relation::GreaterEqual, "2+ 3~(T)"},
      {"Y=X<2", Relation::Equal, "2"},  // a relation sign inside the right side cuts its front
      {"Y>X=1", Relation::Greater, "1"},
      // Without a relation sign the equation counts as an equality.
      {"YX+1", Relation::Equal, "YX+1"},
      {"Y", Relation::Equal, "Y"},
      {"", Relation::Equal, ""},
      {"Y>", Relation::Greater, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RelationOf(c.Encoded), c.Expected) << c.Encoded;
    EXPECT_EQ(RightSide(c.Encoded), c.Right) << c.Encoded;
  }
}

}  // namespace
