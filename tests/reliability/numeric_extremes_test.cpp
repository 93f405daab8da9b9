// Axis settings at the ends of what the number entry takes (±1E38, 1E-38, 0,
// a minimum equal to its maximum), entered through the menus, in 2-D and 3-D,
// under every kind of plot: each run ends, and the plots draw nothing outside
// the graph window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/layout.h"
#include "core/graph.h"
#include "support/program_harness.h"

namespace {

// One value entered through Axis Info: the hot letters after "a" that reach
// the item ("xn" is X minimum, "s" the sample interval), and the text typed.
struct Entry {
  const char* Item;
  const char* Value;
};

struct Case {
  const char* Name;
  std::vector<Entry> Entries;
  const char* StartAngle = nullptr;  // typed at the polar plot's prompts; null takes the offered value
  const char* EndAngle = nullptr;
};

std::vector<Entry> Range(char axis, const char* min, const char* max) {
  return {{axis == 'x' ? "xn" : axis == 'y' ? "yn" : "zn", min}, {axis == 'x' ? "xx" : axis == 'y' ? "yx" : "zx", max}};
}

std::vector<Entry> Intervals(const char* v) { return {{"xa", v}, {"ya", v}, {"za", v}}; }

std::vector<Case> Cases() {
  std::vector<Case> cases = {{"Defaults", {}}};
  struct RangeCase {
    const char* Name;
    const char* Min;
    const char* Max;
  };
  const RangeCase ranges[] = {
      {"Widest", "-1E38", "1E38"},     {"WidestReversed", "1E38", "-1E38"}, {"Tiniest", "-1E-38", "1E-38"},
      {"AllZero", "0", "0"},           {"EqualEnds", "5", "5"},             {"BothAtTheTop", "1E38", "1E38"},
  };
  for (char axis : {'x', 'y', 'z'}) {
    for (const RangeCase& r : ranges) {
      cases.push_back({"", Range(axis, r.Min, r.Max)});
      cases.back().Name = r.Name;
    }
  }
  for (const char* v : {"1E38", "1E-38", "0", "-1E38"}) {
    cases.push_back({"Intervals", Intervals(v)});
    cases.push_back({"SampleInterval", {{"s", v}}});
  }
  const char* angles[][2] = {{"0", "1E38"}, {"-1E38", "1E38"}, {"1E-38", "1E-38"}, {"5", "5"}, {"1E38", "0"}};
  for (const auto& a : angles) cases.push_back({"Angles", {}, a[0], a[1]});
  Case all{"EverythingAtOnce", {}};
  for (char axis : {'x', 'y', 'z'}) {
    for (const Entry& e : Range(axis, "-1E38", "1E38")) all.Entries.push_back(e);
  }
  for (const Entry& e : Intervals("1E-38")) all.Entries.push_back(e);
  all.Entries.push_back({"s", "1E-38"});
  all.StartAngle = "-1E38";
  all.EndAngle = "1E38";
  cases.push_back(all);
  return cases;
}

// Every kind of plot and relation; a surface outside 3-D mode is refused with a
// message, which the key after it takes.
const char* const Equations[] = {"Y=X*X", "Y>SIN(X)", "X<=Y*Y", "X=1/Y", "R=T", "R>=T/2", "Z=X*Y", "Z<X+Y"};

std::string NumberKeys(const char* value) { return std::string("key Esc\ntype ") + value + "\nkey Enter\n"; }

// The settings of the case, then each equation entered and, when graph is
// set, graphed: a plot still running when the program has been busy for ten
// seconds is cancelled.
std::string Script(const Case& c, bool is3D, bool graph) {
  std::string s = "key Enter\nwait 100\n";
  if (is3D) s += "type ad\nkey Esc\nkey Esc\n";
  for (const Entry& e : c.Entries) {
    s += std::string("type a") + e.Item + "\n" + NumberKeys(e.Value) + "key Esc\nkey Esc\nkey Esc\n";
  }
  for (const char* equation : Equations) {
    // Esc clears the equation offered for editing; on an empty line it would leave.
    s += std::string("key Alt+E\n") + (equation == Equations[0] ? "" : "key Esc\n") + "type " + equation +
         "\nkey Enter\n";
    if (!graph) continue;
    s += "key Alt+G\n";
    if (equation[0] == 'R') {
      s += c.StartAngle != nullptr ? NumberKeys(c.StartAngle) : "key Enter\n";
      s += c.EndAngle != nullptr ? NumberKeys(c.EndAngle) : "key Enter\n";
    }
    s += "idle\nkey Esc\n";
  }
  return s;
}

struct GraphWindow {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Inside(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

GraphWindow WindowOf(const ProgramRun& run) {
  ScopedPlatform bound(*run.Machine);
  return {GraphLeft(), GraphTop(), GetMaxX(), GraphBottom()};
}

struct Differences {
  int Outside = 0;
  int Inside = 0;
};

Differences Compare(const ProgramRun& a, const ProgramRun& b, const GraphWindow& w) {
  Differences d;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
      (w.Inside(x, y) ? d.Inside : d.Outside) += 1;
    }
  }
  return d;
}

size_t ScriptLines(const std::string& script) {
  HeadlessScript parsed;
  std::string error;
  return ParseHeadlessScript(script, parsed, error) ? parsed.Lines.size() : 0;
}

void ExpectRanToTheEnd(const ProgramRun& run, const std::string& script, const std::string& what) {
  EXPECT_EQ(run.ExitCode, 0) << what;
  ASSERT_NE(run.Headless, nullptr) << what;
  EXPECT_EQ(run.Headless->NextLine(), ScriptLines(script)) << what << ": every line was carried out";
  for (const std::string& e : run.Headless->Errors()) ADD_FAILURE() << what << ": " << e;
}

double AxisSettings::*FieldOf(std::string_view item) {
  struct Named {
    const char* Item;
    double AxisSettings::*Field;
  };
  static constexpr Named fields[] = {
      {"xn", &AxisSettings::XMin}, {"xx", &AxisSettings::XMax}, {"xa", &AxisSettings::XIntervals},
      {"yn", &AxisSettings::YMin}, {"yx", &AxisSettings::YMax}, {"ya", &AxisSettings::YIntervals},
      {"zn", &AxisSettings::ZMin}, {"zx", &AxisSettings::ZMax}, {"za", &AxisSettings::ZIntervals},
      {"s", &AxisSettings::SampleInterval},
  };
  for (const Named& f : fields) {
    if (item == f.Item) return f.Field;
  }
  return nullptr;
}

// The values reached the settings: the run tested what it claims to.
void ExpectEntered(const ProgramRun& run, const Case& c, bool is3D, const std::string& what) {
  const AxisSettings& axis = run.Shell->Settings.Axis;
  EXPECT_EQ(axis.Is3D, is3D ? 1 : 0) << what;
  for (const Entry& e : c.Entries) {
    // The sample interval is refused outside 3-D mode.
    if (std::string_view(e.Item) == "s" && !is3D) continue;
    EXPECT_EQ(axis.*FieldOf(e.Item), std::strtod(e.Value, nullptr)) << what << ", item " << e.Item;
  }
  if (c.StartAngle != nullptr) {
    EXPECT_EQ(axis.StartAngle, std::strtod(c.StartAngle, nullptr)) << what;
    EXPECT_EQ(axis.EndAngle, std::strtod(c.EndAngle, nullptr)) << what;
  }
}

struct Param {
  Case Settings;
  bool Is3D;
};

// How GoogleTest shows a case (and CTest names it): by its name, not its bytes,
// which hold pointers that change from build to build.
void PrintTo(const Param& p, std::ostream* os) { *os << p.Settings.Name << (p.Is3D ? " in 3-D" : " in 2-D"); }

class NumericExtremes : public ::testing::TestWithParam<Param> {};

TEST_P(NumericExtremes, EveryPlotEndsAndDrawsOnlyInTheGraphWindow) {
  const Param& p = GetParam();
  const std::string what = std::string(p.Settings.Name) + (p.Is3D ? " in 3-D" : " in 2-D");
  const std::string withPlots = Script(p.Settings, p.Is3D, true);
  const std::string without = Script(p.Settings, p.Is3D, false);
  const ProgramRun plotted = RunProgram(withPlots);
  const ProgramRun reference = RunProgram(without);
  ExpectRanToTheEnd(plotted, withPlots, what + ", plotted");
  ExpectRanToTheEnd(reference, without, what + ", not plotted");
  ExpectEntered(plotted, p.Settings, p.Is3D, what);
  ASSERT_GT(plotted.Width(), 0) << what;
  ASSERT_EQ(plotted.Width(), reference.Width()) << what;
  const Differences d = Compare(plotted, reference, WindowOf(plotted));
  EXPECT_EQ(d.Outside, 0) << what << ": pixels changed outside the graph window\n"
                          << SaveScreenForFailure(plotted);
  // The defaults must show the curves, or the comparison proves nothing.
  if (p.Settings.Entries.empty() && p.Settings.StartAngle == nullptr) {
    EXPECT_GT(d.Inside, 1000) << what;
  }
}

std::vector<Param> Params() {
  std::vector<Param> params;
  for (bool is3D : {false, true}) {
    for (const Case& c : Cases()) params.push_back({c, is3D});
  }
  return params;
}

std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
  std::string name = std::to_string(info.index) + "_" + info.param.Settings.Name;
  if (!info.param.Settings.Entries.empty()) {
    const Entry& e = info.param.Settings.Entries.front();
    name += std::string("_") + e.Item;
  }
  return name + (info.param.Is3D ? "_3D" : "_2D");
}

INSTANTIATE_TEST_SUITE_P(Settings, NumericExtremes, ::testing::ValuesIn(Params()), ParamName);

}  // namespace
