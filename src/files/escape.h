// Outside input quoted in a message: script lines, arguments, file names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Longest piece of input a message quotes; the rest is cut and "..." follows.
constexpr size_t QuotedInputLimit = 200;

// The text as a terminal may safely be shown it: control bytes (below 0x20,
// 0x7F and the C1 controls U+0080..U+009F), the bidirectional controls
// (U+202A..U+202E, U+2066..U+2069 and the marks U+200E, U+200F, U+061C) and
// bytes that are not UTF-8 are written as \xHH, byte by byte; a backslash is
// written twice, so that it is never read as the start of such an escape;
// printable text and valid UTF-8 stay as they are. Input longer than limit
// bytes is cut there (never inside a character) and "..." follows.
std::string EscapedInput(std::string_view text, size_t limit = QuotedInputLimit);

// A whole message as it leaves for the terminal, its quotes already escaped:
// what a terminal would act on is escaped as EscapedInput does, a backslash
// (the start of an escape already made) stays as it is, nothing is cut.
std::string TerminalSafe(std::string_view message);
