#include "app/number_entry.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/layout.h"
#include "ui/editor.h"
#include "ui/status.h"

namespace {

// The range of the program's reals: larger magnitudes overflow, smaller ones
// (but 0) underflow; neither is a number the program can hold.
constexpr double LargestReal = 1.7e38;
constexpr double SmallestReal = 2.9e-39;
constexpr int MaxExponent = 63;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ReadNumber(std::string_view text, double& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size() || !IsDigit(text[i])) return false;
    int exponent = 0;
    while (i < text.size() && IsDigit(text[i])) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > MaxExponent) return false;  // also keeps the sum from growing
      ++i;
    }
  }
  if (i != text.size()) return false;
  // The text is now plain decimal syntax, which strtod reads the same in the C locale.
  const std::string number(text.substr(start));
  const double v = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(v) || std::fabs(v) > LargestReal) return false;
  if (v != 0 && std::fabs(v) < SmallestReal) return false;
  value = v == 0 ? 0.0 : v;  // no minus zero
  return true;
}

double EnterNumber(const UiLook& look, std::string_view prompt, double oldValue, bool& changed,
                   bool keepStatus) {
  const std::string text = EditLine(look, prompt, FormatTwoDecimals(oldValue));
  if (!keepStatus) ShowStatus(look, "", true);
  double result = oldValue;
  if (!text.empty()) {
    double read = 0;
    if (ReadNumber(text, read)) result = read;
  }
  changed = result != oldValue;
  return result;
}
