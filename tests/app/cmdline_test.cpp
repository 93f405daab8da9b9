#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cmdline.h"

namespace {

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
      {{"kurvex", "--headless", "x", "CGA"}, true, "", "", false, false, {"x", "CGA"}},
      {{"kurvex", "CGA", "--headless", "x"}, true, "", "", false, false, {"CGA", "x"}},
      {{"kurvex", "VGA", "--headless", "--script", "s.txt"}, true, "s.txt", "", false, false, {"VGA"}},
      {{"kurvex", "--headless", "--script=s.txt", "--screenshot", "o.png", "EGA"},
       true, "s.txt", "o.png", false, false, {"EGA"}},
      {{"kurvex", "--screenshot=a.png"}, false, "", "a.png", false, false, {"kurvex"}},
      {{"kurvex", "--", "--headless"}, false, "", "", false, false, {"--headless"}},
      {{"kurvex", "-"}, false, "", "", false, false, {"-"}},
      {{"kurvex", "--help"}, false, "", "", true, false, {"kurvex"}},
      {{"kurvex", "-h", "VGA"}, false, "", "", true, false, {"VGA"}},
      {{"kurvex", "--version"}, false, "", "", false, true, {"kurvex"}},
  };
  for (const ParseCase& c : cases) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.Args, cl, error)) << c.Args.back() << ": " << error;
    EXPECT_EQ(cl.Headless, c.Headless) << c.Args.back();
    EXPECT_EQ(cl.ScriptPath, c.Script) << c.Args.back();
    EXPECT_EQ(cl.ScreenshotPath, c.Screenshot) << c.Args.back();
    EXPECT_EQ(cl.Help, c.Help) << c.Args.back();
    EXPECT_EQ(cl.Version, c.Version) << c.Args.back();
    EXPECT_EQ(cl.AdapterArgs, c.Adapter) << c.Args.back();
  }
}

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

TEST(CommandLine, HelpNamesEveryOption) {
  const std::string usage = UsageText();
  for (const char* option : {"--headless", "--script FILE", "--screenshot FILE", "--record FILE", "--help", "--version", "VGA|EGA|CGA"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_EQ(VersionText(), "kurvex 1.0.0");
}

}  // namespace
