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
#include "files/escape.h"
#include "launch/equation_check.h"
#include "launch/recording.h"
#include "core/graph.h"
#include "backends/headless/headless_backend.h"
#include "core/number_text.h"
#include "core/platform.h"
#include "pictures/png.h"
#include "plot/plotters.h"
#include "ui/marked_text.h"
#include "ui/menu_keys.h"

namespace {

// One setting --set can name and where a person enters it: the item of the
// menu tree that takes it, or none (the angles are answered at the polar
// plot's own prompts, the switches are toggled from their default of on).
struct FieldSpec {
  const char* Name;
  BatchField Field;
  double AxisSettings::*Number;
  uint8_t AxisSettings::*Flag;
  Command Item;
};

constexpr FieldSpec Fields[] = {
    {"XMin", BatchField::XMin, &AxisSettings::XMin, nullptr, Command::XMin},
    {"XMax", BatchField::XMax, &AxisSettings::XMax, nullptr, Command::XMax},
    {"XIntervals", BatchField::XIntervals, &AxisSettings::XIntervals, nullptr, Command::XIntervals},
    {"YMin", BatchField::YMin, &AxisSettings::YMin, nullptr, Command::YMin},
    {"YMax", BatchField::YMax, &AxisSettings::YMax, nullptr, Command::YMax},
    {"YIntervals", BatchField::YIntervals, &AxisSettings::YIntervals, nullptr, Command::YIntervals},
    {"ZMin", BatchField::ZMin, &AxisSettings::ZMin, nullptr, Command::ZMin},
    {"ZMax", BatchField::ZMax, &AxisSettings::ZMax, nullptr, Command::ZMax},
    {"ZIntervals", BatchField::ZIntervals, &AxisSettings::ZIntervals, nullptr, Command::ZIntervals},
    {"SampleInterval", BatchField::SampleInterval, &AxisSettings::SampleInterval, nullptr, Command::SampleInterval},
    {"StartAngle", BatchField::StartAngle, &AxisSettings::StartAngle, nullptr, Command::None},
    {"EndAngle", BatchField::EndAngle, &AxisSettings::EndAngle, nullptr, Command::None},
    {"Radians", BatchField::Radians, nullptr, &AxisSettings::Radians, Command::None},
    {"DotsOn", BatchField::DotsOn, nullptr, &AxisSettings::DotsOn, Command::None},
};

// One colour --set can name, by the name the program gives the colour, and the
// item of the Misc. menu that opens its list.
struct ColourSpec {
  const char* Name;
  ColourField Field;
  Command List;
};

constexpr ColourSpec Colours[] = {
    {"GraphColor", ColourField::GraphColor, Command::GraphColourMenu},
    {"BackgroundColor", ColourField::BackgroundColor, Command::BackgroundColourMenu},
    {"AxisColor", ColourField::AxisColor, Command::AxisColourMenu},
    {"MenuBackground", ColourField::MenuBackground, Command::MenuBackgroundColourMenu},
    {"MenuText", ColourField::MenuText, Command::MenuTextColourMenu},
    {"MenuHighlight", ColourField::MenuHighlight, Command::MenuHighlightColourMenu},
    {"MenuHighlight2", ColourField::MenuHighlight2, Command::MenuHighlight2ColourMenu},
    {"StatusText", ColourField::StatusText, Command::StatusTextColourMenu},
    {"StatusBackground", ColourField::StatusBackground, Command::StatusBackgroundColourMenu},
};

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

constexpr Command StyleItems[] = {Command::SmartConnecting, Command::LineConnecting, Command::PlotPoints};
constexpr const char* StyleNames[] = {"smart", "line", "points"};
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

const ColourSpec* FindColour(std::string_view name) {
  for (const ColourSpec& c : Colours)
    if (Lower(name) == Lower(c.Name)) return &c;
  return nullptr;
}

// The first item with the code, depth-first through the pull-downs.
MenuItem* FindItem(MenuItem* first, int code) {
  for (MenuItem* item = first; item != nullptr; item = item->Next) {
    if (item->Code == code) return item;
    if (item->SubMenu != nullptr)
      if (MenuItem* found = FindItem(item->SubMenu->First, code)) return found;
  }
  return nullptr;
}

// One level of the way to an item: the list it stands in, the item, and the
// pull-down that holds the list (none on the bar).
struct Step {
  MenuItem* First;
  MenuItem* Item;
  Menu* In;
};

// The way from the bar down to the first item with the code, depth-first.
bool PathTo(MenuItem* first, Menu* in, int code, std::vector<Step>& path) {
  for (MenuItem* item = first; item != nullptr; item = item->Next) {
    path.push_back({first, item, in});
    if (item->Code == code) return true;
    if (item->SubMenu != nullptr && PathTo(item->SubMenu->First, item->SubMenu, code, path)) return true;
    path.pop_back();
  }
  return false;
}

// The place of an item in its list.
int IndexOf(const MenuItem* first, const MenuItem* item) {
  int i = 0;
  for (const MenuItem* at = first; at != nullptr && at != item; at = at->Next) ++i;
  return i;
}

int ListLength(const MenuItem* first) {
  int n = 0;
  for (const MenuItem* at = first; at != nullptr; at = at->Next) ++n;
  return n;
}

// The colours of a list: its items' texts, colour 0 first.
std::vector<std::string> ColourNames(MenuItem* root, Command list) {
  std::vector<std::string> names;
  const MenuItem* opener = FindItem(root, CodeOf(list));
  if (opener == nullptr || opener->SubMenu == nullptr) return names;
  for (const MenuItem* item = opener->SubMenu->First; item != nullptr; item = item->Next) names.push_back(item->Text);
  return names;
}

std::string ColourNameIn(MenuItem* root, Command list, int colour) {
  const std::vector<std::string> names = ColourNames(root, list);
  return colour >= 0 && static_cast<size_t>(colour) < names.size() ? names[static_cast<size_t>(colour)]
                                                                   : "colour " + std::to_string(colour);
}

// The menus as a person walks them, on a copy of the program's tree that
// remembers, as the program's does, the item each pull-down opens at.
struct MenuWalk {
  MenuBar& Bar;
  std::string& Out;
  std::vector<const MenuItem*> Open;  // the items whose pull-downs are open now, from the bar
  bool Lost = false;                  // the tree offers no way to an item

  // Closes what is open beyond the way to the item, walks the rest of the way
  // and chooses it; null (and Lost) when there is no way.
  MenuItem* Reach(Command code) {
    std::vector<Step> path;
    if (!PathTo(Bar.Root, nullptr, CodeOf(code), path)) {
      Lost = true;
      return nullptr;
    }
    size_t common = 0;
    while (common < Open.size() && common + 1 < path.size() && Open[common] == path[common].Item) ++common;
    for (size_t k = Open.size(); k > common; --k) Out += "key Esc\nidle\n";
    for (size_t k = common; k < path.size(); ++k) {
      if (!Choose(path[k])) {
        Lost = true;
        return nullptr;
      }
    }
    MenuItem* item = path.back().Item;
    // A list stays open; an entry or a switch puts its pull-downs back; anything else closes them all.
    Open.clear();
    const size_t kept = item->SubMenu != nullptr ? path.size() : (item->Reopen ? path.size() - 1 : 0);
    for (size_t k = 0; k < kept; ++k) Open.push_back(path[k].Item);
    return item;
  }

  void CloseAll() {
    for (size_t k = Open.size(); k > 0; --k) Out += "key Esc\nidle\n";
    Open.clear();
  }

  // Opens the list and chooses the colour's item in it.
  void ChooseColour(Command list, int colour) {
    MenuItem* opener = Reach(list);
    if (opener == nullptr || opener->SubMenu == nullptr) return;
    Menu& menu = *opener->SubMenu;
    MenuItem* item = menu.First;
    for (int k = 0; k < colour && item != nullptr; ++k) item = item->Next;
    if (colour < 0 || item == nullptr || !Arrows({menu.First, item, &menu})) Lost = true;
    Open.clear();
  }

  // The global hot key of the item, as a key line ("key Alt+G"), else the way to it.
  void Press(Command code) {
    const MenuItem* item = FindItem(Bar.Root, CodeOf(code));
    if (item != nullptr && item->KeyCode >= AltLetterCode('A') && item->KeyCode <= AltLetterCode('Z')) {
      CloseAll();
      Out += std::string("key Alt+") + static_cast<char>('A' + (item->KeyCode - AltLetterCode('A'))) + "\n";
      return;
    }
    Reach(code);
  }

 private:
  // One level: the item's hot letter when it is the first of its list with
  // that letter, else the arrows from the item its pull-down opens at.
  bool Choose(const Step& step) {
    const int letter = HotLetter(*step.Item);
    const MenuItem* first = step.First;
    while (first != nullptr && HotLetter(*first) != letter) first = first->Next;
    if (letter >= 0 && first == step.Item) {
      // Each choice is waited for, as a person waits for the pull-down or the prompt it opens.
      Out += std::string("type ") + static_cast<char>(std::tolower(letter)) + "\nidle\n";
      if (step.In != nullptr) step.In->LastCode = static_cast<uint8_t>(step.Item->Code & 0xFF);
      return true;
    }
    return step.In != nullptr && Arrows(step);
  }

  // Down or Up from the item the pull-down opens at, the shorter way round, then Enter.
  bool Arrows(const Step& step) {
    const int count = ListLength(step.First);
    const int from = IndexOf(step.First, FindByCode(step.In->First, step.In->LastCode));
    const int down = ((IndexOf(step.First, step.Item) - from) % count + count) % count;
    const bool goDown = down <= count - down;
    for (int k = 0; k < (goDown ? down : count - down); ++k) Out += goDown ? "key Down\n" : "key Up\n";
    Out += "key Enter\nidle\n";
    step.In->LastCode = static_cast<uint8_t>(step.Item->Code & 0xFF);
    return true;
  }
};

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

void Entry(MenuWalk& walk, Command item, double value) {
  // The entry is taken, and its pull-downs put back, before the next key.
  if (walk.Reach(item) != nullptr) walk.Out += "key Esc\ntype " + ExactText(value) + "\nkey Enter\nidle\n";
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
  std::fprintf(stderr, "kurvex: %s\n", EscapedInput(message, message.size()).c_str());
}

// The run must have left the settings asked for; anything else means the keys
// went astray, and no picture is better than a wrong one. what says what the
// program ended with instead.
bool ReachedRequest(const BatchRequest& r, const Session& session, std::string& what) {
  const ProgramSettings& s = session.Settings;
  bool polar = false;
  for (const std::string& e : r.Equations) polar = polar || UpperCase(e)[0] == 'R';
  for (const FieldSpec& f : Fields) {
    const std::optional<double>& v = ValueOf(r, f.Field);
    if (!v) continue;
    const bool angle = f.Field == BatchField::StartAngle || f.Field == BatchField::EndAngle;
    if (angle && !polar) continue;
    const double got = f.Number != nullptr ? s.Axis.*f.Number : s.Axis.*f.Flag;
    if (got != *v) what = std::string(f.Name) + ": the program holds " + ExactText(got) + " where " + ExactText(*v) + " was asked";
  }
  // The graph colour moves on after every curve; the others stay as chosen.
  for (const ColourSpec& c : Colours) {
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
           (s.GraphStyle < 3 ? StyleNames[s.GraphStyle] : "style " + std::to_string(s.GraphStyle)) + " where " +
           StyleNames[r.Style] + " was asked";
  if (s.Equation != UpperCase(r.Equations.back()))
    what = "--plot " + r.Equations.back() + ": the program holds the equation " +
           (s.Equation.empty() ? std::string("none") : s.Equation);
  return what.empty();
}

}  // namespace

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
  // The colour names are the lists' own; the tree is built only when a setting may name one.
  MenuTree tree;
  MenuBar* bar = cl.Settings.empty() ? nullptr : BuildStartMenuTree(tree, ProgramSettings{});
  for (const std::string& s : cl.Settings)
    if (!ReadSetting(s, bar->Root, out, error)) return false;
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

std::vector<GivenFile> MissingPalettes() {
  std::vector<GivenFile> files;
  for (const char* name : ScriptPaletteFiles) files.push_back({name, GivenFile::Found::Missing, {}});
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

std::string BatchScript(const BatchRequest& r, const BatchStart& start) {
  MenuTree tree;
  MenuBar* bar = BuildStartMenuTree(tree, start.Settings);
  std::string s;
  if (!start.UnreadPalette.empty()) s += "# the message that " + start.UnreadPalette + " could not be read\nkey Enter\nidle\n";
  s += "# the title page\nkey Enter\nidle\n";
  MenuWalk walk{*bar, s, {}, false};
  if (SwitchedOff(r, BatchField::Radians)) {
    s += "# Misc., Angle Measurement\n";
    walk.Reach(Command::AngleUnit);
  }
  const bool dotsOff = SwitchedOff(r, BatchField::DotsOn);
  bool axisEntries = false;
  for (const FieldSpec& f : Fields) axisEntries = axisEntries || (f.Item != Command::None && ValueOf(r, f.Field));
  if (dotsOff || r.ThreeD || axisEntries) {
    s += "# Axis Info\n";
    // The dots can only be switched in 2-D.
    if (dotsOff) walk.Reach(Command::Dots);
    if (r.ThreeD) walk.Reach(Command::Dimensions);
    for (const FieldSpec& f : Fields)
      if (f.Item != Command::None && ValueOf(r, f.Field)) Entry(walk, f.Item, *ValueOf(r, f.Field));
    walk.CloseAll();
  }
  if (r.Style >= 0) {
    s += "# Graph Options\n";
    walk.Reach(StyleItems[r.Style]);
  }
  for (const ColourSpec& c : Colours) {
    if (const std::optional<int>& colour = r.Colours[static_cast<int>(c.Field)]) {
      s += std::string("# Misc., ") + c.Name + "\n";
      walk.ChooseColour(c.List, *colour);
    }
  }
  walk.CloseAll();
  bool first = true;
  for (const std::string& e : r.Equations) {
    s += "# Enter Equation, then Graph\n";
    walk.Reach(Command::EnterEquation);
    if (!first) s += "key Esc\n";  // empties the offered equation
    first = false;
    s += "type " + e + "\nkey Enter\n";
    walk.Press(Command::Graph);
    if (UpperCase(e)[0] == 'R') {
      AngleAnswer(s, ValueOf(r, BatchField::StartAngle));
      AngleAnswer(s, ValueOf(r, BatchField::EndAngle));
    }
    s += "idle\n";
  }
  return walk.Lost ? std::string() : s;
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
  // The palette files are read once, here: the run takes them as found, and the
  // keys are planned for the screen they give.
  Session session;
  std::vector<std::string> adapterArgs = cl.AdapterArgs;
  const ScriptStart files = FindRunStart(adapterArgs);
  TakeScriptStart(files, adapterArgs, session.Settings);
  const BatchStart start = FindBatchStart(adapterArgs, files.Palettes);
  if (!start.UnreadPalette.empty())
    Complain("could not read the palette file " + start.UnreadPalette +
             " (not a regular file of 8 bytes); the picture has the default colours");
  const std::string keys = BatchScript(request, start);
  HeadlessScript script;
  if (keys.empty() || !ParseHeadlessScript(keys, script, error)) {
    Complain("batch script: " + (keys.empty() ? std::string("the menus offer no way to a setting asked for") : error));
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
  const int code = RunKurvex(platform, session, adapterArgs);
  if (code != 0) return code;
  for (const std::string& e : headless->Errors()) error += (error.empty() ? "" : "; ") + e;
  std::string astray;
  if (!error.empty() || !ReachedRequest(request, session, astray)) {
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
