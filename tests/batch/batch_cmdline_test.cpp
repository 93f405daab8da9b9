// The batch options on the command line, and the idle line the batch scripts rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/batch.h"
#include "launch/cmdline.h"
#include "backends/headless/headless_backend.h"
#include "support/program_harness.h"

namespace {

TEST(BatchCommandLine, RepeatedOptionsKeepTheirOrderAndEitherSpelling) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"kurvex", "--headless", "--plot", "Y=X", "--set=XMin=-2", "--plot=R=2",
                                "--set", "radians=0", "--style", "line", "--3d", "--screenshot", "a.png", "EGA"},
                               cl, error))
      << error;
  EXPECT_TRUE(IsBatch(cl));
  EXPECT_EQ(cl.Plots, (std::vector<std::string>{"Y=X", "R=2"}));
  EXPECT_EQ(cl.Settings, (std::vector<std::string>{"XMin=-2", "radians=0"}));
  EXPECT_EQ(cl.Style, "line");
  EXPECT_TRUE(cl.ThreeD);
  EXPECT_EQ(cl.AdapterArgs, (std::vector<std::string>{"EGA"}));
}

TEST(BatchCommandLine, ValuesAreTypedAsTheShortestTextThatReadsBackTheSame) {
  for (double v : {0.0, -3.25, 0.1, 1.0 / 3.0, 6.283185307, 1e-30, -1.7e38, 123456789.125}) {
    const std::string text = ExactText(v);
    EXPECT_EQ(std::stod(text), v) << text;
    EXPECT_LE(text.size(), 24u) << text;
  }
  EXPECT_EQ(ExactText(0.1), "0.1");
  EXPECT_EQ(ExactText(-3.25), "-3.25");
}

// Blanks around a value count alike on either side; a value the program's reals
// cannot hold is refused at either end of their range, a zero is not.
TEST(BatchCommandLine, SetValuesAreReadWithinTheProgramsReals) {
  struct Case {
    const char* Set;
    bool Taken;
    double XMin;
  };
  const Case cases[] = {
      {"XMin=5", true, 5},        {"XMin= 5", true, 5},     {"XMin=5 ", true, 5},
      {" XMin = 5 ", true, 5},    {"XMin=-1.7E38", true, -1.7e38}, {"XMin=2.9E-39", true, 2.9e-39},
      {"XMin=0.000E-50", true, 0}, {"XMin=-0", true, 0},     {"XMin=1.8E38", false, 0},
      {"XMin=1e-45", false, 0},   {"XMin=0.0001E-38", false, 0}, {"XMin=5 5", false, 0},
  };
  for (const Case& c : cases) {
    CommandLine cl;
    cl.Settings = {c.Set};
    cl.Plots = {"Y=X"};
    BatchRequest request;
    std::string error;
    EXPECT_EQ(ReadBatchRequest(cl, request, error), c.Taken) << c.Set << ": " << error;
    if (c.Taken) {
      EXPECT_EQ(request.Values[static_cast<int>(BatchField::XMin)], c.XMin) << c.Set;
    }
  }
}

TEST(BatchCommandLine, TheScriptEntersOnlyWhatWasAskedFor) {
  BatchRequest plain;
  plain.Equations = {"Y=X"};
  const std::string keys = BatchScript(plain, FindBatchStart({"VGA"}, MissingPalettes()));
  EXPECT_EQ(keys.find("type a\n"), std::string::npos) << "no setting, so Axis Info is left alone:\n" << keys;
  EXPECT_EQ(keys.find("type o"), std::string::npos) << keys;
  BatchRequest polar;
  polar.Equations = {"R=2", "R=3"};
  polar.Values[static_cast<int>(BatchField::EndAngle)] = 2.5;
  const std::string answered = BatchScript(polar, FindBatchStart({"VGA"}, MissingPalettes()));
  // Both plots answer the end angle exactly and keep the start angle in force.
  size_t count = 0;
  for (size_t at = answered.find("type 2.5\n"); at != std::string::npos; at = answered.find("type 2.5\n", at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << answered;
}

// Keys typed while a plot runs are read by its cancel test; an idle line holds
// the next ones back until the plot is done.
TEST(BatchCommandLine, AnIdleLineWaitsForThePlotToFinish) {
  struct Case {
    const char* What;
    const char* Between;
    bool SecondEntryTaken;
  };
  const Case cases[] = {
      {"with an idle line", "idle\n", true},
      {"without one the plot swallows the next key", "", false},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(std::string("key Enter\nidle\ntype e\ntype Y=SIN(X)\nkey Enter\nkey Alt+G\n") +
                                      c.Between + "type e\nkey Esc\ntype Y=X\nkey Enter\nidle\n");
    ASSERT_TRUE(run.Shell) << c.What;
    EXPECT_EQ(run.Shell->Settings.Equation == "Y=X", c.SecondEntryTaken) << c.What << ": "
                                                                         << run.Shell->Settings.Equation;
  }
  HeadlessScript script;
  std::string error;
  EXPECT_FALSE(ParseHeadlessScript("idle 5\n", script, error));
  EXPECT_NE(error.find("idle takes nothing"), std::string::npos) << error;
}

}  // namespace
