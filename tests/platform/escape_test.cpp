// Input quoted in messages: what a terminal would act on is shown, not passed on.
#include <gtest/gtest.h>

#include <string>

#include "files/escape.h"

namespace {

// Each byte of a refused sequence becomes \x and two lower-case hex digits. Being valid UTF-8 is
// not enough: C1 controls and direction marks are well formed and still escaped. A backslash is
// doubled, so a typed \x1b cannot be mistaken for an escaped byte.
TEST(EscapedInput, ControlAndInvalidBytesAreShownAsHexAndTextStaysAsItIs) {
  struct Case {
    const char* What;
    std::string In;
    std::string Out;
  };
  // The string holding a NUL is given its length, 8, because it would otherwise end at the NUL.
  // "2J" stands in a literal of its own so that the 2 is not read as part of the hex escape.
  const Case cases[] = {
      {"plain text", "Y=SIN(X) pic.png", "Y=SIN(X) pic.png"},
      {"escape sequences", "\x1b]0;PWNED\a\x1b[2J", "\\x1b]0;PWNED\\x07\\x1b[2J"},
      {"newline, tab, NUL and DEL", std::string("a\nb\tc\0d\x7f", 8), "a\\x0ab\\x09c\\x00d\\x7f"},
      {"UTF-8 kept", "\xc2\xab \xe2\x89\xa1 \xf0\x9f\x93\x88", "\xc2\xab \xe2\x89\xa1 \xf0\x9f\x93\x88"},
      {"a C1 control (CSI)", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
      {"a lone continuation byte", "\x80x", "\\x80x"},
      {"a cut character", "ab\xe2\x89", "ab\\xe2\\x89"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"right-to-left override", "a\xe2\x80\xaegnp.exe", "a\\xe2\\x80\\xaegnp.exe"},
      {"left-to-right embedding", "\xe2\x80\xaax", "\\xe2\\x80\\xaax"},
      {"right-to-left isolate and its end", "\xe2\x81\xa7x\xe2\x81\xa9", "\\xe2\\x81\\xa7x\\xe2\\x81\\xa9"},
      {"first strong isolate", "\xe2\x81\xa8", "\\xe2\\x81\\xa8"},
      {"right-to-left mark", "\xe2\x80\x8f", "\\xe2\\x80\\x8f"},
      {"Arabic letter mark", "\xd8\x9c", "\\xd8\\x9c"},
      {"a quotation mark beside them stays", "\xe2\x80\x9cx\xe2\x80\x9d", "\xe2\x80\x9cx\xe2\x80\x9d"},
      {"a backslash", "C:\\x1b.png", "C:\\\\x1b.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapedInput(c.In), c.Out) << c.What;
}

TEST(EscapedInput, AMessageLeavingForTheTerminalKeepsItsEscapesAndEscapesWhatIsLeft) {
  const std::string message = "cannot write " + EscapedInput("a\\b\x1b") + ": \x1b[2J";
  EXPECT_EQ(message, "cannot write a\\\\b\\x1b: \x1b[2J");
  // TerminalSafe leaves backslashes alone, so the part already quoted is not doubled again; only
  // the raw escape byte at the end changes.
  EXPECT_EQ(TerminalSafe(message), "cannot write a\\\\b\\x1b: \\x1b[2J");
  EXPECT_EQ(TerminalSafe(std::string(300, 'x')), std::string(300, 'x')) << "nothing is cut";
}

TEST(EscapedInput, LongInputIsCutAtTheLimitNeverInsideACharacter) {
  EXPECT_EQ(EscapedInput(std::string(QuotedInputLimit + 50, 'x')), std::string(QuotedInputLimit, 'x') + "...");
  // The sign takes three bytes after "abc", six in all. A cut at 4 would split it, so only three
  // bytes are kept.
  EXPECT_EQ(EscapedInput("abc\xe2\x89\xa1", 4), "abc...");
  // Input exactly as long as the limit is whole and gets no dots.
  EXPECT_EQ(EscapedInput("abcd", 4), "abcd");
}

}  // namespace
