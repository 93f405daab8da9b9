// Outside input quoted in a message: script lines, arguments, file names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Longest piece of input a message quotes; the rest is cut and "..." follows.
constexpr size_t QuotedInputLimit = 200;

// The text as a terminal may safely be shown it: control bytes (below 0x20,
// 0x7F and the C1 controls U+0080..U+009F) and bytes that are not UTF-8 are
// written as \xHH; printable text and valid UTF-8 stay as they are. Input
// longer than limit bytes is cut there (never inside a character) and "..."
// follows.
std::string EscapedInput(std::string_view text, size_t limit = QuotedInputLimit);
