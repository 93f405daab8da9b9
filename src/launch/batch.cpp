#include "launch/batch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "app/commands.h"
#include "app/kurvex.h"
#include "app/number_entry.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "expr/expr.h"
#include "files/escape.h"
#include "launch/equation_check.h"
#include "launch/recording.h"
#include "core/graph.h"
#include "backends/headless/headless_backend.h"
#include "core/number_text.h"
#include "core/platform.h"
#include "pictures/png.h"
#include "pictures/screenshot.h"
#include "plot/plotters.h"
#include "ui/marked_text.h"
#include "ui/menu_keys.h"

namespace {

// The colour a list stands for, in the program's settings and menu bar.
uint8_t ColourInForce(const ProgramSettings& s, const MenuPalette& p, ColourField f) {
  switch (f) {
    case ColourField::GraphColor: return s.GraphColor;
    case ColourField::BackgroundColor: return s.BackgroundColor;
    case ColourField::AxisColor: return s.AxisColor;
    case ColourField::MenuBackground: return p.MenuBackground;
    case ColourField::MenuText: return p.MenuText;
    case ColourField::MenuHighlight: return p.MenuHighlight;
    case ColourField::MenuHighlight2: return p.MenuHighlight2;
    case ColourField::StatusText: return p.StatusText;
    case ColourField::StatusBackground: return p.StatusBackground;
    case ColourField::Count: break;
  }
  return 0;
}

constexpr std::string_view EquationPrompt = "Enter Explicit Equation: ";
constexpr uint64_t BatchPatienceMs = 24ULL * 3600 * 1000;  // virtual: one poll a millisecond

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

const FieldSpec* FindField(std::string_view name) {
  for (const FieldSpec& f : BatchFields)
    if (Lower(name) == Lower(f.Name)) return &f;
  return nullptr;
}

const ColourSpec* FindColour(std::string_view name) {
  for (const ColourSpec& c : BatchColours)
    if (Lower(name) == Lower(c.Name)) return &c;
  return nullptr;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "--set BackgroundColor=White": a colour by the name its list shows, any case.
bool ReadColour(const ColourSpec& colour, std::string_view text, std::string_view value, MenuItem* root,
                BatchRequest& out, std::string& error) {
  const std::vector<std::string> names = ColourNames(root, colour.List);
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    if (Lower(names[i]) == Lower(value)) {
      out.Colours[static_cast<int>(colour.Field)] = static_cast<int>(i);
      return true;
    }
    list += (i == 0 ? "" : ", ") + names[i];
  }
  error = "--set " + EscapedInput(text) + ": " + colour.Name + " is one of " + list;
  return false;
}

bool ReadSetting(std::string_view text, MenuItem* root, BatchRequest& out, std::string& error) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    error = "--set " + EscapedInput(text) + ": give NAME=VALUE";
    return false;
  }
  // Blanks around the name and the value are dropped, on either side alike.
  const std::string_view name = Trimmed(text.substr(0, eq));
  const std::string_view value = Trimmed(text.substr(eq + 1));
  if (const ColourSpec* colour = FindColour(name)) return ReadColour(*colour, text, value, root, out, error);
  const FieldSpec* field = FindField(name);
  if (field == nullptr) {
    error = "--set: unknown setting \"" + EscapedInput(name) +
            "\" (XMin, XMax, YMin, YMax, ZMin, ZMax, XIntervals, YIntervals, ZIntervals, SampleInterval, "
            "StartAngle, EndAngle, Radians, DotsOn; the colours GraphColor, BackgroundColor, AxisColor, "
            "MenuBackground, MenuText, MenuHighlight, MenuHighlight2, StatusText, StatusBackground)";
    return false;
  }
  double number = 0;
  if (!ReadNumber(value, number)) {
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
  if (KindOf(upper) == EquationKind::None) {
    error = "--plot " + EscapedInput(text) + ": an equation starts with Y, X, R or Z, e.g. Y=SIN(X)";
    return false;
  }
  if (upper.size() < 2 || std::string_view("=<>").find(upper[1]) == std::string_view::npos) {
    const std::string v(1, upper[0]);
    error = "--plot " + EscapedInput(text) + ": " + v + " has no relation: write " + v + "=, " + v + ">, " + v +
            ">=, " + v + "< or " + v + "<=";
    return false;
  }
  if (KindOf(upper) == EquationKind::Surface && !threeD) {
    error = "--plot " + EscapedInput(text) + ": a Z= surface needs --3d";
    return false;
  }
  if (const std::string fault = EquationFault(upper); !fault.empty()) {
    error = "--plot " + EscapedInput(text) + ": " + fault;
    return false;
  }
  out.Equations.push_back(typed);
  return true;
}

// The surface's sample interval must leave it a grid, or the program stops at a message.
bool SurfacesDrawable(const BatchRequest& r, std::string& error) {
  AxisSettings axis;
  for (const FieldSpec& f : BatchFields)
    if (f.Number != nullptr && ValueOf(r, f.Field)) axis.*f.Number = *ValueOf(r, f.Field);
  axis.Is3D = true;
  for (const std::string& e : r.Equations) {
    if (KindOf(UpperCase(e)) == EquationKind::Surface && SurfaceLineSamples(axis) < 0) {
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
  SetTextStyleFor(ChooseDriver(cl.AdapterArgs), HorizDir, TextKind::Large);
  const int lastColumn = MaxScreenWidth - 1;  // every mode is 640 pixels wide
  for (const std::string& e : r.Equations) {
    if (MarkedWidth(UpperCase(e) + " " + std::string(EquationPrompt)) > lastColumn) {
      error = "--plot " + EscapedInput(e) + ": too long for the equation entry line of this screen";
      return false;
    }
  }
  return true;
}

// The run must have left the settings asked for; anything else means the keys
// went astray, and no picture is better than a wrong one. what says what the
// program ended with instead.
bool ReachedRequest(const BatchRequest& r, const Session& session, std::string& what) {
  const ProgramSettings& s = session.Settings;
  bool polar = false;
  for (const std::string& e : r.Equations) polar = polar || UpperCase(e)[0] == 'R';
  for (const FieldSpec& f : BatchFields) {
    const std::optional<double>& v = ValueOf(r, f.Field);
    if (!v) continue;
    const bool angle = f.Field == BatchField::StartAngle || f.Field == BatchField::EndAngle;
    if (angle && !polar) continue;
    const double got = f.Number != nullptr ? s.Axis.*f.Number : s.Axis.*f.Flag;
    if (got != *v) what = std::string(f.Name) + ": the program holds " + ExactText(got) + " where " + ExactText(*v) + " was asked";
  }
  // The graph colour moves on after every curve; the others stay as chosen.
  for (const ColourSpec& c : BatchColours) {
    const std::optional<int>& asked = r.Colours[static_cast<int>(c.Field)];
    if (!asked || c.Field == ColourField::GraphColor || session.Bar == nullptr) continue;
    const int got = ColourInForce(s, session.Bar->MenuColors, c.Field);
    if (got != *asked)
      what = std::string(c.Name) + ": the program shows " + ColourNameIn(session.Bar->Root, c.List, got) +
             " where " + ColourNameIn(session.Bar->Root, c.List, *asked) + " was asked";
  }
  if ((s.Axis.Is3D != 0) != r.ThreeD) what = std::string("--3d: the program plots in ") + (s.Axis.Is3D ? "3-D" : "2-D");
  if (r.Style >= 0 && s.GraphStyle != r.Style)
    what = std::string("--style: the program joins samples as ") +
           (s.GraphStyle < 3 ? BatchStyleNames[s.GraphStyle] : "style " + std::to_string(s.GraphStyle)) + " where " +
           BatchStyleNames[r.Style] + " was asked";
  if (s.Equation != UpperCase(r.Equations.back()))
    what = "--plot " + r.Equations.back() + ": the program holds the equation " +
           (s.Equation.empty() ? std::string("none") : s.Equation);
  return what.empty();
}

}  // namespace

void Complain(const std::string& message) {
  std::fprintf(stderr, "kurvex: %s\n", TerminalSafe(message).c_str());
}

bool PictureWritable(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  if (path == "-") {
    // A PNG is no text: on a terminal it would be noise and control bytes.
    if (::isatty(STDOUT_FILENO) == 0) return true;
    error = "--screenshot -: standard output is a terminal; send the picture to a file or a program (| display)";
    return false;
  }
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

bool WriteFinalScreen(const std::string& path, const HeadlessBackend& headless, const PictureShape& shape,
                      std::string& error) {
  if (!headless.HasFinalScreen()) {
    error = "no screen is left to write to " + EscapedInput(path);
    return false;
  }
  return WriteScreenPicture(path, headless.FinalScreen().View(), shape, error);
}

bool ReadBatchRequest(const CommandLine& cl, BatchRequest& out, std::string& error) {
  out = BatchRequest{};
  error.clear();
  out.ThreeD = cl.ThreeD;
  // The colour names are the lists' own; the tree is built only when a setting may name one.
  MenuTree tree;
  MenuBar* bar = cl.Settings.empty() ? nullptr : BuildStartMenuTree(tree, ProgramSettings{});
  for (const std::string& s : cl.Settings)
    if (!ReadSetting(s, bar->Root, out, error)) return false;
  if (!cl.Style.empty()) {
    for (int i = 0; i < 3; ++i)
      if (Lower(cl.Style) == BatchStyleNames[i]) out.Style = i;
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

std::vector<GivenFile> MissingPalettes() {
  std::vector<GivenFile> files;
  for (const char* name : PaletteFileNames) files.push_back({name, GivenFile::Found::Missing, {}});
  return files;
}

BatchStart FindBatchStart(const std::vector<std::string>& adapterArgs, const std::vector<GivenFile>& palettes) {
  BatchStart start;
  ProgramSettings& s = start.Settings;
  s.GivenPalettes = palettes;
  Platform scratch;
  scratch.Io = std::make_unique<HeadlessBackend>(HeadlessScript{});
  ScopedPlatform bound(scratch);
  int16_t driver = ChooseDriver(adapterArgs);
  if (!StartGraphics(driver)) return start;  // the run itself will say so
  s.GraphDriver = driver;
  if (!ApplyStartSettings(s).Ok) start.UnreadPalette = PaletteFileName();
  return start;
}

std::string PlanBatch(const BatchRequest& request, std::vector<std::string>& adapterArgs, Session& session,
                      BatchStart& start) {
  // The palette files are read once, here: the run takes them as found, and the
  // keys are planned for the screen they give.
  const ScriptStart files = FindRunStart(adapterArgs);
  TakeScriptStart(files, adapterArgs, session.Settings);
  start = FindBatchStart(adapterArgs, files.Palettes);
  // The run starts at the menu, without the title page its first key would close.
  start.TitlePage = false;
  session.TitlePage = false;
  return BatchScript(request, start);
}

int RunBatch(const CommandLine& cl) {
  BatchRequest request;
  std::string error;
  if (!ReadBatchRequest(cl, request, error)) {
    Complain(error);
    return ExitUsage;
  }
  if (!PictureWritable(cl.ScreenshotPath, error)) {
    Complain(error);
    return ExitFailure;
  }
  Session session;
  std::vector<std::string> adapterArgs = cl.AdapterArgs;
  BatchStart start;
  const std::string keys = PlanBatch(request, adapterArgs, session, start);
  if (!start.UnreadPalette.empty())
    Complain("could not read the palette file " + start.UnreadPalette +
             " (not a regular file of 8 bytes); the picture has the default colours");
  HeadlessScript script;
  if (keys.empty() || !ParseHeadlessScript(keys, script, error)) {
    Complain("batch script: " + (keys.empty() ? std::string("the menus offer no way to a setting asked for") : error));
    return ExitFailure;
  }
  // A person waits for a plot however long it takes; a day of polls is the bound.
  script.PatienceMs = BatchPatienceMs;
  // The picture is the screen the run ends on (it must end idle, below),
  // made as it ends: the screen itself is never copied.
  script.KeepInputScreens = false;
  script.PictureAtQuit = true;
  script.Shape = cl.Shape;
  Platform platform;
  auto backend = std::make_unique<HeadlessBackend>(std::move(script));
  HeadlessBackend* headless = backend.get();
  platform.Io = std::move(backend);
  const int code = RunKurvex(platform, session, adapterArgs);
  if (code != 0) return code;
  for (const std::string& e : headless->Errors()) error += (error.empty() ? "" : "; ") + e;
  std::string astray;
  if (!error.empty() || !ReachedRequest(request, session, astray)) {
    Complain("the batch run went astray" + (astray.empty() ? ": " + error : " at " + astray) + "; nothing written");
    return ExitFailure;
  }
  if (!headless->EndedIdle()) {
    Complain("the plots did not finish; nothing written");
    return ExitFailure;
  }
  if (headless->PictureAtQuit().empty()) {
    Complain("--screenshot: cannot write " + EscapedInput(cl.ScreenshotPath) + ": " + headless->PictureError());
    return ExitFailure;
  }
  if (!WritePngFile(cl.ScreenshotPath, headless->PictureAtQuit(), error)) {
    Complain("--screenshot: " + error);
    return ExitFailure;
  }
  return ExitSuccess;
}

void OptionsOfSession(const Session& session, CommandLine& out) {
  const ProgramSettings& s = session.Settings;
  const AxisSettings defaults;
  out.Settings.clear();
  for (const FieldSpec& f : BatchFields) {
    // The sample interval is entered only for surfaces, in 3-D mode.
    if (f.Field == BatchField::SampleInterval && s.Axis.Is3D == 0) continue;
    if (f.Number != nullptr && s.Axis.*f.Number != defaults.*f.Number) {
      out.Settings.push_back(std::string(f.Name) + "=" + ExactText(s.Axis.*f.Number));
    }
    if (f.Flag != nullptr && (s.Axis.*f.Flag != 0) != (defaults.*f.Flag != 0)) {
      out.Settings.push_back(std::string(f.Name) + "=" + (s.Axis.*f.Flag != 0 ? "1" : "0"));
    }
  }
  // The colours against a start with no palette file on this screen, so that
  // the options mean the same wherever they are used.
  const BatchStart fresh =
      session.Bar != nullptr ? FindBatchStart({AdapterName(s.GraphDriver)}, MissingPalettes()) : BatchStart{};
  for (const ColourSpec& c : BatchColours) {
    // The graph colour moves on with every curve: the curves take the program's order.
    if (c.Field == ColourField::GraphColor || session.Bar == nullptr) continue;
    const int now = ColourInForce(s, session.Bar->MenuColors, c.Field);
    if (now != ColourInForce(fresh.Settings, fresh.Settings.Palette, c.Field))
      out.Settings.push_back(std::string(c.Name) + "=" + ColourNameIn(session.Bar->Root, c.List, now));
  }
  out.Style = s.GraphStyle != SmartConnect && s.GraphStyle < 3 ? BatchStyleNames[s.GraphStyle] : "";
  out.ThreeD = s.Axis.Is3D != 0;
}
