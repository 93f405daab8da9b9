#include "files/escape.h"

namespace {

// Length of the valid UTF-8 character starting at text[i], 0 when the bytes
// there are not one (overlong forms and surrogates included).
size_t Utf8Length(std::string_view text, size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  unsigned min = 0;
  unsigned code = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2, min = 0x80, code = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, min = 0x800, code = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, min = 0x10000, code = c & 0x07u;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;  // C1 controls act on terminals too
  // Bidirectional controls reorder what follows them on the screen: a name
  // could show as another.
  if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
      code == 0x200F || code == 0x061C) {
    return 0;
  }
  return length;
}

void AppendHex(std::string& out, unsigned char c) {
  constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[c >> 4];
  out += digits[c & 0xF];
}

}  // namespace

namespace {

std::string Escaped(std::string_view text, size_t limit, bool doubleBackslashes) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : Utf8Length(text, i);
    if (i + (length == 0 ? 1 : length) > limit) {
      out += "...";
      break;
    }
    if (c < 0x20 || c == 0x7F || length == 0) {
      AppendHex(out, c);
      ++i;
      continue;
    }
    if (c == '\\' && doubleBackslashes) out += '\\';
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace

std::string EscapedInput(std::string_view text, size_t limit) { return Escaped(text, limit, true); }

std::string TerminalSafe(std::string_view message) { return Escaped(message, message.size(), false); }
