// A batch rendering is the picture a person gets by typing the same equations
// and settings: the executable's --plot picture against a hand-written script
// run through the whole program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/executable.h"
#include "support/headless_fixture.h"
#include "support/program_harness.h"

namespace {

using kurvex_test::Picture;
using kurvex_test::ReadPicture;

struct Curve {
  int Color;
  int AtLeast;  // pixels of it inside the graph window
};

struct Case {
  const char* What;
  std::vector<std::string> Args;  // before --screenshot
  // What a person types for the same after the title page, leaving the bar's
  // highlight where the batch leaves it (a hot key like Alt+E may leave it elsewhere).
  std::string Keys;
  std::string Adapter;
  std::vector<Curve> Curves;
};

// Inside the graph window of every mode: clear of the menu bar, panels and status bar.
constexpr int Left = 20, Top = 20, Right = 630, Bottom = 180;

void ExpectSamePicture(const Case& c) {
  const auto dir = kurvex_test::ScratchDir();
  std::vector<std::string> args = {"--headless"};
  args.insert(args.end(), c.Args.begin(), c.Args.end());
  args.insert(args.end(), {"--screenshot", "batch.png", c.Adapter});
  const kurvex_test::Outcome o = kurvex_test::RunKurvex(dir, args);
  ASSERT_EQ(o.ExitCode, 0) << c.What << ": " << o.Err;

  const ProgramRun byHand = RunProgram("key Enter\nidle\n" + c.Keys, {c.Adapter});
  std::string error;
  ASSERT_TRUE(byHand.WriteScreen((dir / "hand.png").string(), error)) << error;
  for (const Curve& curve : c.Curves) {
    EXPECT_GE(byHand.CountColor(Left, Top, Right, Bottom, curve.Color), curve.AtLeast)
        << c.What << ": colour " << curve.Color << " drawn by hand; " << SaveScreenForFailure(byHand);
  }
  const Picture batch = ReadPicture(dir / "batch.png");
  const Picture hand = ReadPicture(dir / "hand.png");
  ASSERT_EQ(batch.Width, hand.Width) << c.What;
  ASSERT_EQ(batch.Height, hand.Height) << c.What;
  int differing = 0;
  for (size_t i = 0; i < batch.Rgb.size(); ++i) differing += batch.Rgb[i] != hand.Rgb[i];
  EXPECT_EQ(differing, 0) << c.What << ": pixels that differ; batch picture in " << dir;
}

TEST(BatchRender, SamePixelsAsTheSameEquationsTypedByHand) {
  const Case cases[] = {
      {"a Y= plot with its asymptote on a shifted, stretched range",
       {"--set", "XMin=-3.25", "--set", "ymax=6.5", "--plot", "y = 1/x"},
       "type ax\ntype n\nkey Esc\ntype -3.25\nkey Enter\nkey Esc\ntype y\ntype x\nkey Esc\ntype 6.5\nkey Enter\n"
       "key Esc\nkey Esc\ntype e\ntype Y=1/X\nkey Enter\nkey Alt+G\nidle\n",
       "VGA",
       {{15, 150}}},
      {"an inequality hatched with line connecting points on EGA",
       {"--style", "line", "--plot", "Y>X^2/4-3"},
       "type ol\ntype e\ntype y>x^2/4-3\nkey Enter\nkey Alt+G\nidle\n",
       "EGA",
       {{15, 300}}},
      {"a polar rose between the angles set",
       {"--set", "StartAngle=0.5", "--set", "EndAngle=2.75", "--plot", "R=5*SIN(3*T)"},
       "type e\ntype R=5*SIN(3*T)\nkey Enter\nkey Alt+G\nkey Esc\ntype .5\nkey Enter\nkey Esc\ntype 2.75\n"
       "key Enter\nidle\n",
       "VGA",
       {{15, 100}}},
      {"a polar plot in degrees, no dots, on CGA",
       {"--set", "Radians=0", "--set", "DotsOn=0", "--set", "EndAngle=300", "--plot", "r=4"},
       "type mn\ntype ao\nkey Esc\ntype e\ntype r=4\nkey Enter\nkey Alt+G\nkey Esc\nkey Esc\nkey Esc\n"
       "type 300\nkey Enter\nidle\n",
       "CGA",
       {{1, 100}}},
      {"a surface with its own sample interval and Z range",
       {"--3d", "--set", "SampleInterval=0.75", "--set", "ZMax=4", "--plot", "Z=SIN(X)*COS(Y)"},
       "type ad\ntype zx\nkey Esc\ntype 4\nkey Enter\nkey Esc\ntype s\nkey Esc\ntype 0.75\nkey Enter\nkey Esc\n"
       "type e\ntype Z=SIN(X)*COS(Y)\nkey Enter\nkey Alt+G\nidle\n",
       "VGA",
       {{15, 1000}}},
      {"three curves accumulate in successive colours",
       {"--plot", "Y=X", "--plot", "Y=-X", "--plot", "Y=X^2/5"},
       "key Alt+E\ntype Y=X\nkey Enter\nkey Alt+G\nidle\nkey Alt+E\nkey Esc\ntype Y=-X\nkey Enter\nkey Alt+G\nidle\n"
       "type e\nkey Esc\ntype Y=X^2/5\nkey Enter\nkey Alt+G\nidle\n",
       "VGA",
       {{15, 100}, {2, 100}, {3, 100}}},
  };
  for (const Case& c : cases) ExpectSamePicture(c);
}

// Values are used exactly as given, not as the two decimals the entry line offers.
TEST(BatchRender, SetValuesAreNotRoundedToTwoDecimals) {
  const auto dir = kurvex_test::ScratchDir();
  const kurvex_test::Outcome o = kurvex_test::RunKurvex(
      dir, {"--headless", "--set", "XIntervals=0.333", "--plot", "Y=X", "--screenshot", "exact.png", "VGA"});
  ASSERT_EQ(o.ExitCode, 0) << o.Err;
  const ProgramRun rounded =
      RunProgram("key Enter\nidle\ntype axa\nkey Esc\ntype 0.33\nkey Enter\nkey Esc\nkey Esc\n"
                 "key Alt+E\ntype Y=X\nkey Enter\nkey Alt+G\nidle\n");
  std::string error;
  ASSERT_TRUE(rounded.WriteScreen((dir / "rounded.png").string(), error)) << error;
  EXPECT_NE(ReadPicture(dir / "exact.png").Rgb, ReadPicture(dir / "rounded.png").Rgb)
      << "ticks 0.333 apart land elsewhere than ticks 0.33 apart";
}

// A surface of fine samples runs far past the ten seconds a script waits for
// a shot: the batch waits it out as a person would, so the picture is finished.
TEST(BatchRender, ALongPlotIsWaitedForToTheEnd) {
  const auto dir = kurvex_test::ScratchDir();
  const kurvex_test::Outcome fine = kurvex_test::RunKurvex(
      dir, {"--headless", "--3d", "--set", "SampleInterval=0.05", "--plot", "Z=SIN(X)*COS(Y)", "--screenshot",
            "fine.png", "VGA"});
  ASSERT_EQ(fine.ExitCode, 0) << fine.Err;
  const kurvex_test::Outcome quick = kurvex_test::RunKurvex(
      dir, {"--headless", "--3d", "--plot", "Z=SIN(X)*COS(Y)", "--screenshot", "quick.png", "VGA"});
  ASSERT_EQ(quick.ExitCode, 0) << quick.Err;
  const Picture a = ReadPicture(dir / "fine.png");
  const Picture b = ReadPicture(dir / "quick.png");
  ASSERT_EQ(a.Height, 480);
  ASSERT_EQ(b.Height, 480);
  // The status bar is back to its idle text in both, not telling of a plot under way.
  for (int y = 462; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(a.At(x, y), b.At(x, y)) << "status bar pixel " << x << "," << y;
}

// Half of the surface of LN(X) is undefined: long stretches of samples draw
// nothing. The plot is still under way there, and the picture is taken once it
// has ended: the surface drawn, the status bar idle as after a surface that
// draws all along (Z=0). Z=1/0 is undefined everywhere and draws no surface.
TEST(BatchRender, APlotThatDrawsNothingForALongStretchIsStillWaitedFor) {
  const auto dir = kurvex_test::ScratchDir();
  const auto plot = [&dir](const char* equation, const char* file) {
    const kurvex_test::Outcome o = kurvex_test::RunKurvex(
        dir, {"--headless", "--3d", "--set", "SampleInterval=0.25", "--plot", equation, "--screenshot", file, "VGA"});
    EXPECT_EQ(o.ExitCode, 0) << equation << ": " << o.Err;
    return ReadPicture(dir / file);
  };
  const Picture ln = plot("Z=LN(X)", "ln.png");
  const Picture none = plot("Z=1/0", "none.png");
  const Picture flat = plot("Z=0", "flat.png");
  ASSERT_EQ(ln.Height, 480);
  ASSERT_EQ(none.Height, 480);
  ASSERT_EQ(flat.Height, 480);
  int surface = 0;
  for (int y = Top; y <= 440; ++y)
    for (int x = Left; x <= Right; ++x) surface += ln.At(x, y) != none.At(x, y);
  EXPECT_GT(surface, 20000) << "pixels of the surface in the graph window";
  for (int y = 462; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(ln.At(x, y), flat.At(x, y)) << "status bar pixel " << x << "," << y << " tells of a plot under way";
}

}  // namespace
