// The expression engine: encoding of an equation, conversion of its right side
// to postfix text, and evaluation of that text for one sample.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The longest text: an equation and every text made from it are cut to this.
constexpr size_t MaxTextLength = 255;

// A text of at most MaxTextLength characters in fixed storage, so that the per-sample
// copy of the postfix text costs no heap allocation.
struct ExprText {
  char Chars[MaxTextLength + 1] = {};
  int Length = 0;

  ExprText() = default;
  explicit ExprText(std::string_view s);
  std::string_view View() const { return {Chars, static_cast<size_t>(Length)}; }
};

// The relation between the plotted variable and the right side.
enum class Relation : uint8_t { Equal = 1, GreaterEqual, Greater, LessEqual, Less };

// What an equation plots, named by its first character: Y, X, R or Z.
enum class EquationKind : uint8_t { None, YOfX, XOfY, Polar, Surface };

// The kind of an equation from its first character; None for any other.
EquationKind KindOf(std::string_view equation);
// Replaces every function name by " n~" and PI by 3.14159265, in place; cuts at 255.
void EncodeFunctionNames(std::string& equation);
// The relation of an encoded equation.
Relation RelationOf(std::string_view encoded);
// The text behind the relation.
std::string RightSide(std::string_view encoded);
// Converts the right side once per plot to postfix text.
std::string ToPostfix(std::string_view rightSide);

// Replaces every occurrence of the variable name by the value with four
// decimals; cuts at 255 after every insertion.
void SubstituteVariable(std::string_view name, ExprText& text, double value);
// Evaluates postfix text. Undefined is cleared on entry and set for a sample
// without value; stepped is only ever set, when an INT or ROUND gives another
// whole number than it would have at the previous sample (step: how far the
// plotted variable advanced since then). The plotter decides what a step means.
double EvaluatePostfix(const ExprText& text, bool& undefined, bool& stepped, double step);
double Power(double base, double exponent, bool& failed);
double Factorial(double x);
double Distance(double x1, double y1, double x2, double y2);

// --- Pieces of the conversion, exposed for the plotters' tests and the fuzzer ---
// Precedence class of a token: 5 "^", 4 "~" "!", 3 "*" "/", 2 "+" "-",
// 1 operand (digits, ".", X, Y, T), 0 anything else. A longer token takes the
// class of its second character.
int TokenClass(std::string_view token);
// True when the characters from j on that an operand would take (digits, ".",
// X, Y, T) are followed by "^": a sign before such an operand negates the power.
bool PowerFollows(std::string_view text, size_t j);
// The token of the right side that starts at i; advances i past it.
std::string_view NextToken(std::string_view text, size_t& i);

// The largest magnitude the program's numbers hold; results beyond it have no value.
constexpr double RealMax = 1.7e38;
// Writes value with exactly four decimals, rounded half away from zero, into
// out (at least ValueTextCapacity bytes); returns the length. Values beyond
// RealMax (and NaN) are written as a number beyond it, which reads back as undefined.
constexpr int ValueTextCapacity = 48;
int FormatFourDecimals(double value, char* out);
