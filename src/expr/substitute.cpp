// Writing a sample's value into the postfix text.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "expr/expr.h"

namespace {

int WriteDigits(uint64_t n, char* out) {
  char reversed[20];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  for (int k = 0; k < count; ++k) out[k] = reversed[count - 1 - k];
  return count;
}

// Text being built, cut at MaxTextLength characters; left uninitialised, it
// costs nothing per sample.
struct CutText {
  char Chars[MaxTextLength];
  int Length = 0;

  // Appends as much of piece as still fits.
  void Append(const char* piece, size_t length) {
    const size_t room = MaxTextLength - static_cast<size_t>(Length);
    const size_t n = length < room ? length : room;
    std::memcpy(Chars + Length, piece, n);
    Length += static_cast<int>(n);
  }
};

}  // namespace

ExprText::ExprText(std::string_view s) {
  Length = static_cast<int>(std::min(s.size(), MaxTextLength));
  std::memcpy(Chars, s.data(), static_cast<size_t>(Length));
}

int FormatFourDecimals(double value, char* out) {
  int n = 0;
  if (std::signbit(value) && !std::isnan(value) && value != 0) out[n++] = '-';
  const double magnitude = std::fabs(value);
  if (!(magnitude <= RealMax)) {
    // Read back, this number lies beyond the range and so has no value.
    out[n++] = '1';
    for (int k = 0; k < 39; ++k) out[n++] = '0';
    std::memcpy(out + n, ".0000", 5);
    return n + 5;
  }
  double whole = std::floor(magnitude);
  // The fraction is exact; std::round takes halves away from zero.
  double tenThousandths = std::round((magnitude - whole) * 10000);
  if (tenThousandths >= 10000) {
    whole += 1;
    tenThousandths = 0;
  }
  if (whole < 1e19) {
    n += WriteDigits(static_cast<uint64_t>(whole), out + n);
  } else {
    n += static_cast<int>(
        std::to_chars(out + n, out + ValueTextCapacity, whole, std::chars_format::fixed, 0).ptr -
        (out + n));
  }
  out[n++] = '.';
  auto frac = static_cast<unsigned>(tenThousandths);
  for (int k = 3; k >= 0; --k) {
    out[n + k] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return n + 4;
}

void SubstituteVariable(std::string_view name, ExprText& text, double value) {
  if (name.empty()) return;
  char inserted[ValueTextCapacity + 2];
  inserted[0] = '(';
  int insertedLength = 1 + FormatFourDecimals(value, inserted + 1);
  inserted[insertedLength++] = ')';

  // One pass from left to right gives what replacing the leftmost occurrence
  // over and over would, since no value text holds a variable's letter; it also
  // cannot loop when an odd name appears inside the value text.
  const std::string_view source = text.View();
  if (source.find(name) == std::string_view::npos) return;
  CutText result;
  size_t i = 0;
  while (i < source.size() && static_cast<size_t>(result.Length) < MaxTextLength) {
    const size_t at = source.find(name, i);
    const size_t end = at == std::string_view::npos ? source.size() : at;
    result.Append(source.data() + i, end - i);
    if (at == std::string_view::npos) break;
    result.Append(inserted, static_cast<size_t>(insertedLength));
    i = at + name.size();
  }
  std::memcpy(text.Chars, result.Chars, static_cast<size_t>(result.Length));
  text.Chars[result.Length] = 0;
  text.Length = result.Length;
}
