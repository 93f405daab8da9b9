#include "core/number_text.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The point the C library writes and reads in the locale in force; "." unless
// the program was given another locale.
char LocalePoint() {
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && point[0] != '\0' && point[1] == '\0' ? point[0] : '.';
}

void Translate(char* text, char from, char to) {
  if (from == to) return;
  for (char* c = text; *c != '\0'; ++c) {
    if (*c == from) *c = to;
  }
}

// Reads a NUL-terminated text written with '.'.
double ReadC(char* text) {
  const char point = LocalePoint();
  Translate(text, '.', point);
  errno = 0;
  const double v = std::strtod(text, nullptr);
  Translate(text, point, '.');
  return errno == ERANGE && std::fabs(v) > 1 ? 0.0 : v;
}

// Moves the last digit of [-]d.ddde+XX one unit up or down; false when the
// first digit would carry or borrow (such a neighbour has fewer digits).
bool NudgeLastDigit(char* text, int direction) {
  char* first = text + (text[0] == '-' ? 1 : 0);
  for (char* c = std::strchr(text, 'e') - 1; c >= first; --c) {
    if (*c == '.') continue;
    const char limit = direction > 0 ? '9' : (c == first ? '1' : '0');
    if (*c != limit) {
      *c = static_cast<char>(*c + direction);
      return true;
    }
    *c = direction > 0 ? '0' : '9';
  }
  return false;
}

bool ReadsBack(const char* text, double value) {
  char copy[48];
  std::snprintf(copy, sizeof copy, "%s", text);
  return ReadC(copy) == value;
}

}  // namespace

std::string ShortestText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char sci[48] = {};
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(sci, sizeof sci, "%.*e", p - 1, value);  // correctly rounded
    Translate(sci, LocalePoint(), '.');
    if (ReadsBack(sci, value)) break;
    // Beside a power of two the next double below is nearer than the one
    // above, so the nearest p digits can miss where a neighbour reads back.
    char up[48], down[48];
    std::memcpy(up, sci, sizeof up);
    std::memcpy(down, sci, sizeof down);
    if (NudgeLastDigit(up, 1) && ReadsBack(up, value)) {
      std::memcpy(sci, up, sizeof sci);
      break;
    }
    if (NudgeLastDigit(down, -1) && ReadsBack(down, value)) {
      std::memcpy(sci, down, sizeof sci);
      break;
    }
  }
  // sci is now [-]d[.ddd]e±XX with the shortest digits.
  const bool negative = sci[0] == '-';
  const char* s = sci + (negative ? 1 : 0);
  const char* e = std::strchr(s, 'e');
  std::string digits;
  for (const char* c = s; c < e; ++c) {
    if (*c != '.') digits.push_back(*c);
  }
  const int exponent = std::atoi(e + 1);
  const int p = static_cast<int>(digits.size());
  const std::string sign = negative ? "-" : "";
  const std::string scientific = sign + std::string(s, e) + e;
  std::string plain;
  if (exponent >= p - 1) {
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", value);  // every digit the double holds
    plain = whole;
  } else if (exponent < 0) {
    plain = sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    plain = sign + digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<size_t>(exponent) + 1);
  }
  return plain.size() <= scientific.size() ? plain : scientific;
}

double ReadDecimal(std::string_view text) {
  char buffer[512];
  if (text.size() >= sizeof buffer) return 0;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return ReadC(buffer);
}
