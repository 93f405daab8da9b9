// Helpers of the expression engine tests: evaluate postfix text or a whole equation.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "expr/expr.h"

struct Outcome {
  double Value = 0;
  bool Undefined = false;
  bool Stepped = false;
};

inline Outcome EvaluateText(std::string_view postfix, double step = 0) {
  Outcome o;
  o.Value = EvaluatePostfix(ExprText(postfix), o.Undefined, o.Stepped, step);
  return o;
}

// The road of one sample: encode, right side, postfix, substitute, evaluate.
struct Sample {
  double X = 0;
  double Y = 0;
  double T = 0;
};

inline Outcome EvaluateEquation(std::string equation, Sample s) {
  EncodeFunctionNames(equation);
  ExprText text(ToPostfix(RightSide(equation)));
  SubstituteVariable("X", text, s.X);
  SubstituteVariable("Y", text, s.Y);
  SubstituteVariable("T", text, s.T);
  Outcome o;
  o.Value = EvaluatePostfix(text, o.Undefined, o.Stepped, 0);
  return o;
}

// Expected values are compared to about ten significant digits.
inline double Tolerance(double expected) { return 1e-9 * (1 + std::fabs(expected)); }
