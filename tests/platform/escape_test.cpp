// Input quoted in messages: what a terminal would act on is shown, not passed on.
#include <gtest/gtest.h>

#include <string>

#include "files/escape.h"

namespace {

TEST(EscapedInput, ControlAndInvalidBytesAreShownAsHexAndTextStaysAsItIs) {
  struct Case {
    const char* What;
    std::string In;
    std::string Out;
  };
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
  };
  for (const Case& c : cases) EXPECT_EQ(EscapedInput(c.In), c.Out) << c.What;
}

TEST(EscapedInput, LongInputIsCutAtTheLimitNeverInsideACharacter) {
  EXPECT_EQ(EscapedInput(std::string(QuotedInputLimit + 50, 'x')), std::string(QuotedInputLimit, 'x') + "...");
  EXPECT_EQ(EscapedInput("abc\xe2\x89\xa1", 4), "abc...");
  EXPECT_EQ(EscapedInput("abcd", 4), "abcd");
}

}  // namespace
