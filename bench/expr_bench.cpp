// Substitution and evaluation per sample, the work a plotter does for every
// pixel column. Goal: at least 3 million samples a second for the short equation.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "expr/expr.h"

namespace {

// RANDOM's code as the encoder writes it: the one function that draws on the
// platform, which a benchmark has none of.
constexpr std::string_view RandomCode = " 6~";

ExprText PostfixOf(std::string equation) {
  EncodeFunctionNames(equation);
  return ExprText(ToPostfix(RightSide(equation)));
}

void RunSamples(benchmark::State& state, const std::string& equation) {
  std::string encoded = equation;
  EncodeFunctionNames(encoded);
  if (encoded.find(RandomCode) != std::string::npos) {
    state.SkipWithError("the equation calls RANDOM, which needs a platform");
    return;
  }
  const ExprText postfix = PostfixOf(equation);
  double x = -10;
  for (auto _ : state) {
    ExprText sample = postfix;
    SubstituteVariable("X", sample, x);
    bool undefined = false;
    bool stepped = false;
    benchmark::DoNotOptimize(EvaluatePostfix(sample, undefined, stepped, 0.03));
    benchmark::DoNotOptimize(undefined);
    x = x < 10 ? x + 0.03 : -10;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(equation.size()) + " characters, postfix " +
                 std::to_string(postfix.Length));
}

void ShortEquation(benchmark::State& state) { RunSamples(state, "Y=SIN(X)*COS(2*X)+X^2/3"); }

// A typed equation of 255 characters mixing every kind of token but RANDOM,
// made of whole pieces joined by operators: no name is cut short, every
// function code is a number of its own (two pieces side by side would make
// the code a value computed at each sample), and the encoding (which LN makes
// a character longer) still fits the 255 characters of a text.
std::string LongEquation() {
  std::string e = "Y=X";
  const std::string_view pieces[] = {"+SIN(X)*COS(2*X)", "+X^2/3",       "-ABS(X-1.5)",  "+EXP(-X/4)",
                                     "*ARCTAN(X)",       "+ROUND(X*2)/7", "-(X+1)*(X-2)", "+LN(X*X+1)"};
  for (int k = 0; e.size() + pieces[k % 8].size() <= 240; ++k) e += pieces[k % 8];
  while (e.size() + 2 <= 255) e += "+X";
  if (e.size() < 255) e += "1";
  return e;
}

void LongEquationSamples(benchmark::State& state) { RunSamples(state, LongEquation()); }

}  // namespace

BENCHMARK(ShortEquation);
BENCHMARK(LongEquationSamples);
