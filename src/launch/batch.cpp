#include "launch/batch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "app/kurvex.h"
#include "app/number_entry.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/startup.h"
#include "files/escape.h"
#include "core/graph.h"
#include "backends/headless/headless_backend.h"
#include "core/number_text.h"
#include "core/platform.h"
#include "pictures/png.h"
#include "plot/plotters.h"
#include "ui/marked_text.h"

namespace {

// One setting --set can name and where a person enters it: the Axis Info
// pull-down's sub-menu (group) and item hot letters, or a switch.
struct FieldSpec {
  const char* Name;
  BatchField Field;
  double AxisSettings::*Number;
  uint8_t AxisSettings::*Flag;
  char Group;  // hot letter of the axis's sub-menu; 0 when the item is on Axis Info itself
  char Item;   // hot letter of the item; 0 when it is not entered in Axis Info
};

constexpr FieldSpec Fields[] = {
    {"XMin", BatchField::XMin, &AxisSettings::XMin, nullptr, 'x', 'n'},
    {"XMax", BatchField::XMax, &AxisSettings::XMax, nullptr, 'x', 'x'},
    {"XIntervals", BatchField::XIntervals, &AxisSettings::XIntervals, nullptr, 'x', 'a'},
    {"YMin", BatchField::YMin, &AxisSettings::YMin, nullptr, 'y', 'n'},
    {"YMax", BatchField::YMax, &AxisSettings::YMax, nullptr, 'y', 'x'},
    {"YIntervals", BatchField::YIntervals, &AxisSettings::YIntervals, nullptr, 'y', 'a'},
    {"ZMin", BatchField::ZMin, &AxisSettings::ZMin, nullptr, 'z', 'n'},
    {"ZMax", BatchField::ZMax, &AxisSettings::ZMax, nullptr, 'z', 'x'},
    {"ZIntervals", BatchField::ZIntervals, &AxisSettings::ZIntervals, nullptr, 'z', 'a'},
    {"SampleInterval", BatchField::SampleInterval, &AxisSettings::SampleInterval, nullptr, 0, 's'},
    // The angles are answered at the polar plot's own prompts.
    {"StartAngle", BatchField::StartAngle, &AxisSettings::StartAngle, nullptr, 0, 0},
    {"EndAngle", BatchField::EndAngle, &AxisSettings::EndAngle, nullptr, 0, 0},
    {"Radians", BatchField::Radians, nullptr, &AxisSettings::Radians, 0, 0},
    {"DotsOn", BatchField::DotsOn, nullptr, &AxisSettings::DotsOn, 0, 0},
};

constexpr const char* StyleNames[] = {"smart", "line", "points"};
constexpr char StyleKeys[] = {'s', 'l', 'p'};
constexpr std::string_view EquationPrompt = "Enter Explicit Equation: ";
constexpr std::string_view EquationKinds = "YXRZ";
constexpr uint64_t BatchPatienceMs = 24ULL * 3600 * 1000;  // virtual: one poll a millisecond

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

const FieldSpec* FindField(std::string_view name) {
  for (const FieldSpec& f : Fields)
    if (Lower(name) == Lower(f.Name)) return &f;
  return nullptr;
}

const std::optional<double>& ValueOf(const BatchRequest& r, BatchField f) { return r.Values[static_cast<int>(f)]; }

// A switch that the run must toggle from its default of on.
bool SwitchedOff(const BatchRequest& r, BatchField f) {
  const std::optional<double>& v = ValueOf(r, f);
  return v.has_value() && *v == 0;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A digit other than 0 before the exponent: the number is not zero, however small.
bool NonZeroMantissa(std::string_view number) {
  for (char c : number) {
    if (c == 'E' || c == 'e') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

bool ReadSetting(std::string_view text, BatchRequest& out, std::string& error) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    error = "--set " + EscapedInput(text) + ": give NAME=VALUE";
    return false;
  }
  // Blanks around the name and the value are dropped, on either side alike.
  const std::string_view name = Trimmed(text.substr(0, eq));
  const std::string_view value = Trimmed(text.substr(eq + 1));
  const FieldSpec* field = FindField(name);
  if (field == nullptr) {
    error = "--set: unknown setting \"" + EscapedInput(name) +
            "\" (XMin, XMax, YMin, YMax, ZMin, ZMax, XIntervals, YIntervals, ZIntervals, SampleInterval, "
            "StartAngle, EndAngle, Radians, DotsOn)";
    return false;
  }
  // The entry line reads a value too small for the program's reals as 0; given
  // here, it is refused like one too large.
  double number = 0;
  if (!ReadNumber(value, number) || (number == 0 && NonZeroMantissa(value))) {
    error = "--set " + EscapedInput(text) + ": \"" + EscapedInput(value) +
            "\" is not a number the program can hold (0, or a magnitude from 2.9E-39 to 1.7E38)";
    return false;
  }
  if (field->Flag != nullptr && number != 0 && number != 1) {
    error = "--set " + EscapedInput(text) + ": " + field->Name + " is 0 or 1";
    return false;
  }
  out.Values[static_cast<int>(field->Field)] = number;
  return true;
}

bool ReadEquation(std::string_view text, bool threeD, BatchRequest& out, std::string& error) {
  std::string typed;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == ' ') continue;  // the entry drops blanks
    if (u < 33 || u > 126) {
      error = "--plot " + EscapedInput(text) + ": only printable ASCII characters can be typed";
      return false;
    }
    typed += c;
  }
  const std::string upper = UpperCase(typed);
  if (upper.empty() || EquationKinds.find(upper[0]) == std::string_view::npos) {
    error = "--plot " + EscapedInput(text) + ": an equation starts with Y, X, R or Z, e.g. Y=SIN(X)";
    return false;
  }
  if (upper.size() < 2 || std::string_view("=<>").find(upper[1]) == std::string_view::npos) {
    const std::string v(1, upper[0]);
    error = "--plot " + EscapedInput(text) + ": " + v + " has no relation: write " + v + "=, " + v + ">, " + v +
            ">=, " + v + "< or " + v + "<=";
    return false;
  }
  if (upper[0] == 'Z' && !threeD) {
    error = "--plot " + EscapedInput(text) + ": a Z= surface needs --3d";
    return false;
  }
  out.Equations.push_back(typed);
  return true;
}

// The surface's sample interval must leave it a grid, or the program stops at a message.
bool SurfacesDrawable(const BatchRequest& r, std::string& error) {
  AxisSettings axis;
  for (const FieldSpec& f : Fields)
    if (f.Number != nullptr && ValueOf(r, f.Field)) axis.*f.Number = *ValueOf(r, f.Field);
  axis.Is3D = 1;
  for (const std::string& e : r.Equations) {
    if (UpperCase(e)[0] == 'Z' && SurfaceLineSamples(axis) < 0) {
      error = "--plot " + EscapedInput(e) + ": the sample interval is too small for the surface";
      return false;
    }
  }
  return true;
}

// Every equation must fit the entry line of the screen in use, which takes no
// more. Text is measured by the style alone: no screen needs to be started.
bool EquationsFit(const CommandLine& cl, const BatchRequest& r, std::string& error) {
  Platform scratch;
  scratch.Io = std::make_unique<HeadlessBackend>(HeadlessScript{});
  ScopedPlatform bound(scratch);
  SetTextStyleFor(ChooseDriver(cl.AdapterArgs), HorizDir, LargeText);
  const int lastColumn = MaxScreenWidth - 1;  // every mode is 640 pixels wide
  for (const std::string& e : r.Equations) {
    if (MarkedWidth(UpperCase(e) + " " + std::string(EquationPrompt)) > lastColumn) {
      error = "--plot " + EscapedInput(e) + ": too long for the equation entry line of this screen";
      return false;
    }
  }
  return true;
}

// The picture's target can be written at the end: standard output, a FIFO or
// a device that lets us write, or a file in a directory that does. A directory
// is refused.
bool PictureWritable(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  if (path == "-") return true;
  std::error_code ec;
  const fs::path target(path);
  const fs::file_status status = fs::status(target, ec);  // through links, as the writer goes
  const std::string shown = "--screenshot " + EscapedInput(path);
  if (fs::is_directory(status)) {
    error = shown + ": is a directory";
    return false;
  }
  if (fs::is_fifo(status) || fs::is_character_file(status)) {
    if (::access(path.c_str(), W_OK) == 0) return true;
    error = shown + ": cannot be written";
    return false;
  }
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec) || ::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = shown + ": cannot write into " + EscapedInput(dir.string());
    return false;
  }
  return true;
}

void Entry(std::string& s, char item, double value) {
  s += std::string("type ") + item + "\nkey Esc\ntype " + ExactText(value) + "\nkey Enter\n";
}

// An angle prompt: the exact value asked for, else the one in force kept as it is
// (Esc empties the offered text, Esc on the empty line keeps the old value).
void AngleAnswer(std::string& s, const std::optional<double>& value) {
  if (value) {
    s += "key Esc\ntype " + ExactText(*value) + "\nkey Enter\n";
  } else {
    s += "key Esc\nkey Esc\n";
  }
}

// Escaped once more as it leaves: no control byte reaches the terminal.
void Complain(const std::string& message) {
  std::fprintf(stderr, "kurvex: %s\n", TerminalSafe(message).c_str());
}

// The run must have left the settings asked for; anything else means the keys
// went astray, and no picture is better than a wrong one.
bool ReachedRequest(const BatchRequest& r, const ProgramSettings& s, std::string& what) {
  bool polar = false;
  for (const std::string& e : r.Equations) polar = polar || UpperCase(e)[0] == 'R';
  for (const FieldSpec& f : Fields) {
    const std::optional<double>& v = ValueOf(r, f.Field);
    if (!v) continue;
    const bool angle = f.Field == BatchField::StartAngle || f.Field == BatchField::EndAngle;
    if (angle && !polar) continue;
    const double got = f.Number != nullptr ? s.Axis.*f.Number : s.Axis.*f.Flag;
    if (got != *v) what = f.Name;
  }
  if ((s.Axis.Is3D != 0) != r.ThreeD) what = "--3d";
  if (r.Style >= 0 && s.GraphStyle != r.Style) what = "--style";
  if (s.Equation != UpperCase(r.Equations.back())) what = "--plot " + r.Equations.back();
  return what.empty();
}

}  // namespace

bool WriteFinalScreen(const std::string& path, const HeadlessBackend& headless, std::string& error) {
  if (!headless.HasFinalScreen()) {
    error = "no screen is left to write to " + EscapedInput(path);
    return false;
  }
  // The screen's colour indices go straight into the picture's palette; a page
  // holding any other value is coloured pixel by pixel instead.
  const KeptScreen& screen = headless.FinalScreen();
  const std::vector<uint8_t>& page = screen.Indices;
  const bool indexed = IndicesBelow(page.data(), page.size(), 16);
  return indexed ? WritePngIndexed(path, page.data(), screen.Width, screen.Height, screen.Colours.data(), 16, error)
                 : WritePng(path, screen.RGB().data(), screen.Width, screen.Height, error);
}

std::string ExactText(double value) {
  return ShortestText(value);
}

bool ReadBatchRequest(const CommandLine& cl, BatchRequest& out, std::string& error) {
  out = BatchRequest{};
  error.clear();
  out.ThreeD = cl.ThreeD;
  for (const std::string& s : cl.Settings)
    if (!ReadSetting(s, out, error)) return false;
  if (!cl.Style.empty()) {
    for (int i = 0; i < 3; ++i)
      if (Lower(cl.Style) == StyleNames[i]) out.Style = i;
    if (out.Style < 0) {
      error = "--style " + EscapedInput(cl.Style) + ": choose smart, line or points";
      return false;
    }
  }
  if (ValueOf(out, BatchField::SampleInterval) && !out.ThreeD) {
    error = "--set SampleInterval: the sample interval is for surfaces; add --3d";
    return false;
  }
  for (const std::string& e : cl.Plots)
    if (!ReadEquation(e, out.ThreeD, out, error)) return false;
  if (out.Equations.empty()) {
    error = "nothing to plot: give --plot EQUATION";
    return false;
  }
  return SurfacesDrawable(out, error) && EquationsFit(cl, out, error);
}

std::string BatchScript(const BatchRequest& r) {
  std::string s = "# the title page\nkey Enter\nidle\n";
  if (SwitchedOff(r, BatchField::Radians)) s += "# Misc., Angle Measurement\ntype mn\n";
  const bool dotsOff = SwitchedOff(r, BatchField::DotsOn);
  bool axisEntries = false;
  for (const FieldSpec& f : Fields) axisEntries = axisEntries || (f.Item != 0 && ValueOf(r, f.Field));
  if (dotsOff || r.ThreeD || axisEntries) {
    s += "# Axis Info\ntype a\n";
    // The dots can only be switched in 2-D.
    if (dotsOff) s += "type o\n";
    if (r.ThreeD) s += "type d\n";
    for (char group : {'x', 'y', 'z'}) {
      bool opened = false;
      for (const FieldSpec& f : Fields) {
        if (f.Group != group || !ValueOf(r, f.Field)) continue;
        if (!opened) s += std::string("type ") + group + "\n";
        opened = true;
        Entry(s, f.Item, *ValueOf(r, f.Field));
      }
      if (opened) s += "key Esc\n";
    }
    if (const std::optional<double>& v = ValueOf(r, BatchField::SampleInterval)) Entry(s, 's', *v);
    s += "key Esc\n";
  }
  if (r.Style >= 0) s += std::string("# Graph Options\ntype o") + StyleKeys[r.Style] + "\n";
  bool first = true;
  for (const std::string& e : r.Equations) {
    s += "# Enter Equation, then Graph\ntype e\n";
    if (!first) s += "key Esc\n";  // empties the offered equation
    first = false;
    s += "type " + e + "\nkey Enter\nkey Alt+G\n";
    if (UpperCase(e)[0] == 'R') {
      AngleAnswer(s, ValueOf(r, BatchField::StartAngle));
      AngleAnswer(s, ValueOf(r, BatchField::EndAngle));
    }
    s += "idle\n";
  }
  return s;
}

int RunBatch(const CommandLine& cl) {
  BatchRequest request;
  std::string error;
  if (!ReadBatchRequest(cl, request, error)) {
    Complain(error);
    return BatchUsageError;
  }
  if (!PictureWritable(cl.ScreenshotPath, error)) {
    Complain(error);
    return PictureNotWritten;
  }
  HeadlessScript script;
  if (!ParseHeadlessScript(BatchScript(request), script, error)) {
    Complain("batch script: " + error);
    return 1;
  }
  // A person waits for a plot however long it takes; a day of polls is the bound.
  script.PatienceMs = BatchPatienceMs;
  // The picture is the screen the run ends on (it must end idle, below).
  script.KeepInputScreens = false;
  Platform platform;
  auto backend = std::make_unique<HeadlessBackend>(std::move(script));
  HeadlessBackend* headless = backend.get();
  platform.Io = std::move(backend);
  Session session;
  const int code = RunKurvex(platform, session, cl.AdapterArgs);
  if (code != 0) return code;
  for (const std::string& e : headless->Errors()) error += (error.empty() ? "" : "; ") + e;
  std::string astray;
  if (!error.empty() || !ReachedRequest(request, session.Settings, astray)) {
    Complain("the batch run went astray" + (astray.empty() ? ": " + error : " at " + astray) + "; nothing written");
    return 1;
  }
  if (!headless->EndedIdle()) {
    Complain("the plots did not finish; nothing written");
    return 1;
  }
  if (!headless->HasFinalScreen()) {
    Complain("no screen was left to write");
    return 1;
  }
  if (!WriteFinalScreen(cl.ScreenshotPath, *headless, error)) {
    Complain("--screenshot: " + error);
    return PictureNotWritten;
  }
  return 0;
}
