// The batch's check of an equation: everything the program reads as written
// is taken, and what it accepts it reads as meant (the program's own encoder,
// conversion and evaluator give the value worked out by hand); anything it
// would read otherwise is refused with a message that points at the place.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/startup.h"
#include "expr/expr.h"
#include "support/expr_test_util.h"
#include "launch/equation_check.h"

namespace {

// The value the program computes for the equation's right side with the plotted
// variable's partner(s) at v.
double ProgramValue(const std::string& equation, double v) {
  const Outcome o = EvaluateEquation(equation, {v, v, v});
  EXPECT_FALSE(o.Undefined) << equation;
  return o.Value;
}

TEST(EquationCheck, WhatTheProgramReadsAsWrittenIsTakenAndMeansWhatItSays) {
  struct Case {
    const char* Equation;
    double At;        // the value of the variable
    double Expected;  // worked out by hand, with the program's precedence
  };
  const double pi = 3.14159265;
  const Case cases[] = {
      {"Y=X", 2, 2},
      {"Y=-X", 2, -2},                      // a front minus
      {"Y=-X^2+1", 2, -3},                  // negates the power
      {"Y=--X", 2, 2},
      {"Y=+X", 2, 2},
      {"Y=3*-X^2", 2, -12},                 // a sign inside negates the power too
      {"Y=2*-(X+1)", 2, -6},
      {"Y=2*-SIN(X)", 0.5, -2 * std::sin(0.5)},
      {"Y=X^-2", 2, 0.25},
      {"Y=2^3^2", 0, 64},                   // powers are taken from the left
      {"Y=X!", 3, 6},                       // postfix factorial
      {"Y=X!/2", 3, 3},
      {"Y=-3!", 0, -6},
      {"Y=(X+1)!", 2, 6},
      {"Y=2^3!", 0, 40320},                 // the factorial of the power
      {"Y=PI", 0, pi},
      {"Y=-PI", 0, -pi},
      {"Y=2*PI*X", 0.5, pi},
      {"Y=SIN(COS(X))", 0.5, std::sin(std::cos(0.5))},  // nested functions
      {"Y=SINCOSX", 0.5, std::sin(std::cos(0.5))},
      {"Y=ABS(INT(X-3))", 0.5, 2},
      {"Y=ARCTAN(X)+TAN(X)", 0.5, std::atan(0.5) + std::tan(0.5)},
      {"Y=SIN(X)^2", 0.5, std::sin(0.25)},  // a function binds more weakly than ^
      {"Y=X^SIN(X)", 2, std::pow(2, std::sin(2))},
      {"Y=EXP(-X)", 1, std::exp(-1)},
      {"Y=LN(X)*ROUND(2.5)", 2, std::log(2) * 3},
      {"Y=FRAC(X)+COT(X)+SEC(X)+CSC(X)", 0.5, 0.5 + 1 / std::tan(0.5) + 1 / std::cos(0.5) + 1 / std::sin(0.5)},
      {"Y=.5*X+5.", 2, 6},
      {"Y>=X^2-4", 3, 5},
      {"Y<X", 1, 1},
      {"X=Y^2/4", 2, 1},
      {"R=2+COS(3*T)", 0, 3},
      {"R=COST", 0, 1},
      {"Z=SIN(X)*COS(Y)", 0.5, std::sin(0.5) * std::cos(0.5)},
      {"Z=X*Y", 2, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EquationFault(c.Equation), "") << c.Equation;
    EXPECT_NEAR(ProgramValue(c.Equation, c.At), c.Expected, 1e-6 * (1 + std::fabs(c.Expected))) << c.Equation;
  }
}

TEST(EquationCheck, WhatTheProgramWouldReadOtherwiseIsRefusedWithItsPlace) {
  struct Case {
    const char* Equation;
    const char* Says;
  };
  const Case cases[] = {
      {"Y=SIM(X)", "SIM is not a function (ABS, SIN, COS, TAN, ARCTAN, RANDOM, EXP, FRAC, LN, INT, ROUND, COT, SEC, CSC)"},
      {"Y=SINE(X)", "SINE is not a function"},
      {"Y=2X", "2 and X at character 3 stand side by side with nothing between: write 2*X"},
      {"Y=X2", "write X*2"},
      {"Y=2PI", "write 2*PI"},
      {"Y=PIX", "write PI*X"},
      {"Y=2(X+1)", "write 2*("},
      {"Y=(X)(X)", "write )*("},
      {"Y=XSIN(X)", "write X*SIN"},
      {"Y=X!2", "write !*2"},
      {"Y=SIN(X", "\"(\" at character 6 is never closed"},
      {"Y=X)", "\")\" at character 4 has no \"(\" before it"},
      {"Y=()", "\"()\" at character 3 is empty"},
      {"Y=", "nothing follows the relation"},
      {"Y=X*", "\"*\" at character 4 has nothing after it"},
      {"Y=*X", "\"*\" at character 3 has nothing before it"},
      {"Y=X+(*2)", "\"*\" at character 6 has nothing before it"},
      {"Y=X**2", "a power is written ^"},
      {"Y=X*+2", "has nothing after it"},
      {"Y=!X", "\"!\" at character 3 has nothing before it"},
      {"Y=SIN", "SIN at character 3 needs its argument, e.g. SIN(X)"},
      {"Y=SIN*X", "SIN at character 3 needs its argument"},
      {"Y=1.2.3", "1.2.3 at character 3 is not a number"},
      {"Y=.", ". at character 3 is not a number"},
      {"Y=X$2", "\"$\" at character 4 cannot stand in an equation"},
      {"Y=X~2", "\"~\" at character 4 cannot stand"},
      {"Y=X<2", "a second relation \"<\" at character 4"},
      {"Y==X", "a second relation \"=\" at character 3"},
      {"Y=T", "T at character 3 is not a variable of a Y= equation, which plots against X"},
      {"X=X", "plots against Y"},
      {"R=X", "plots against T"},
      {"Z=T", "plots against X and Y"},
      {"Y=COSINT(X)", "run together and read as others"},
      {"Y=EXPI", "EXPI is not a function"},
      {"Y=1E5*X", "E at character 4 is no exponent here"},
  };
  for (const Case& c : cases) {
    const std::string fault = EquationFault(c.Equation);
    EXPECT_NE(fault.find(c.Says), std::string::npos) << c.Equation << ": " << fault;
  }
}

// Every text that stands between open and close in text, after open.
void Quoted(const std::string& text, const std::string& open, char close, std::vector<std::string>& out) {
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    const size_t end = text.find(close, at);
    if (end == std::string::npos) return;
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
}

// The equations the README and the manual show working are taken as written:
// every one a command line gives to --plot, and the README's examples of
// equations to type.
TEST(EquationCheck, TheDocumentedEquationsAreTaken) {
  const std::filesystem::path source(KURVEX_SOURCE_DIR);
  std::vector<std::string> equations;
  for (const char* doc : {"README.md", "data/kurvex.1"}) {
    std::ifstream in(source / doc);
    ASSERT_TRUE(in) << doc;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) text.erase(at, 1);
    Quoted(text, "--plot '", '\'', equations);
    Quoted(text, "--plot='", '\'', equations);
    const size_t examples = text.find("An equation begins with the plotted variable");
    if (examples == std::string::npos) continue;
    const std::string lines = text.substr(examples, text.find("Functions:", examples) - examples);
    Quoted(lines, "`", '`', equations);
  }
  EXPECT_GT(equations.size(), 15u) << "the documents' equations were not found";
  for (const std::string& e : equations) EXPECT_EQ(EquationFault(UpperCase(e)), "") << e;
}

}  // namespace
