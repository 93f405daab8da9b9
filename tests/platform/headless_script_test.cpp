/*
 * Feeds script text to the parser of the headless backend and checks the actions, start settings,
 * warnings and errors that come out. Key names become the codes a program reads.
 * ParseHeadlessScript fills a HeadlessScript with the start (adapter and palettes) and the actions
 * in order, each with its line number. A refusal returns false with an error naming the line and
 * leaves no actions behind, even from good lines before it. Only a recording cut off in its last
 * line is still accepted, with a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.h"

namespace {

// Codes are listed in the order a program reads them: one code for a character, or 0 followed by a
// scan code for a key without one.
struct KeyCase {
  const char* Name;
  std::vector<int> Codes;
};

TEST(HeadlessScript, KeyNamesGiveTheCodesOfThePcKeyboard) {
  // The function keys F1 to F10 run in blocks of ten: 59 to 68 plain, 84 to 93 with Shift, 94 to
  // 103 with Ctrl, 104 to 113 with Alt. Ctrl with a letter gives its place in the alphabet, so
  // Ctrl+A is 1 and ctrl+z is 26. Names of more than one character match in either case, while a
  // single letter keeps its own.
  const KeyCase cases[] = {
      {"a", {'a'}},           {"Y", {'Y'}},           {"7", {'7'}},           {"=", {'='}},
      {">", {'>'}},           {"Enter", {13}},        {"enter", {13}},        {"Esc", {27}},
      {"Backspace", {8}},     {"Tab", {9}},           {"Space", {32}},        {"Left", {0, 75}},
      {"Right", {0, 77}},     {"Up", {0, 72}},        {"Down", {0, 80}},      {"Home", {0, 71}},
      {"End", {0, 79}},       {"PgUp", {0, 73}},      {"PgDn", {0, 81}},      {"Ins", {0, 82}},
      {"Del", {0, 83}},       {"F1", {0, 59}},        {"F10", {0, 68}},       {"F11", {0, 133}},
      {"F12", {0, 134}},      {"Alt+G", {0, 34}},     {"alt+q", {0, 16}},     {"Alt+A", {0, 30}},
      {"Alt+M", {0, 50}},     {"Alt+F1", {0, 104}},   {"Alt+F10", {0, 113}},  {"Ctrl+A", {1}},
      {"ctrl+z", {26}},       {"Ctrl+F1", {0, 94}},   {"Ctrl+F10", {0, 103}}, {"Shift+F1", {0, 84}},
      {"Shift+F10", {0, 93}}, {"Shift+Tab", {0, 15}}, {"Code 240", {240}},    {"Scan 59", {0, 59}},
  };
  for (const KeyCase& c : cases) {
    std::vector<int> codes;
    EXPECT_TRUE(KeyCodesForName(c.Name, codes)) << c.Name;
    EXPECT_EQ(codes, c.Codes) << c.Name;
  }
}

// The refused names sit just past what is accepted: F0 and F13 beside F1 to F12, Code 256 beyond
// one byte, and Scan 0, whose second code would be 0 as well.
TEST(HeadlessScript, UnknownKeyNamesAreRefused) {
  for (const char* name : {"", "Enterr", "F0", "F13", "Alt+1", "Alt+", "Ctrl+7", "Shift+A", "Alt+F13",
                           "Code 256", "Code x", "Scan 0"}) {
    std::vector<int> codes;
    EXPECT_FALSE(KeyCodesForName(name, codes)) << name;
  }
}

// F11 and F12 take Shift, Ctrl and Alt as F1 to F10 do, with scan codes of their own.
TEST(HeadlessScript, ModifiedF11AndF12AreNamedKeys) {
  // Here the codes go in pairs, two further for each modifier: 133 and 134 plain, then 135, 137
  // and 139 for F11 with Shift, Ctrl and Alt. Shift+F1 stands by to show that the older block is
  // still used for F1.
  const std::pair<const char*, int> cases[] = {{"F11", 133},       {"F12", 134},       {"Shift+F11", 135},
                                               {"shift+f12", 136}, {"Ctrl+F11", 137},  {"CTRL+F12", 138},
                                               {"Alt+F11", 139},   {"Alt+F12", 140},   {"Shift+F1", 84}};
  for (const auto& [name, scan] : cases) {
    std::vector<int> codes;
    ASSERT_TRUE(KeyCodesForName(name, codes)) << name;
    EXPECT_EQ(codes, (std::vector<int>{0, scan})) << name;
  }
}

// "#" starts a comment at the start of a line or as a word after an action;
// a type line types it, and "key #" presses it.
TEST(HeadlessScript, ACommentFollowsAnActionAsAWordOfItsOwn) {
  struct Case {
    const char* Line;
    ScriptOp Op;
    std::vector<int> Keys;
    const char* Argument;
    uint64_t Ms;
  };
  // The # counts as a comment only after a blank and once the action has what it needs. So "key #
  // # the hash key" presses the first # and drops the rest, and "shot a#b.png" keeps its whole
  // name.
  const Case cases[] = {
      {"key Enter # close the title page", ScriptOp::Key, {13}, "", 0},
      {"key #", ScriptOp::Key, {'#'}, "", 0},
      {"key # # the hash key", ScriptOp::Key, {'#'}, "", 0},
      {"key Code 35 #35 is #", ScriptOp::Key, {35}, "", 0},
      {"type a # b", ScriptOp::Type, {}, "a # b", 0},
      {"wait 5 #ms", ScriptOp::Wait, {}, "", 5},
      {"shot out.png   # the end", ScriptOp::Shot, {}, "out.png", 0},
      {"shot a#b.png", ScriptOp::Shot, {}, "a#b.png", 0},
      {"idle # for the plot", ScriptOp::Idle, {}, "", 0},
  };
  for (const Case& c : cases) {
    HeadlessScript script;
    std::string error;
    ASSERT_TRUE(ParseHeadlessScript(c.Line, script, error)) << c.Line << ": " << error;
    ASSERT_EQ(script.Lines.size(), 1u) << c.Line;
    const ScriptLine& line = script.Lines[0];
    EXPECT_EQ(line.Op, c.Op) << c.Line;
    // Only the first KeyCount entries of Keys are compared; for an action without keys this gives
    // an empty list.
    EXPECT_EQ(std::vector<int>(line.Keys, line.Keys + line.KeyCount), c.Keys) << c.Line;
    EXPECT_EQ(line.Argument, c.Argument) << c.Line;
    EXPECT_EQ(line.Ms, c.Ms) << c.Line;
  }
  // Here the # comes too early or without a blank: "shot" and "wait" are left without their
  // argument, and "a#b" is taken as one key name, which is unknown.
  for (const char* bad : {"shot # no name", "key a#b", "wait #5"}) {
    HeadlessScript script;
    std::string error;
    EXPECT_FALSE(ParseHeadlessScript(bad, script, error)) << bad;
  }
}

// Editors that write a byte order mark at the start of a UTF-8 file: the
// script is read as without it; elsewhere those bytes are no command.
TEST(HeadlessScript, AByteOrderMarkAtTheStartIsSkipped) {
  HeadlessScript script;
  std::string error;
  // A hex escape runs on as long as hex digits follow. It ends here because k is not one; a word
  // starting with a to f would have to go into a separate string literal.
  ASSERT_TRUE(ParseHeadlessScript("\xEF\xBB\xBFkey Enter\nidle\n", script, error)) << error;
  ASSERT_EQ(script.Lines.size(), 2u);
  EXPECT_EQ(script.Lines[0].Op, ScriptOp::Key);
  EXPECT_EQ(script.Lines[0].LineNumber, 1);
  EXPECT_FALSE(ParseHeadlessScript("key Enter\n\xEF\xBB\xBFidle\n", script, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(HeadlessScript, EveryLineKindIsParsedInOrderWithItsLineNumber) {
  const std::string text =
      "# a comment\n"
      "\n"
      "key Alt+G\n"
      "type a b\n"
      "move 10 -20\n"
      "press left\n"
      "release right\n"
      "click right\n"
      "click left 300 40\r\n"
      "   wait 250\n"
      "shot out/screen.PNG\n";
  HeadlessScript script;
  std::string error;
  ASSERT_TRUE(ParseHeadlessScript(text, script, error)) << error;
  const std::vector<ScriptLine>& l = script.Lines;
  ASSERT_EQ(l.size(), 9u);

  EXPECT_EQ(l[0].Op, ScriptOp::Key);
  EXPECT_EQ(l[0].KeyCount, 2);
  EXPECT_EQ(l[0].Keys[0], 0);
  EXPECT_EQ(l[0].Keys[1], 34);
  EXPECT_EQ(l[0].LineNumber, 3);
  // "type" keeps its text once, typed one character at a time, the blank inside included.
  EXPECT_EQ(l[1].Op, ScriptOp::Type);
  EXPECT_EQ(l[1].LineNumber, 4);
  EXPECT_EQ(l[1].Argument, "a b");
  EXPECT_EQ(l[2].Op, ScriptOp::Move);
  EXPECT_EQ(l[2].X, 10);
  EXPECT_EQ(l[2].Y, -20);
  EXPECT_EQ(l[3].Op, ScriptOp::Press);
  // Buttons are numbered as MouseButtonState reports them: 1 for left, 2 for right.
  EXPECT_EQ(l[3].Button, 1);
  EXPECT_EQ(l[4].Op, ScriptOp::Release);
  EXPECT_EQ(l[4].Button, 2);
  EXPECT_EQ(l[5].Op, ScriptOp::Click);
  EXPECT_EQ(l[5].Button, 2);
  // The flag tells a click without coordinates from one at a given place; X and Y alone could not
  // tell it from a click at 0, 0.
  EXPECT_FALSE(l[5].HasPosition);
  EXPECT_EQ(l[6].Op, ScriptOp::Click);
  EXPECT_TRUE(l[6].HasPosition);
  EXPECT_EQ(l[6].X, 300);
  EXPECT_EQ(l[6].Y, 40);
  EXPECT_EQ(l[7].Op, ScriptOp::Wait);
  EXPECT_EQ(l[7].Ms, 250u);
  EXPECT_EQ(l[7].LineNumber, 10);
  EXPECT_EQ(l[8].Op, ScriptOp::Shot);
  EXPECT_EQ(l[8].Argument, "out/screen.PNG");
}

TEST(HeadlessScript, TypeKeepsEveryCharacterAfterTheBlankThatFollowsIt) {
  HeadlessScript script;
  std::string error;
  // The first blank separates the command from its text. The second one and the one before the
  // line end belong to the text and are typed.
  ASSERT_TRUE(ParseHeadlessScript("type  Y=X^2 \n", script, error)) << error;
  ASSERT_EQ(script.Lines.size(), 1u);
  EXPECT_EQ(script.Lines[0].Argument, " Y=X^2 ");
}

TEST(HeadlessScript, BadLineIsReportedWithItsNumberAndText) {
  // Among these are a missing or surplus argument, half a position, an unknown button, a negative
  // or broken wait, and a coordinate that is a number but too large.
  const char* bad[] = {
      "kye a",       "key",         "key Foo",      "type",        "move 1",      "move a b",
      "move 1 2 3",  "press",       "press middle", "release",     "click",       "click left 5",
      "click up 1 2", "wait",       "wait -1",      "wait 1.5",    "shot",
      "move 99999999 0",
  };
  for (const char* line : bad) {
    const std::string text = std::string("# start\nkey a\n") + line + "\nkey b\n";
    HeadlessScript script;
    std::string error;
    EXPECT_FALSE(ParseHeadlessScript(text, script, error)) << line;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_NE(error.find(line), std::string::npos) << error;
    EXPECT_TRUE(script.Lines.empty()) << line;
  }
}

// Adapter and palette lines go into Start and not into Lines, so of six lines after the comment
// only three are actions. Names are stored in capitals however they were written.
TEST(HeadlessScript, TheStartOfARecordedSessionIsTakenApartFromItsActions) {
  const std::string text =
      "# recorded\n"
      "adapter ega\n"
      "palette egavga.pal 7 8 4 1 11 4 15 255\n"
      "palette CGA.PAL none\n"
      "idle\n"
      "key Esc\n"
      "close\n";
  HeadlessScript script;
  std::string error;
  ASSERT_TRUE(ParseHeadlessScript(text, script, error)) << error;
  EXPECT_EQ(script.Start.Adapter, "EGA");
  ASSERT_EQ(script.Start.Palettes.size(), 2u);
  EXPECT_EQ(script.Start.Palettes[0].Name, "EGAVGA.PAL");
  EXPECT_EQ(script.Start.Palettes[0].State, GivenFile::Found::Read);
  // The eight decimal numbers become one byte each, for example 11 becomes 0x0b and 255 becomes
  // 0xff.
  EXPECT_EQ(script.Start.Palettes[0].Bytes, std::string("\x07\x08\x04\x01\x0b\x04\x0f\xff", 8));
  EXPECT_EQ(script.Start.Palettes[1].State, GivenFile::Found::Missing);
  ASSERT_EQ(script.Lines.size(), 3u);
  EXPECT_EQ(script.Lines[2].Op, ScriptOp::Close);
  EXPECT_EQ(script.Lines[2].LineNumber, 7);
  // Written back, the start reads as the same start.
  EXPECT_EQ(ScriptStartLines(script.Start), "adapter EGA\npalette EGAVGA.PAL 7 8 4 1 11 4 15 255\npalette CGA.PAL none\n");
  // The text above covers a palette that was read and one that was missing. Setting the third
  // state by hand takes it through writing and parsing as well, into a fresh script.
  script.Start.Palettes[1].State = GivenFile::Found::Unreadable;
  HeadlessScript again;
  ASSERT_TRUE(ParseHeadlessScript(ScriptStartLines(script.Start), again, error)) << error;
  EXPECT_EQ(again.Start.Palettes[1].State, GivenFile::Found::Unreadable);
  EXPECT_EQ(again.Start.Palettes[0].Bytes, script.Start.Palettes[0].Bytes);
}

TEST(HeadlessScript, AStartThatIsNotOneIsRefusedWithItsReason) {
  struct Case {
    const char* Text;
    const char* Why;
  };
  // A palette takes exactly eight values up to 255, or the word none or unreadable, so seven
  // values and a 256 are both refused. The duplicate check ignores case: cga.pal repeats CGA.PAL.
  const Case cases[] = {
      {"adapter\n", "adapter needs VGA, EGA or CGA"},
      {"adapter HGC\n", "adapter needs VGA, EGA or CGA"},
      {"adapter VGA\nadapter CGA\n", "the adapter is given twice"},
      {"key a\nadapter VGA\n", "adapter comes before the first action"},
      {"idle\npalette CGA.PAL none\n", "palette comes before the first action"},
      {"palette EGAVGA.PAL 1 2 3 4 5 6 7\n", "palette needs EGAVGA.PAL or CGA.PAL"},
      {"palette EGAVGA.PAL 1 2 3 4 5 6 7 256\n", "palette needs"},
      {"palette VGA.PAL none\n", "palette needs"},
      {"palette CGA.PAL gone\n", "palette needs"},
      {"palette CGA.PAL\n", "palette needs"},
      {"palette CGA.PAL none\npalette cga.pal unreadable\n", "CGA.PAL is given twice"},
      {"close now\n", "close takes nothing after it"},
  };
  for (const Case& c : cases) {
    HeadlessScript script;
    std::string error;
    EXPECT_FALSE(ParseHeadlessScript(c.Text, script, error)) << c.Text;
    EXPECT_NE(error.find(c.Why), std::string::npos) << error;
    // The start is cleared as well: in the case with two adapters the first line was good, yet
    // nothing of it remains.
    EXPECT_TRUE(script.Start.Adapter.empty() && script.Start.Palettes.empty()) << c.Text;
  }
}

// A recording writes whole lines: a record's last line without its end is
// where the recording stopped, and is left out with a word; a script a person
// wrote may end without a line end.
TEST(HeadlessScript, ARecordCutInALineLeavesThatLineOutAndSaysSo) {
  // The mark in this first line is what makes the text a recording. The last case below has no
  // such line, so its unfinished "key A" is kept as an action.
  const std::string head = "# kurvex 2.0: " + std::string(RecordMark) + ", replayed by kurvex --replay FILE\n";
  struct Case {
    const char* What;
    std::string Text;
    size_t Lines;
    const char* Warning;  // "" for none
  };
  const Case cases[] = {
      {"cut in a key name", head + "idle\nkey Alt+E\nidle\nkey A", 3, "line 5: \"key A\": the recording was cut off"},
      {"cut in a word", head + "idle\nkey Enter\nid", 2, "line 4: \"id\": the recording was cut off"},
      {"cut in a number", head + "wait 1500", 0, "line 2: \"wait 1500\""},
      {"cut in the head", head + "adapter EG", 0, "line 2: \"adapter EG\""},
      {"cut at a line end", head + "idle\nkey Enter\n", 2, ""},
      {"cut in a comment", head + "idle\n# end of the sess", 1, ""},
      {"a script without its last line end", "idle\nkey A", 2, ""},
  };
  for (const Case& c : cases) {
    HeadlessScript script;
    std::string error;
    ASSERT_TRUE(ParseHeadlessScript(c.Text, script, error)) << c.What << ": " << error;
    EXPECT_EQ(script.Lines.size(), c.Lines) << c.What;
    if (*c.Warning == '\0') {
      EXPECT_TRUE(script.Warnings.empty()) << c.What;
    } else {
      ASSERT_EQ(script.Warnings.size(), 1u) << c.What;
      // A result of 0 from rfind with position 0 means that the warning begins with the expected
      // text; what follows it is left open.
      EXPECT_EQ(script.Warnings[0].rfind(c.Warning, 0), 0u) << c.What << ": " << script.Warnings[0];
    }
  }
}

TEST(HeadlessScript, ALineBeyondTheLimitIsRefusedByItsNumber) {
  // "type " takes five bytes, so the line comes to exactly the limit, its line end not counted,
  // and is still accepted. Two more characters put it over.
  const std::string longest(ScriptMaxLineBytes - 5, 'y');
  HeadlessScript script;
  std::string error;
  EXPECT_TRUE(ParseHeadlessScript("key a\ntype " + longest + "\n", script, error)) << error;
  EXPECT_FALSE(ParseHeadlessScript("key a\ntype " + longest + "yy\n", script, error));
  EXPECT_EQ(error, "line 2: longer than " + std::to_string(ScriptMaxLineBytes) + " bytes");
  // The same script object held two actions from the successful call before, so the refused call
  // must have cleared them.
  EXPECT_TRUE(script.Lines.empty());
}

TEST(HeadlessScript, ARefusedLineIsQuotedWithItsControlBytesEscaped) {
  HeadlessScript script;
  std::string error;
  // A terminal would carry out these escape sequences if the message were printed raw. The quoted
  // line therefore shows each such byte, and 0xff too, as a backslash, an x and two hex digits.
  EXPECT_FALSE(ParseHeadlessScript("bogus \x1b]0;PWNED\x07\x1b[2J\xff\n", script, error));
  EXPECT_EQ(error, "line 1: \"bogus \\x1b]0;PWNED\\x07\\x1b[2J\\xff\": unknown command \"bogus\"");
}

}  // namespace

namespace {

// Arbitrary bytes never crash the parser, and a refusal always names a line.
TEST(HeadlessScript, ArbitraryTextIsParsedOrRefusedWithALineNumber) {
  const std::string pieces[] = {"key ", "type ", "move ", "click ", "press ", "wait ", "shot ", "left", "right",
                                "Alt+", "Ctrl+", "F1", "-", "9999999999", " ", "\n", "\r", "#", "x.png", "\xff"};
  // The fixed seed gives the same texts in every run, so a failure can be repeated.
  uint64_t state = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // The number of parts runs from 0 to 11, so every twelfth round parses an empty text.
    const int parts = round % 12;
    for (int i = 0; i < parts; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      // The top four bits give 0 to 15, so about three parts in four are taken from the table and
      // the rest are single bytes of any value. The 20 is the length of the table and has to
      // change with it.
      text += (state >> 60) < 12 ? pieces[(state >> 33) % 20] : std::string(1, static_cast<char>(state >> 40));
    }
    HeadlessScript script;
    std::string error;
    // Text that is accepted is not looked at further; for that case the test asks only that the
    // call returns.
    if (!ParseHeadlessScript(text, script, error)) {
      EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
      EXPECT_TRUE(script.Lines.empty());
    }
  }
}

}  // namespace
