// Evaluation of postfix text for one sample, on a fixed stack.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "expr/expr.h"
#include "core/input.h"
#include "core/number_text.h"

namespace {

constexpr int StackTop = 40;

constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Slots 0 and 1 start as 0, so an operator that meets a single value takes the
// preset 0 as its left operand.
struct EvaluationStack {
  double Slots[StackTop + 1];
  int Pointer = 1;

  EvaluationStack() { Slots[0] = Slots[1] = 0; }
};

struct Evaluation {
  EvaluationStack Stack;
  bool& Undefined;
  bool& Stepped;
  double Step;

  // Stores a value, marking the sample when the value has left the range.
  void Store(int slot, double v) {
    if (!(std::fabs(v) <= RealMax)) {
      Undefined = true;
      v = std::isnan(v) ? 0 : std::copysign(RealMax, v);
    }
    Stack.Slots[slot] = v;
  }
  void Push(double v) {
    if (Stack.Pointer == StackTop) {  // no slot left
      Undefined = true;
      return;
    }
    Store(++Stack.Pointer, v);
  }
  void Apply(char op);
  double Function(double code, double x);
};

int ClampToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

void Evaluation::Apply(char op) {
  int& p = Stack.Pointer;
  double* s = Stack.Slots;
  if (op == '!') {
    if (s[p] < 0) {
      Undefined = true;
    } else {
      Store(p, Factorial(s[p]));
    }
    return;
  }
  if (p == 0) {  // the left operand would lie below the stack
    Undefined = true;
    return;
  }
  const double a = s[p - 1];
  const double b = s[p];
  --p;
  switch (op) {
    case '+':
      Store(p, a + b);
      break;
    case '-':
      Store(p, a - b);
      break;
    case '*':
      Store(p, a * b);
      break;
    case '/':
      // Only a positive dividend can be too large for its divisor.
      if (b == 0 || std::fabs(b) < a * 0.00001) {
        Undefined = true;
      } else {
        Store(p, a / b);
      }
      break;
    case '^': {
      bool failed = false;
      const double r = Power(a, b, failed);
      if (failed) {
        Undefined = true;  // the slot keeps the base
      } else {
        Store(p, r);
      }
      break;
    }
    case '~':
      Store(p, Function(a, b));
      break;
  }
}

// The function of the code applied to x; where it has no value the code stays.
double Evaluation::Function(double code, double x) {
  auto undefinedIf = [&](bool noValue, double value) {
    if (noValue) {
      Undefined = true;
      return code;
    }
    return value;
  };
  switch (ClampToInt32(code)) {
    case 1:
      return std::fabs(x);
    case 2:
      return std::sin(x);
    case 3:
      return std::cos(x);
    case 4:
      return undefinedIf(std::cos(x) == 0, std::sin(x) / std::cos(x));
    case 5:
      return std::atan(x);
    case 6:
      // Drawn from the bound platform's generator, like every platform call.
      return RandomReal() * x;
    case 7:
      return undefinedIf(x > 80, std::exp(x));
    case 8:
      return x - std::trunc(x);
    case 9:
      return undefinedIf(!(x > 0), std::log(x));
    case 10:
      if (std::trunc(x) != std::trunc(x - Step)) Stepped = true;
      return std::trunc(x);
    case 11:
      // Rounding in reals keeps ROUND exact whatever the magnitude.
      if (std::round(x) != std::round(x - Step)) Stepped = true;
      return std::round(x);
    case 12:
      return undefinedIf(std::sin(x) == 0, std::cos(x) / std::sin(x));
    case 13:
      return undefinedIf(std::cos(x) == 0, 1 / std::cos(x));
    case 14:
      return undefinedIf(std::sin(x) == 0, 1 / std::sin(x));
    default:
      return code;
  }
}

// The digits of a number token as read in one pass.
struct NumberScan {
  uint64_t Mantissa = 0;
  int Digits = 0;
  int Points = 0;
  int Decimals = 0;

  void Take(char c) {
    if (c == '.') {
      ++Points;
      return;
    }
    if (Digits < 19) Mantissa = Mantissa * 10 + static_cast<uint64_t>(c - '0');
    ++Digits;
    if (Points == 1) ++Decimals;
  }
  // digits: the token without its sign.
  double Value(std::string_view digits) const {
    if (Digits == 0) return 0;  // a point without digits
    if (Digits <= 15) {
      // Both operands are exact, so the one division rounds correctly.
      const auto m = static_cast<double>(Mantissa);
      return Decimals == 0 ? m : m / PowersOfTen[Decimals];
    }
    return ReadDecimal(digits);
  }
};

}  // namespace

double EvaluatePostfix(const ExprText& text, bool& undefined, bool& stepped, double step) {
  undefined = false;
  Evaluation e{EvaluationStack{}, undefined, stepped, step};
  const std::string_view t = text.View();
  const size_t n = t.size();
  for (size_t i = 0; i < n;) {
    const char c = t[i++];
    const bool sign = c == '+' || c == '-';
    if (!sign && !IsDigit(c) && c != '.') {
      // A single character: an operator, or skipped (blanks, brackets, letters).
      switch (c) {
        case '!':
        case '*':
        case '/':
        case '^':
        case '~':
          e.Apply(c);
          break;
        default:
          break;
      }
      continue;
    }
    // A number token: an optional sign, then every digit and point.
    const size_t first = sign ? i : i - 1;
    NumberScan scan;
    if (!sign) scan.Take(c);
    while (i < n && (IsDigit(t[i]) || t[i] == '.')) scan.Take(t[i++]);
    if (sign && i == first) {
      e.Apply(c);  // a sign alone is the operator
    } else if (scan.Points <= 1) {
      const double v = scan.Value(t.substr(first, i - first));
      e.Push(c == '-' ? -v : v);
    }  // two points make no number: skipped
  }
  return e.Stack.Slots[e.Stack.Pointer];
}
