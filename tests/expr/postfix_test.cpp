/*
 * Checks how an encoded right side becomes postfix text with its tokens separated by single
 * spaces. Most tests compare the whole output of ToPostfix, and the deep nesting test carries it
 * on through substitution and evaluation, where only a finite result counts. The token class, the
 * look-ahead for a power and the splitting into tokens are also tested on their own, because they
 * decide how signs and operators bind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/expr.h"
#include "support/expr_test_util.h"

namespace {

struct Case {
  // Already encoded: a function appears as its code, for example " 2~(X)".
  std::string Right;
  std::string Postfix;
};

void ExpectConversions(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(ToPostfix(c.Right), c.Postfix) << "right side: " << c.Right;
}

TEST(ToPostfix, ConvertsByPrecedenceClasses) {
  // Operators of a higher class are written first. "^" is class 5 and "!" class 4, so "2^3!" gives
  // "2 3 ^ !", the factorial of 8. A leading minus gets a 0 as its left operand, which makes
  // "-X+1" into (0 - X) + 1.
  ExpectConversions({
      {"X^2+3*X", "X 2 ^ 3 X * +"},
      {"2^3^2", "2 3 ^ 2 ^"},  // "^" is left-associative too
      {"(X+1)*(X-1)", "X 1 + X 1 - *"},
      {"-X+1", "0 X - 1 +"},
      {"X*-2", "X -2 *"},
      {"2* 2~(X)", "2 2 X ~ *"},
      {" 2~(X)^2", "2 X 2 ^ ~"},  // a function binds more weakly than "^"
      {" 7~(-X)", "7 0 X - ~"},
      {"X!/2", "X ! 2 /"},
      {"2^3!", "2 3 ^ !"},
      {"(X+1", "X 1 + ("},  // an unclosed bracket reaches the output
      {"", ""},
      {"X", "X"},
      {"3.5", "3.5"},
      {".5", ".5"},
      {"X-2", "X 2 -"},
      {"X--2", "X -2 -"},
      {"-2^2", "0 2 2 ^ -"},
      {"2^-2", "2 -2 ^"},
      {"2*-X", "2 0 X - *"},
      {"X*Y", "X Y *"},
      {"2X", "2X"},
      {"  X+1", "X 1 +"},
      {"A+X", "X +"},  // letters other than the variables vanish
      {"X/-T", "X 0 T - /"},
  });
}

TEST(ToPostfix, NegatesWhatFollowsASignItCannotTakeIntoAnOperand) {
  // The inserted 0 and its minus must form one operand of the operator before them. "2*-(X+1)"
  // means 2 * (0 - (X + 1)); with ordinary precedence it would become 2 * 0 - (X + 1).
  ExpectConversions({
      {"3*(-2^2)", "3 0 2 2 ^ - *"},
      {"2*-(X+1)", "2 0 X 1 + - *"},
      {"2*- 2~(X)", "2 0 2 X ~ - *"},
      {"X--2^2", "X 0 2 2 ^ - -"},
      {"2*-X^2", "2 0 X 2 ^ - *"},
      {"X^-2^2", "X 0 2 2 ^ - ^"},
      {"2*--X", "2 0 0 X - - *"},
      {"2*-3!", "2 0 3 ! - *"},
      {"2*-X!/2", "2 0 X ! - * 2 /"},
  });
}

TEST(ToPostfix, TakesAFunctionAsAWholeExponent) {
  // Behind "^" the function has to be finished before the power is written, although "~" has the
  // lower class.
  ExpectConversions({
      {"X^ 2~(X)", "X 2 X ~ ^"},
      {"X^ 2~(X)*3", "X 2 X ~ ^ 3 *"},
      {" 2~ 3~(X)", "2 3 X ~ ~"},
  });
}

TEST(ToPostfix, DropsAClosingBracketWithoutAnOpeningOne) {
  // A dropped bracket groups nothing, so "X+1)*2" is read as X + 1 * 2.
  ExpectConversions({
      {"X+1)*2", "X 1 2 * +"},
      {")X", "X"},
      {"(X))", "X"},
  });
}

TEST(ToPostfix, CutsTheOutputAt255Characters) {
  std::string right = "X";
  std::string expected = "X";
  for (int k = 0; k < 127; ++k) {
    right += "+X";
    expected += " X +";
  }
  // 1 + 127 * 2 characters fill the input, while the complete postfix would take 1 + 127 * 4 =
  // 509. The cut falls after an X whose "+" is lost.
  ASSERT_EQ(right.size(), 255u);
  EXPECT_EQ(ToPostfix(right), expected.substr(0, 255));
}

TEST(ToPostfix, StaysCorrectUpToFortyPendingEntries) {
  // 39 brackets and the "+" fill the operator stack exactly.
  const std::string right = std::string(39, '(') + "X+1" + std::string(39, ')');
  EXPECT_EQ(ToPostfix(right), "X 1 +");
}

TEST(ToPostfix, DeeperNestingStaysEvaluable) {
  for (int depth : {41, 60, 120}) {
    // Even at depth 120 the input has only 245 characters, so it is the nesting that is tested and
    // not the length limit.
    const std::string right = std::string(depth, '(') + "X*2-1" + std::string(depth, ')');
    ExprText text(ToPostfix(right));
    EXPECT_LE(text.Length, 255);
    SubstituteVariable("X", text, 3);
    const Outcome o = EvaluateText(text.View());
    EXPECT_TRUE(std::isfinite(o.Value)) << depth;
  }
}

TEST(TokenClass, IsThePrecedenceOfTheTokensCharacter) {
  struct ClassCase {
    const char* Token;
    int Class;
  };
  // A lone "-" is an operator, but a minus joined to a number or variable makes an operand of
  // class 1.
  const ClassCase cases[] = {
      {"^", 5}, {"~", 4}, {"!", 4}, {"*", 3}, {"/", 3}, {"+", 2}, {"-", 2}, {"X", 1},
      {"Y", 1}, {"T", 1}, {"7", 1}, {".", 1}, {"(", 0}, {")", 0}, {" ", 0}, {"A", 0},
      {"-2", 1}, {"-X", 1}, {"2X", 1}, {"", 0},
  };
  for (const ClassCase& c : cases) EXPECT_EQ(TokenClass(c.Token), c.Class) << c.Token;
}

TEST(PowerFollows, LooksPastTheOperandForAPower) {
  struct PowerCase {
    const char* Text;
    size_t From;
    bool Follows;
  };
  // From points at the operand, behind any sign. Only the operator directly after that operand
  // counts: "2*3^2" from 0 meets "*" first.
  const PowerCase cases[] = {
      {"2^2", 0, true},   {"2.5^2", 0, true}, {"-2^2", 1, true}, {"2", 0, false},
      {"2*3^2", 0, false}, {"", 0, false},    {"X^2", 0, true},  {"(2)^2", 0, false},
  };
  for (const PowerCase& c : cases) EXPECT_EQ(PowerFollows(c.Text, c.From), c.Follows) << c.Text;
}

TEST(NextToken, SplitsOperandsSignsAndOperators) {
  struct TokenCase {
    const char* Text;
    std::vector<std::string> Tokens;
  };
  // A minus joins the operand after it at the start, behind an operator or behind "(", but not
  // behind an operand, as in "X-2". It also stays apart when a power follows, so "-3^2" negates
  // the 9.
  const TokenCase cases[] = {
      {"X*-2+ 2~(-T)", {"X", "*", "-2", "+", " ", "2", "~", "(", "-T", ")"}},
      {"2*-3^2", {"2", "*", "-", "3", "^", "2"}},
      {"-X", {"-X"}},
      {"X-2", {"X", "-", "2"}},
      {"2XT.5+T2", {"2XT.5", "+", "T", "2"}},
      {"(-(", {"(", "-", "("}},
  };
  for (const TokenCase& c : cases) {
    std::vector<std::string> got;
    const std::string_view text = c.Text;
    // The loop has no step of its own: NextToken moves i past the token it returns.
    for (size_t i = 0; i < text.size();) got.emplace_back(NextToken(text, i));
    EXPECT_EQ(got, c.Tokens) << c.Text;
  }
}

}  // namespace
