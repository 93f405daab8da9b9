// Scripts and arguments as outside input, through the real executable: where a
// script may come from, how large it may be, what memory it costs, and that a
// message quoting input never hands the terminal a control byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/executable.h"
#include "backends/headless/headless_backend.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;
using kurvex_test::Outcome;
using kurvex_test::RunShell;

// The program under an address-space limit, in a shell of its own. The
// sanitizers reserve terabytes of address space up front: there, their own
// limit on resident memory stands in.
std::string Limited(int megabytes, const std::string& command) {
#ifdef KURVEX_SANITIZED
  return "(export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=" + std::to_string(megabytes) +
         " && timeout 60 " + command + ")";
#else
  return "(ulimit -v " + std::to_string(megabytes * 1024) + " && timeout 60 " + command + ")";
#endif
}

// A command line, and what the message it draws must say.
struct Case {
  const char* What;
  std::string Shell;
  const char* Said;
};

bool HasRawControlByte(const std::string& text) {
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
  return false;
}

TEST(ScriptBounds, AScriptThatCannotBeReadIsRefusedBeforeAnythingRuns) {
  const Case cases[] = {
      {"a directory", "mkdir scripts && \"$KURVEX\" --headless --script scripts --screenshot p.png",
       "scripts: it is a directory"},
      {"a missing file", "\"$KURVEX\" --headless --script nowhere.txt --screenshot p.png", "nowhere.txt"},
      {"a line beyond the limit",
       "{ echo 'key Enter'; printf 'type '; head -c " + std::to_string(ScriptMaxLineBytes) +
           " /dev/zero | tr '\\0' 1; echo; } >long.txt && \"$KURVEX\" --headless --script long.txt --screenshot p.png",
       "line 2: longer than"},
  };
  for (const Case& c : cases) {
    const fs::path dir = kurvex_test::ScratchDir();
    const Outcome o = RunShell(dir, c.Shell);
    EXPECT_EQ(o.ExitCode, 2) << c.What << ": " << o.Err;
    EXPECT_NE(o.Err.find(c.Said), std::string::npos) << c.What << ": " << o.Err;
    EXPECT_FALSE(fs::exists(dir / "p.png")) << c.What << ": the program ran";
    EXPECT_FALSE(fs::exists(dir / "EGAVGA.PAL")) << c.What;
  }
}

TEST(ScriptBounds, AnEndlessScriptIsRefusedQuicklyInBoundedMemory) {
  const fs::path dir = kurvex_test::ScratchDir();
  const Outcome o = RunShell(dir, Limited(256, "\"$KURVEX\" --headless --script /dev/zero"));
  EXPECT_EQ(o.ExitCode, 2) << o.Err;
  EXPECT_NE(o.Err.find("line 1: the script goes on beyond"), std::string::npos) << o.Err;
}

TEST(ScriptBounds, AScriptIsReadFromStandardInput) {
  const fs::path dir = kurvex_test::ScratchDir();
  const Outcome o =
      RunShell(dir, "printf 'key Enter\\nshot menu.png\\nkey x\\nkey y\\n' | \"$KURVEX\" --headless --script - VGA");
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  EXPECT_EQ(kurvex_test::ReadPicture(dir / "menu.png").Height, 480);
  const Outcome bad = RunShell(dir, "printf 'key a\\nclick middle\\n' | \"$KURVEX\" --headless --script -");
  EXPECT_EQ(bad.ExitCode, 2);
  EXPECT_NE(bad.Err.find("on standard input: line 2"), std::string::npos) << bad.Err;
}

TEST(ScriptBounds, ALongTypeLineIsKeptOnceAndRunsInLittleMemory) {
  // 200,000 characters: each one a copy of the line would take 40 GB. The
  // digits are no hot letters, so the menu bar takes them and waits on.
  const fs::path dir = kurvex_test::ScratchDir();
  const Outcome o = RunShell(dir, "{ echo 'key Enter'; printf 'type '; head -c 200000 /dev/zero | tr '\\0' 7; "
                                  "echo; echo 'shot end.png'; } >long.txt && " +
                                      Limited(1024, "\"$KURVEX\" --headless --script long.txt VGA"));
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  EXPECT_EQ(o.Err, "");
  EXPECT_TRUE(fs::exists(dir / "end.png")) << "every character was typed before the shot";
}

TEST(ScriptBounds, MessagesQuotingInputShowItsControlBytesEscaped) {
  const Case cases[] = {
      {"a script line", "printf 'bogus \\033]0;PWNED\\a\\033[2J\\n' >bad.txt && \"$KURVEX\" --headless --script bad.txt",
       "\"bogus \\x1b]0;PWNED\\x07\\x1b[2J\""},
      {"an argument", "\"$KURVEX\" --headless $'--bo\\033[2Jgus'", "--bo\\x1b[2Jgus"},
      {"a script's name", "\"$KURVEX\" --headless --script $'no\\033[2Jwhere'", "no\\x1b[2Jwhere"},
      {"an equation", "\"$KURVEX\" --headless --plot $'Q=\\033[2J' --screenshot p.png", "Q=\\x1b[2J"},
      {"a picture's name", "\"$KURVEX\" --headless --plot Y=X --screenshot $'no/\\033[2J/p.png'",
       "no/\\x1b[2J/p.png"},
      {"a byte that is not UTF-8", "\"$KURVEX\" --headless --set $'\\xff=1' --plot Y=X --screenshot p.png",
       "\"\\xff\""},
  };
  for (const Case& c : cases) {
    const fs::path dir = kurvex_test::ScratchDir();
    const Outcome o = RunShell(dir, c.Shell);
    // Refused input exits 2; a picture that cannot be written, 1.
    EXPECT_EQ(o.ExitCode, c.What == std::string("a picture's name") ? 1 : 2) << c.What << ": " << o.Err;
    EXPECT_FALSE(HasRawControlByte(o.Err)) << c.What << ": " << o.Err;
    EXPECT_NE(o.Err.find(c.Said), std::string::npos) << c.What << ": " << o.Err;
  }
}

}  // namespace
