/*
 * Tests the command-line parser with tables of argument lists, and holds its option names and
 * version against the help text, the manual page and the title page. Each table row gets a fresh
 * CommandLine, whose fields or error text are then compared. For the documentation, OptionWords
 * takes the option-like words out of a text and Accepted asks the parser whether it knows a name,
 * so a name added to OptionNames has to reach the parser, --help and the manual together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launch/cmdline.h"
#include "app/page_texts.h"

namespace {

// Args starts with the program's name, as argv does. Adapter is what is left once the options are
// out: the program's name stays only when no other word remains, so kurvex --help leaves kurvex
// but kurvex -h VGA leaves VGA.
struct ParseCase {
  std::vector<std::string> Args;
  bool Headless;
  std::string Script, Screenshot;
  bool Help, Version;
  std::vector<std::string> Adapter;
};

TEST(CommandLine, OptionsAreTakenOutAndTheRestNamesTheAdapter) {
  const ParseCase cases[] = {
      {{"kurvex"}, false, "", "", false, false, {"kurvex"}},
      {{"/usr/bin/kurvex"}, false, "", "", false, false, {"/usr/bin/kurvex"}},
      {{"kurvex", "ega"}, false, "", "", false, false, {"ega"}},
      {{"kurvex", "--headless", "CGA"}, true, "", "", false, false, {"CGA"}},
      {{"kurvex", "--headless", "--", "cga"}, true, "", "", false, false, {"cga"}},
      {{"kurvex", "VGA", "--headless", "--script", "s.txt"}, true, "s.txt", "", false, false, {"VGA"}},
      {{"kurvex", "--headless", "--script=s.txt", "--screenshot", "o.png", "EGA"},
       true, "s.txt", "o.png", false, false, {"EGA"}},
      {{"kurvex", "--screenshot=a.png"}, false, "", "a.png", false, false, {"kurvex"}},
      {{"kurvex", "--screenshot=--plot", "EGA"}, false, "", "--plot", false, false, {"EGA"}},
      {{"kurvex", "--screenshot", "./--plot"}, false, "", "./--plot", false, false, {"kurvex"}},
      {{"kurvex", "--help"}, false, "", "", true, false, {"kurvex"}},
      {{"kurvex", "-h", "VGA"}, false, "", "", true, false, {"VGA"}},
      {{"kurvex", "--version"}, false, "", "", false, true, {"kurvex"}},
  };
  for (const ParseCase& c : cases) {
    CommandLine cl;
    std::string error;
    // A refused line ends the test here, since the fields compared below mean nothing without a
    // parse.
    ASSERT_TRUE(ParseCommandLine(c.Args, cl, error)) << c.Args.back() << ": " << error;
    EXPECT_EQ(cl.Headless, c.Headless) << c.Args.back();
    EXPECT_EQ(cl.ScriptPath, c.Script) << c.Args.back();
    EXPECT_EQ(cl.ScreenshotPath, c.Screenshot) << c.Args.back();
    EXPECT_EQ(cl.Help, c.Help) << c.Args.back();
    EXPECT_EQ(cl.Version, c.Version) << c.Args.back();
    EXPECT_EQ(cl.AdapterArgs, c.Adapter) << c.Args.back();
  }
}

// Says is a fragment the message has to contain, so the rest of the wording is free to change.
struct BadCase {
  std::vector<std::string> Args;
  const char* Says;
};

TEST(CommandLine, BadOptionsAreRefusedWithAReason) {
  const BadCase cases[] = {
      {{"kurvex", "--bogus"}, "--bogus"},
      {{"kurvex", "-x", "VGA"}, "-x"},
      {{"kurvex", "--headless", "--script"}, "FILE"},
      {{"kurvex", "--screenshot="}, "FILE"},
      {{"kurvex", "--headless=yes"}, "no value"},
      {{"kurvex", "--script", "s.txt"}, "--headless"},
      {{"kurvex", "--record"}, "FILE"},
      {{"kurvex", "--headless", "--record", "s.kvx"}, "--record records a window session"},
      {{"kurvex", "--record=s.kvx", "--headless", "--plot", "Y=X", "--screenshot", "a.png"}, "leave out --headless"},
  };
  for (const BadCase& c : cases) {
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.Args, cl, error)) << c.Args[1];
    EXPECT_NE(error.find(c.Says), std::string::npos) << c.Args[1] << ": " << error;
  }
}

TEST(CommandLine, RecordNamesTheFileOfAWindowSession) {
  // The file is given once as the next word and once after an equals sign, with the adapter on
  // either side of the option.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"kurvex", "--record", "s.kvx", "EGA"},
                                               std::vector<std::string>{"kurvex", "EGA", "--record=s.kvx"}}) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(args, cl, error)) << error;
    EXPECT_EQ(cl.RecordPath, "s.kvx");
    EXPECT_FALSE(cl.Headless);
    EXPECT_EQ(cl.AdapterArgs, std::vector<std::string>{"EGA"});
  }
}

// The words of a text that look like options: "-h", "--plot", "--set=..." up to the "=".
std::vector<std::string> OptionWords(const std::string& text) {
  std::vector<std::string> words;
  for (size_t i = 0; i < text.size(); ++i) {
    // A dash counts only at the start of a word or after an opening bracket, so the one inside a
    // word such as pull-down is passed over.
    const bool starts = text[i] == '-' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\n' ||
                                           text[i - 1] == '[' || text[i - 1] == '(');
    if (!starts || i + 1 >= text.size() || !(std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '-'))
      continue;
    size_t end = i + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
    words.push_back(text.substr(i, end - i));
    // The character at end is neither letter, digit nor dash, so the loop's own step past it loses
    // no option.
    i = end;
  }
  return words;
}

// The extra word x serves as the value of an option that takes one. Only an unknown option counts
// as not accepted: --script x is refused for lack of --headless and still gives true.
bool Accepted(const std::string& option) {
  CommandLine cl;
  std::string error;
  ParseCommandLine({"kurvex", option, "x"}, cl, error);
  return error.find("unknown option") == std::string::npos;
}

// --help and the manual name every option the parser takes, and nothing else.
TEST(CommandLine, HelpAndManualNameEveryOptionTheParserTakes) {
  const std::filesystem::path source(KURVEX_SOURCE_DIR);
  std::ifstream in(source / "data/kurvex.1");
  ASSERT_TRUE(in) << "the manual page is missing";
  std::string manual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // roff writes a hyphen as \-.
  for (size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-", at))
    manual.erase(at, 1);
  const std::string usage = UsageText();
  const std::vector<std::string> names = OptionNames();
  // Guards the loop below, which would pass without a single check if the list came back empty.
  EXPECT_NE(std::find(names.begin(), names.end(), "-h"), names.end());
  for (const std::string& name : names) {
    EXPECT_TRUE(Accepted(name)) << name;
    const std::vector<std::string> inUsage = OptionWords(usage), inManual = OptionWords(manual);
    EXPECT_NE(std::find(inUsage.begin(), inUsage.end(), name), inUsage.end()) << name << " is not in --help";
    EXPECT_NE(std::find(inManual.begin(), inManual.end(), name), inManual.end()) << name << " is not in the manual";
  }
  for (const std::string& word : OptionWords(usage)) EXPECT_TRUE(Accepted(word)) << "--help names " << word;
}

// The version --version prints is the one the title page shows.
TEST(CommandLine, VersionIsTheTitlePages) {
  const std::string title = TitlePageLines().at(0);
  const size_t at = title.find("version ");
  ASSERT_NE(at, std::string::npos) << title;
  const size_t from = at + 8;
  // Takes the digits and dots that follow: "version 1.2 beta" gives 1.2. If they run to the end of
  // the line, the count is larger than what is left and substr stops there.
  const std::string shown = title.substr(from, title.find_first_not_of("0123456789.", from) - from);
  EXPECT_EQ(VersionText(), "kurvex " + shown);
}

}  // namespace
