// The command line as a user meets it: arguments in, the exit code, the words
// of the message and the files the run leaves, for the real executable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/graph.h"
#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

// The files a run left in its directory, the captured output aside.
std::vector<std::string> FilesLeft(const fs::path& dir) {
  std::vector<std::string> names;
  // Only the top level is listed: a subdirectory counts as one name and its contents are not
  // looked into.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != "stdout.txt" && name != "stderr.txt") names.push_back(name);
  }
  // A directory is walked in no particular order. Sorting lets the result be compared directly
  // with an expected list, which must itself be written in ascending order, as a.png before s.kvx.
  std::sort(names.begin(), names.end());
  return names;
}

struct Case {
  const char* What;
  std::vector<std::string> Args;
  int ExitCode;
  std::vector<std::string> Said;   // words of the message on stderr; none: stderr stays empty
  std::vector<std::string> Files;  // every file left behind
};

// Runs one row and reports through EXPECT alone, so a row that fails still shows its other
// mismatches and the rows after it still run.
void Check(const Case& c) {
  // The file list is compared exactly at the end, which works only if the directory starts empty,
  // so each row asks for its own.
  const fs::path dir = kurvex_test::ScratchDir();
  const kurvex_test::Outcome o = kurvex_test::RunKurvex(dir, c.Args);
  EXPECT_EQ(o.ExitCode, c.ExitCode) << c.What << ": " << o.Err;
  // An empty Said is a strict demand, not a missing one: the loop below would check nothing, so a
  // run that should be quiet is held to an empty stderr here.
  if (c.Said.empty()) {
    EXPECT_EQ(o.Err, "") << c.What;
  }
  // Each fragment is searched for on its own, in any order. A row can thus name the start and the
  // end of a list, as "Black, Blue" and "White", without fixing what lies between.
  for (const std::string& word : c.Said) EXPECT_NE(o.Err.find(word), std::string::npos) << c.What << ": " << o.Err;
  // With an empty Files this also shows that a refused run left no picture behind, under any name.
  EXPECT_EQ(FilesLeft(dir), c.Files) << c.What << ": " << o.Err;
}

TEST(CommandLineTable, OptionsValuesAndWords) {
  const Case cases[] = {
      // An option is never the value of the one before it.
      {"a picture named like the next option", {"--headless", "--screenshot", "--plot", "Y=X"}, 2,
       {"--screenshot needs a FILE", "./--plot"}, {}},
      {"an equation that is the next option", {"--headless", "--plot", "--screenshot", "a.png"}, 2,
       {"--plot needs an EQUATION"}, {}},
      {"a style that is the next option", {"--headless", "--style", "--plot", "Y=X", "--screenshot", "a.png"}, 2,
       {"--style needs a KIND"}, {}},
      {"a script that is the next option", {"--headless", "--script", "-h"}, 2, {"--script needs a FILE"}, {}},
      {"a file named like an option, given with =", {"--headless", "--screenshot=--plot"}, 0, {}, {"--plot"}},
      {"a file named like an option, given as a path", {"--headless", "--screenshot", "./--plot"}, 0, {}, {"--plot"}},
      // No word is dropped.
      {"a second equation without its --plot", {"--headless", "--plot", "Y=X", "Y=X^2", "--screenshot", "a.png"}, 2,
       {"\"Y=X^2\"", "each equation needs its own --plot"}, {}},
      {"an equation first, the adapter last", {"--headless", "--plot", "Y=X", "Y=X^2", "--screenshot", "a.png", "VGA"},
       2, {"each equation needs its own --plot"}, {}},
      {"an adapter misspelt", {"--headless", "--plot", "Y=X", "--screenshot", "a.png", "VAG"}, 2,
       {"\"VAG\" is no adapter", "VGA, EGA or CGA"}, {}},
      {"a stray word before the adapter", {"--headless", "--screenshot", "a.png", "fast", "EGA"}, 2,
       {"\"fast\"", "only the adapter"}, {}},
      {"two adapters", {"--headless", "--screenshot", "a.png", "EGA", "VGA"}, 2, {"named once"}, {}},
      {"an equation without --plot in a plain run", {"--headless", "Y=X"}, 2, {"drawn with --plot"}, {}},
      {"the adapter in any case, after --", {"--headless", "--screenshot", "a.png", "--", "cga"}, 0, {}, {"a.png"}},
      // Equations the program would not read as written.
      {"a misspelt function", {"--headless", "--plot", "Y=SIM(X)", "--screenshot", "a.png"}, 2,
       {"--plot Y=SIM(X): SIM is not a function (ABS, SIN, COS"}, {}},
      {"a product without *", {"--headless", "--plot", "Y=2X", "--screenshot", "a.png"}, 2, {"write 2*X"}, {}},
      {"an unclosed bracket", {"--headless", "--plot", "Y=SIN(X", "--screenshot", "a.png"}, 2,
       {"\"(\" at character 6 is never closed"}, {}},
      {"an empty right side", {"--headless", "--plot", "Y=", "--screenshot", "a.png"}, 2,
       {"nothing follows the relation"}, {}},
      {"a later equation that is wrong", {"--headless", "--plot", "Y=X", "--plot", "Y=X*", "--screenshot", "a.png"}, 2,
       {"--plot Y=X*:", "has nothing after it"}, {}},
      // Colours through the Misc. menu's lists.
      {"colours by the lists' names, any case",
       {"--headless", "--set", "BackgroundColor=white", "--set", "axiscolor=DarkGray", "--set", "GraphColor=Red",
        "--plot", "Y=SIN(X)", "--screenshot", "a.png"},
       0, {}, {"a.png"}},
      {"a colour no list shows", {"--headless", "--set", "BackgroundColor=Purple", "--plot", "Y=X", "--screenshot",
       "a.png"}, 2, {"BackgroundColor is one of Black, Blue", "White"}, {}},
      {"colour 0 by the name of another list", {"--headless", "--set", "GraphColor=Black", "--plot", "Y=X",
       "--screenshot", "a.png"}, 2, {"GraphColor is one of Background, Blue"}, {}},
      {"an unknown colour setting", {"--headless", "--set", "TextColor=Red", "--plot", "Y=X", "--screenshot", "a.png"},
       2, {"unknown setting \"TextColor\"", "StatusBackground"}, {}},
      // Pictures that cannot be written are found out before the run.
      {"a plain run into a missing directory", {"--headless", "--screenshot", "no/such/a.png"}, 1,
       {"cannot write into"}, {}},
      {"a plain run into a directory", {"--headless", "--screenshot", "."}, 1, {"is a directory"}, {}},
      // --help says what a stranger needs.
      {"the help", {"--help"}, 0, {}, {}},
  };
  for (const Case& c : cases) Check(c);
}

// The table's help row checks only the exit code and a silent stderr, since a Case has no field
// for standard output; the wording is checked here.
TEST(CommandLineTable, HelpTellsTheExitCodesTheManualAndTheKeyLog) {
  const kurvex_test::Outcome o = kurvex_test::RunKurvex(kurvex_test::ScratchDir(), {"--help"});
  EXPECT_EQ(o.ExitCode, 0);
  // These are matched as fixed text, spaces included, so breaking a line of the help inside one of
  // them fails the test.
  for (const char* words : {"Exit codes: 0", "1 the run failed", "2 refused", "man kurvex", "KURVEX_KEYLOG",
                            "--headless", "--script", "--plot", "GraphColor"})
    EXPECT_NE(o.Out.find(words), std::string::npos) << words << "\n" << o.Out;
}

// A PNG is no text: written to a terminal it is refused before the run.
TEST(CommandLineTable, APictureOnStandardOutputRefusesATerminal) {
  if (!kurvex_test::HaveTool("script")) GTEST_SKIP() << "script (util-linux) gives the run a terminal";
  // The script tool runs the command with a pseudo-terminal as its standard output; -e makes it
  // pass on the command's exit status, and /dev/null takes the typescript. The status is echoed
  // into the output because the shell itself ends with that of echo.
  const kurvex_test::Outcome o = kurvex_test::RunShell(
      kurvex_test::ScratchDir(), "script -qec \"$KURVEX --headless --screenshot -\" /dev/null; echo \"exit $?\"");
  // The message is looked for in Out, not Err: on the pseudo-terminal the run's two streams arrive
  // as one.
  EXPECT_NE(o.Out.find("standard output is a terminal"), std::string::npos) << o.Out;
  EXPECT_NE(o.Out.find("exit 1"), std::string::npos) << o.Out;
  // The signature at the start of a PNG file contains these three letters, so even the first bytes
  // of a picture would be found.
  EXPECT_EQ(o.Out.find("PNG"), std::string::npos) << "the picture reached the terminal";
}

// Scripts as the README tells them: a comment after an action, a byte order mark.
TEST(CommandLineTable, AScriptWithCommentsAndAByteOrderMarkRuns) {
  const fs::path dir = kurvex_test::ScratchDir();
  // The mark has to be the file's first three bytes. The temporary stream closes at the end of
  // this statement, so the script is completely written before the run. The first type line takes
  // its # along as text, hence the Esc before Y=X is typed again.
  std::ofstream(dir / "s.kvx") << "\xEF\xBB\xBF# a plot\n"
                                  "key Enter   # the title page\n"
                                  "idle\n"
                                  "key Alt+E # Enter Equation\n"
                                  "type Y=X # typed whole, # and all\n"
                                  "key Esc\n"
                                  "type Y=X\n"
                                  "key Enter\n"
                                  "key Shift+F12 # a PC key the program reads and ignores\n"
                                  "key Alt+G\n"
                                  "shot a.png # at rest\n";
  const kurvex_test::Outcome o = kurvex_test::RunKurvex(dir, {"--headless", "--script", "s.kvx"});
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  EXPECT_EQ(o.Err, "");
  // The script was put there before the run, so it is listed beside the picture.
  EXPECT_EQ(FilesLeft(dir), (std::vector<std::string>{"a.png", "s.kvx"}));
}

// A palette file in any state leaves the batch working: one that cannot be
// read is answered as a person would, named on stderr, and the picture is the
// one with the default colours.
TEST(CommandLineTable, EveryPaletteFileStateLeavesTheBatchWorking) {
  struct State {
    const char* What;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*Make)(const fs::path& file);
    // Chooses the expectation: the file's colours and a silent stderr, or the default colours and
    // a message.
    bool Readable;
  };
  // Both readable files hold eight bytes. The digits 1 to 8 are stored as characters, codes 49 to
  // 56, far above colour 15, and still count as readable. The FIFO has no writer, so a plain
  // blocking open for reading would hang the run.
  const State states[] = {
      {"a short file", [](const fs::path& f) { std::ofstream(f) << "abc"; }, false},
      {"an empty file", [](const fs::path& f) { std::ofstream(f) << ""; }, false},
      {"a directory", [](const fs::path& f) { fs::create_directory(f); }, false},
      {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0644); }, false},
      {"a good file", [](const fs::path& f) { std::ofstream(f) << std::string("\x01\x0e\x04\x01\x0e\x04\x0f\x02", 8); },
       true},
      {"a good file of colours beyond the screen's",
       [](const fs::path& f) { std::ofstream(f) << std::string("12345678", 8); }, true},
  };
  for (const char* adapter : {"VGA", "CGA"}) {
    const std::string file = std::string(adapter) == "CGA" ? "CGA.PAL" : "EGAVGA.PAL";
    // The setting makes the batch type its way through Axis Info as well as enter the equation, so
    // the keys after the palette message are tested on both.
    const std::vector<std::string> args = {"--headless", "--set", "XMin=-5", "--plot", "Y=SIN(X)", "--screenshot",
                                           "a.png", adapter};
    // No palette file is put here, so this picture shows the default colours. It is made anew for
    // each adapter because the two screens differ.
    const fs::path plain = kurvex_test::ScratchDir();
    ASSERT_EQ(kurvex_test::RunKurvex(plain, args).ExitCode, 0) << adapter;
    const kurvex_test::Picture reference = kurvex_test::ReadPicture(plain / "a.png");
    for (const State& state : states) {
      const std::string what = std::string(adapter) + ", " + file + " as " + state.What;
      // The states create the same name as a file, a directory or a FIFO, so they cannot share a
      // directory.
      const fs::path dir = kurvex_test::ScratchDir();
      state.Make(dir / file);
      const kurvex_test::Outcome o = kurvex_test::RunKurvex(dir, args);
      ASSERT_EQ(o.ExitCode, 0) << what << ": " << o.Err;
      const kurvex_test::Picture picture = kurvex_test::ReadPicture(dir / "a.png");
      if (state.Readable) {
        EXPECT_EQ(o.Err, "") << what;
        EXPECT_NE(picture.Rgb, reference.Rgb) << what << ": the file's colours are in the picture";
      } else {
        EXPECT_NE(o.Err.find("could not read the palette file " + file), std::string::npos) << what << ": " << o.Err;
        // The whole picture is compared, so a remnant of the palette message on the screen would
        // fail here too.
        EXPECT_EQ(picture.Rgb, reference.Rgb) << what << ": the picture has the default colours";
      }
    }
  }
}

// The nine colours land where the program draws them.
TEST(CommandLineTable, ColoursChosenThroughTheListsShowInThePicture) {
  const fs::path dir = kurvex_test::ScratchDir();
  // The nine settings get nine different colours, so a colour found in the picture points to one
  // setting. Only five of them are looked for below: background, menu bar, status background, axes
  // and curve.
  const kurvex_test::Outcome o = kurvex_test::RunKurvex(
      dir, {"--headless", "--set", "BackgroundColor=White", "--set", "MenuBackground=Green", "--set",
            "StatusBackground=Brown", "--set", "MenuText=Yellow", "--set", "MenuHighlight=Cyan", "--set",
            "MenuHighlight2=LightBlue", "--set", "StatusText=Magenta", "--set", "AxisColor=DarkGray", "--set",
            "GraphColor=LightRed", "--set", "DotsOn=0", "--plot", "Y=0", "--screenshot", "a.png"});
  ASSERT_EQ(o.ExitCode, 0) << o.Err;
  const kurvex_test::Picture p = kurvex_test::ReadPicture(dir / "a.png");
  // The fixed points below are meant for a screen 640 pixels wide.
  ASSERT_EQ(p.Width, 640);
  EXPECT_EQ(p.At(600, 100), PaletteRGB(15)) << "the graph window's background";
  EXPECT_EQ(p.At(630, 5), PaletteRGB(2)) << "the menu bar";
  // Brown was given to StatusBackground alone, so this also shows that the panel takes its
  // background from that setting.
  EXPECT_EQ(p.At(3, 200), PaletteRGB(6)) << "the intervals panel";
  // The axes in dark grey, and the curve Y=0 drawn over the X axis in light red.
  int axis = 0, curve = 0;
  // The count runs over the whole picture, not just the graph window; no other setting above was
  // given colour 8 or 12.
  for (uint32_t rgb : p.Rgb) {
    axis += rgb == PaletteRGB(8) ? 1 : 0;
    curve += rgb == PaletteRGB(12) ? 1 : 0;
  }
  // The bound is lower than the curve's because Y=0 covers the X axis, leaving the Y axis to
  // supply the grey.
  EXPECT_GT(axis, 300) << "dark grey axes";
  EXPECT_GT(curve, 500) << "a light red curve";
}

}  // namespace
