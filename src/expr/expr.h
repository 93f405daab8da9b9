// The expression engine: encoding of an equation, conversion of its right side
// to postfix text, and evaluation of that text for one sample.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A text of at most 255 characters in fixed storage, so that the per-sample
// copy of the postfix text costs no heap allocation.
struct ExprText {
  char Chars[256] = {};
  int Length = 0;

  ExprText() = default;
  explicit ExprText(std::string_view s);
  std::string_view View() const { return {Chars, static_cast<size_t>(Length)}; }
};

// Relation codes.
constexpr uint8_t RelEqual = 1;
constexpr uint8_t RelGreaterEqual = 2;
constexpr uint8_t RelGreater = 3;
constexpr uint8_t RelLessEqual = 4;
constexpr uint8_t RelLess = 5;

// Replaces every function name by " n~" and PI by 3.14159265, in place; cuts at 255.
void EncodeFunctionNames(std::string& equation);
// Relation code of an encoded equation (1 to 5).
uint8_t RelationOf(std::string_view encoded);
// The text behind the relation.
std::string RightSide(std::string_view encoded);
// Converts the right side once per plot to postfix text.
std::string ToPostfix(std::string_view rightSide);

// Replaces every occurrence of the variable name by the value with four
// decimals; cuts at 255 after every insertion.
void SubstituteVariable(std::string_view name, ExprText& text, double value);
// Evaluates postfix text. Undefined is cleared on entry and set for a sample
// without value; PenUp is only ever set (INT/ROUND jumps in smart style).
// step: how far the plotted variable advanced since the previous sample.
double EvaluatePostfix(const ExprText& text, bool& undefined, uint8_t graphStyle, bool& penUp,
                       double step);
double Power(double base, double exponent, bool& failed);
double Factorial(double x);
double Distance(double x1, double y1, double x2, double y2);
