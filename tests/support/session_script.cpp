#include "support/session_script.h"

#include <string_view>

uint64_t SessionRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int SessionRandom::Below(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(Next() % static_cast<uint64_t>(n));
}

namespace {

// Equations that plot: every kind, every relation, every function.
constexpr const char* GoodEquations[] = {
    "Y=X*X",          "Y=SIN(X)",        "Y>1/X",           "Y<=X^3-2*X",       "Y=TAN(X)",
    "Y=LN(X)",        "Y=EXP(X)",        "Y=X!",            "Y=RANDOM(X)",      "Y>=ABS(X)-INT(X)",
    "Y=COT(X)+SEC(X)", "Y<CSC(X)*PI",    "Y=ARCTAN(X)^2",   "Y=FRAC(X)+ROUND(X)", "X=Y*Y",
    "X>=COS(Y)",      "X<1/Y",           "R=T",             "R=2*SIN(3*T)",     "R<T/2",
    "R>=COS(T)",      "Z=X*Y",           "Z=SIN(X)+COS(Y)", "Z>X^2",            "Z<=LN(X*Y)",
    "y = x ^ 2 - 3",  "r = 1 / t",       "z = x / y",       "Y=1E30*X",         "Y=X/1E-30",
    "Y=-0",           "Y=((((X))))",     "Y=X^X^X",         "Y=-X!",            "Y=0/0",
};

// Pieces of garbage equations.
constexpr const char* Tokens[] = {
    "Y", "X", "R", "T", "Z", "=", ">", "<", ">=", "<=", "==", "(", ")", "((", "))", "+", "-", "*", "/",
    "^", "!", "!!", "PI", "SIN", "COS", "TAN", "ARCTAN", "RANDOM", "EXP", "FRAC", "LN", "INT", "ROUND",
    "COT", "SEC", "CSC", "ABS", "1E30", "1E-30", "1E38", "1E99", "-0", "0", ".", "E", "1.", ".5", "9999999999",
    " ", "  ", "#", "~", "@", "\x80", "\xF0", "\xFF", "ARC", "SI", "XY", "3X", "X3",
};

// Numbers for the entries: extremes, zero, rejected texts.
constexpr const char* Numbers[] = {
    "1E38", "-1E38", "1E-38", "-1E-38", "1E30", "-1E30", "1E-30", "0", "-0", "0.0", "1E39", "-1E39",
    "1E63", "1E-63", "1E64", "5", "-5", "10", "-10", "0.001", "0.5", "2", "360", "-7.25", "100000",
    "3.14159", "6.283185307", "1.5e2", " 7", "7 ", "abc", ".", "-", "1E", "+3", "0.004", "-0.004",
};

constexpr const char* RawKeys[] = {
    "Enter", "Esc", "Backspace", "Tab", "Space", "Left", "Right", "Up", "Down", "Home", "End",
    "PgUp", "PgDn", "Ins", "Del", "F1", "F2", "F3", "F5", "F10", "F11", "F12", "Shift+Tab",
    "Alt+G", "Alt+E", "Alt+C", "Alt+F", "Alt+L", "Alt+X", "Alt+Q", "Alt+Z", "Ctrl+A", "Ctrl+C",
    "Ctrl+H", "Ctrl+M", "Ctrl+Z", "Shift+F1", "Alt+F4", "Ctrl+F10", "Code 240", "Code 0",
    "Code 255", "Code 1", "Code 127", "Code 200", "Scan 1", "Scan 255", "Scan 59", "Scan 200", "y",
    "n", "Y", "N", "a", "m", "h", "o", "e", "g", "x", "q", "1", "=", "!",
};

class ScriptBuilder {
 public:
  explicit ScriptBuilder(SessionRandom& rng) : rng_(rng) {}

  void Line(std::string_view text) {
    script_.append(text);
    script_ += '\n';
  }
  void Key(std::string_view name) { Line("key " + std::string(name)); }
  // Typed text; nothing for an empty text, which the script cannot say.
  void Type(std::string_view text) {
    if (!text.empty()) Line("type " + std::string(text));
  }
  void Wait(int ms) { Line("wait " + std::to_string(ms)); }
  std::string Point() {
    // Mostly on the screen, sometimes well off it.
    const bool off = rng_.Percent(10);
    const int x = off ? rng_.Between(-200, 900) : rng_.Between(0, 639);
    const int y = off ? rng_.Between(-200, 700) : rng_.Between(0, 479);
    return std::to_string(x) + " " + std::to_string(y);
  }
  const std::string& Text() const { return script_; }

 private:
  SessionRandom& rng_;
  std::string script_;
};

class SessionWriter {
 public:
  explicit SessionWriter(SessionRandom& rng) : rng_(rng), out_(rng) {}

  void Act() {
    struct Weighted {
      int Weight;
      void (SessionWriter::*Run)();
    };
    static constexpr Weighted actions[] = {
        {14, &SessionWriter::Equation}, {15, &SessionWriter::Graph},    {14, &SessionWriter::AxisValue},
        {6, &SessionWriter::AxisToggle}, {4, &SessionWriter::Style},    {6, &SessionWriter::Colour},
        {4, &SessionWriter::MiscCommand}, {6, &SessionWriter::Page},    {3, &SessionWriter::Brainstorm},
        {4, &SessionWriter::Hardware},  {2, &SessionWriter::Defaults},  {2, &SessionWriter::ExitRefused},
        {8, &SessionWriter::RandomKeys}, {9, &SessionWriter::Mouse},    {3, &SessionWriter::Pause},
    };
    int total = 0;
    for (const Weighted& a : actions) total += a.Weight;
    int pick = rng_.Below(total);
    for (const Weighted& a : actions) {
      if (pick < a.Weight) {
        (this->*a.Run)();
        return;
      }
      pick -= a.Weight;
    }
  }
  // Anything at all: any character or scan code, typed printable text, the mouse.
  void ActWildly() {
    switch (rng_.Below(6)) {
      case 0: out_.Key("Code " + std::to_string(rng_.Below(256))); break;
      case 1: out_.Key("Scan " + std::to_string(rng_.Between(1, 255))); break;
      case 2: {
        std::string text;
        for (int i = rng_.Between(1, 20); i > 0; --i) text += static_cast<char>(rng_.Between(32, 126));
        out_.Type(text);
        break;
      }
      case 3: RandomKeys(); break;
      case 4: Mouse(); break;
      default: Act(); break;
    }
  }
  // Back to the bar from wherever the session left the program (a lone 0 takes
  // an Esc as its scan code; an angle prompt takes two), then Default Settings,
  // which draws the graph window afresh: a drawing state left wrong by anything
  // before shows in it.
  void Probe() {
    for (int i = 0; i < 10; ++i) out_.Key("Esc");
    out_.Key("Space");  // the hot letter of the \xF0 item
    out_.Type("d");
    out_.Line("idle");
  }
  // The confirmed exit, which ends the session before its script does.
  void ExitConfirmed() {
    ToBar();
    out_.Type("x");
    out_.Type(rng_.Percent(50) ? "y" : "Y");
  }
  const std::string& Text() const { return out_.Text(); }

 private:
  // Most commands start from the bar: Esc leaves pages, entries and pull-downs
  // (the bar itself ignores it).
  void ToBar() {
    if (rng_.Percent(15)) return;
    for (int i = 0; i < 4; ++i) out_.Key("Esc");
  }

  void Equation() {
    ToBar();
    out_.Key(rng_.Percent(50) ? "Alt+E" : "e");
    if (rng_.Percent(75)) out_.Key("Esc");  // clears the offered equation
    if (rng_.Percent(65)) {
      out_.Type(rng_.Pick(GoodEquations));
    } else {
      std::string garbage;
      const int pieces = rng_.Percent(10) ? rng_.Between(60, 140) : rng_.Between(1, 12);
      for (int i = 0; i < pieces; ++i) garbage += rng_.Pick(Tokens);
      out_.Type(garbage);
    }
    if (rng_.Percent(15)) EditingKeys();
    out_.Key(rng_.Percent(90) ? "Enter" : "Esc");
  }

  void EditingKeys() {
    constexpr const char* keys[] = {"Left", "Right", "Home", "End", "Del", "Backspace", "Ins", "x", "9"};
    for (int i = rng_.Between(1, 6); i > 0; --i) out_.Key(rng_.Pick(keys));
  }

  void Number() {
    if (rng_.Percent(85)) out_.Key("Esc");
    out_.Type(rng_.Pick(Numbers));
    if (rng_.Percent(10)) EditingKeys();
    out_.Key(rng_.Percent(92) ? "Enter" : "Esc");
  }

  void Graph() {
    ToBar();
    out_.Key(rng_.Percent(50) ? "Alt+G" : "g");
    // A polar equation asks for its two angles; for the others these keys meet
    // the plot or the menu.
    if (rng_.Percent(40)) {
      Number();
      Number();
    }
    switch (rng_.Below(4)) {
      case 0: out_.Line("idle"); break;  // let it finish
      case 1: out_.Wait(rng_.Between(1, 3000)); out_.Key("Esc"); break;
      case 2: out_.Wait(rng_.Between(1, 2000)); out_.Line("click right " + out_.Point()); break;
      default: out_.Wait(rng_.Between(1, 500)); out_.Key(rng_.Pick(RawKeys)); out_.Line("idle"); break;
    }
  }

  void AxisValue() {
    ToBar();
    constexpr const char* axes[] = {"x", "y", "z"};
    constexpr const char* fields[] = {"n", "x", "a"};
    out_.Type("a");
    out_.Type(rng_.Pick(axes));
    out_.Type(rng_.Pick(fields));
    Number();
    // Leaving Axis Info redraws the axes.
    for (int i = rng_.Between(0, 3); i > 0; --i) out_.Key("Esc");
  }

  void AxisToggle() {
    ToBar();
    constexpr const char* items[] = {"o", "d", "d", "s"};
    out_.Type("a");
    const char* item = rng_.Pick(items);
    out_.Type(item);
    if (std::string_view(item) == "s") Number();
    if (rng_.Percent(30)) out_.Key("Enter");  // a "must be in ... mode" message, or the menu
    for (int i = rng_.Between(0, 2); i > 0; --i) out_.Key("Esc");
  }

  void Style() {
    ToBar();
    constexpr const char* styles[] = {"s", "l", "p"};
    out_.Type("o");
    out_.Type(rng_.Pick(styles));
  }

  void ColourChoice() {
    for (int i = rng_.Between(0, 17); i > 0; --i) out_.Key(rng_.Percent(80) ? "Down" : "Up");
    out_.Key("Enter");
  }

  void Colour() {
    ToBar();
    out_.Type("m");
    constexpr const char* lists[] = {"g", "b", "a", "m"};
    const char* list = rng_.Pick(lists);
    out_.Type(list);
    if (std::string_view(list) == "m") {
      constexpr const char* menuLists[] = {"b", "t", "h", "i", "s", "t"};
      out_.Type(rng_.Pick(menuLists));
    }
    ColourChoice();
  }

  void MiscCommand() {
    ToBar();
    constexpr const char* items[] = {"c", "s", "n", "n"};
    if (rng_.Percent(30)) {
      out_.Key("Alt+C");
      return;
    }
    out_.Type("m");
    out_.Type(rng_.Pick(items));
    if (rng_.Percent(20)) out_.Key("Enter");
  }

  void PageKeys() {
    constexpr const char* keys[] = {"Enter", "PgDn", "PgUp", "Esc", "Down", "Space", "Up", "End"};
    for (int i = rng_.Between(1, 4); i > 0; --i) out_.Key(rng_.Pick(keys));
    if (rng_.Percent(20)) out_.Line("click left " + out_.Point());
  }

  void Page() {
    ToBar();
    switch (rng_.Below(4)) {
      case 0:
        out_.Key(rng_.Percent(50) ? "Alt+F" : "m");
        out_.Type("f");
        break;
      case 1: {
        constexpr const char* helps[] = {"d", "o", "g", "e", "a", "m", "h"};
        out_.Key("Space");  // the hot letter of the \xF0 item
        out_.Type("h");
        out_.Type(rng_.Pick(helps));
        break;
      }
      case 2:
        out_.Key("Space");  // the hot letter of the \xF0 item
        out_.Type("a");
        break;
      default:
        out_.Key("F1");
        break;
    }
    PageKeys();
  }

  void Brainstorm() {
    ToBar();
    out_.Key(rng_.Percent(50) ? "Alt+L" : "m");
    out_.Type("r");
    out_.Wait(rng_.Between(0, 4000));
    if (rng_.Percent(30)) out_.Line("click left " + out_.Point());
    out_.Key(rng_.Pick(RawKeys));
  }

  void Hardware() {
    ToBar();
    constexpr const char* modes[] = {"v", "e", "c"};
    out_.Type("h");
    out_.Type(rng_.Pick(modes));
    if (rng_.Percent(30)) out_.Key("Enter");  // a message about the palette file, or the menu
  }

  void Defaults() {
    ToBar();
    out_.Key("Space");  // the hot letter of the \xF0 item
    out_.Type("d");
  }

  void ExitRefused() {
    ToBar();
    constexpr const char* answers[] = {"n", "N", "Esc", "Enter", "q", "F1"};
    out_.Type("x");
    out_.Key(rng_.Pick(answers));
  }

  void RandomKeys() {
    for (int i = rng_.Between(1, 8); i > 0; --i) out_.Key(rng_.Pick(RawKeys));
  }

  void Mouse() {
    switch (rng_.Below(6)) {
      case 0:
        out_.Line("move " + out_.Point());
        break;
      case 1:
        out_.Line(std::string("click ") + (rng_.Percent(75) ? "left " : "right ") + out_.Point());
        break;
      case 2: {  // a hold, moving on the way
        const char* button = rng_.Percent(75) ? "left" : "right";
        out_.Line("move " + out_.Point());
        out_.Line(std::string("press ") + button);
        out_.Wait(rng_.Between(0, 600));
        if (rng_.Percent(60)) out_.Line("move " + out_.Point());
        out_.Wait(rng_.Between(0, 300));
        out_.Line(std::string("release ") + button);
        break;
      }
      case 3: {  // the bar, then a pull-down's rows
        out_.Line("click left " + std::to_string(rng_.Between(0, 500)) + " " + std::to_string(rng_.Between(0, 12)));
        out_.Wait(rng_.Between(0, 200));
        out_.Line("click left " + std::to_string(rng_.Between(0, 400)) + " " + std::to_string(rng_.Between(10, 300)));
        break;
      }
      case 4:  // both buttons at once
        out_.Line("press left");
        out_.Line("press right");
        out_.Wait(rng_.Between(0, 300));
        out_.Line("release right");
        out_.Line("release left");
        break;
      default:
        out_.Line("press right");
        out_.Wait(rng_.Between(0, 300));
        out_.Line("release right");
        break;
    }
  }

  void Pause() { out_.Wait(rng_.Percent(80) ? rng_.Between(0, 500) : rng_.Between(500, 8000)); }

  SessionRandom& rng_;
  ScriptBuilder out_;
};

}  // namespace

SessionPlan PlanSession(uint64_t seed, bool closeWithDefaults) {
  SessionRandom rng(seed);
  SessionPlan plan;
  plan.Seed = seed;
  switch (rng.Below(8)) {
    case 0: plan.Adapter = {}; break;
    case 1: plan.Adapter = {"EGA"}; break;
    case 2: plan.Adapter = {"cga"}; break;
    case 3: plan.Adapter = {"Hercules"}; break;
    default: plan.Adapter = {"VGA"}; break;
  }
  constexpr PaletteSetup palettes[] = {PaletteSetup::None, PaletteSetup::None, PaletteSetup::None,
                                       PaletteSetup::Valid, PaletteSetup::Short, PaletteSetup::Directory};
  plan.Palette = rng.Pick(palettes);

  SessionWriter writer(rng);
  // The title page and perhaps a palette message take the first keys.
  // One session in eight ignores the menus' sense altogether.
  plan.Wild = rng.Percent(12);
  plan.Actions = plan.Wild ? rng.Between(50, 200) : rng.Between(15, 70);
  for (int i = 0; i < plan.Actions; ++i) plan.Wild ? writer.ActWildly() : writer.Act();
  // Some sessions stop wherever their last action left the program (a plot, a
  // page, an entry, the exit question): the window closes under it.
  const bool abrupt = rng.Percent(20);
  if (rng.Percent(3)) {
    writer.ExitConfirmed();
  } else if (closeWithDefaults && !abrupt) {
    writer.Probe();
    plan.ClosesWithDefaults = true;
  }
  plan.Script = writer.Text();
  return plan;
}
