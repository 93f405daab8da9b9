/*
 * Turns the program's arguments into a CommandLine, or into one sentence saying why they are
 * refused. A single table of options drives the lookup, the handling of values, the list of names
 * and the option part of the help, so a new row reaches them all. Parsing stores the options first
 * and sets the other words aside; those are judged once it is known whether equations were given,
 * then the combinations of options, then the picture shape. The first fault ends the parse with
 * false, and the result may be partly filled by then.
 */
#include "launch/cmdline.h"

#include <string_view>

#include "app/startup.h"
#include "core/graph.h"
#include "files/escape.h"

namespace {

// One option: its name, whether a value follows it, and where the value goes.
struct OptionSpec {
  const char* Name;
  const char* ValueName;  // nullptr: a switch
  // Printed from column 22 by UsageText, so each further line inside the text brings its own 22
  // spaces.
  const char* Help;
  // Must be set in a row without a ValueName: the parser writes through it unchecked.
  bool CommandLine::*Flag;
  // Must be set in a row that has a ValueName but no List, as the parser writes through it
  // unchecked.
  std::string CommandLine::*Value;
  std::vector<std::string> CommandLine::*List = nullptr;  // an option that may be given again
  const char* Short = nullptr;                             // a one-letter spelling, if any
};

// The rows stand in the order in which the help prints them and OptionNames returns them.
constexpr OptionSpec Options[] = {
    {"--headless", nullptr,
     "run without a window: the keys of a --script, or a batch of --plot\n"
     "                      equations drawn into a --screenshot picture",
     &CommandLine::Headless, nullptr},
    {"--script", "FILE",
     "the script of keys, mouse actions, waits and screenshots\n"
     "                      (with --headless); - reads it from standard input",
     nullptr, &CommandLine::ScriptPath},
    {"--screenshot", "FILE",
     "write the screen as a PNG picture when the program ends;\n"
     "                      - writes it to standard output",
     nullptr, &CommandLine::ScreenshotPath},
    {"--record", "FILE",
     "write the window session to FILE as a script while it runs;\n"
     "                      --replay FILE replays it",
     nullptr, &CommandLine::RecordPath},
    {"--replay", "FILE",
     "replay a recorded session without a window, safely: its\n"
     "                      pictures only into the current directory, within an\n"
     "                      hour and 1000 pictures",
     nullptr, &CommandLine::ReplayPath},
    {"--plot", "EQUATION", "enter and graph an equation; again for more curves",
     nullptr, nullptr, &CommandLine::Plots},
    {"--set", "NAME=VALUE",
     "an axis setting for --plot: XMin, XMax, YMin, YMax, ZMin,\n"
     "                      ZMax, XIntervals, YIntervals, ZIntervals, SampleInterval,\n"
     "                      StartAngle, EndAngle, Radians=0|1, DotsOn=0|1; or a colour\n"
     "                      of the Misc. menu by the name its list shows: GraphColor,\n"
     "                      BackgroundColor, AxisColor, MenuBackground, MenuText,\n"
     "                      MenuHighlight, MenuHighlight2, StatusText, StatusBackground\n"
     "                      (BackgroundColor=White)",
     nullptr, nullptr, &CommandLine::Settings},
    {"--style", "KIND", "how --plot joins samples: smart, line or points", nullptr, &CommandLine::Style},
    {"--3d", nullptr, "plot in three dimensions (needed for Z= equations)", &CommandLine::ThreeD, nullptr},
    {"--scale", "N",
     "pictures with each pixel an N x N block (1 to 8), for\n"
     "                      --screenshot and a script's shot",
     nullptr, &CommandLine::ScaleText},
    {"--aspect", "4:3",
     "pictures in the window's 4:3 shape (640N x 480N in every\n"
     "                      mode) instead of the screen's own pixels",
     nullptr, &CommandLine::AspectText},
    {"--help", nullptr, "show this help and exit", &CommandLine::Help, nullptr, nullptr, "-h"},
    {"--version", nullptr, "show the version and exit", &CommandLine::Version, nullptr},
};

// Matches the whole name, case included, so an abbreviation such as "--head" finds nothing. The
// pointer leads into the constant table and stays valid.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& o : Options)
    if (name == o.Name || (o.Short != nullptr && name == o.Short)) return &o;
  return nullptr;
}

// "a FILE", "an EQUATION".
std::string WithArticle(std::string_view word) {
  const bool vowel = !word.empty() && std::string_view("AEIOU").find(word[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(word);
}

// A word the parser would take as an option: "--plot", "-h", "--set=XMin=1".
bool IsOptionWord(std::string_view word) { return FindOption(word.substr(0, word.find('='))) != nullptr; }

// Compares in upper case, so "vga" and "Vga" both match VGA; the whole word must match.
bool IsAdapterWord(std::string_view word) {
  const std::string upper = UpperCase(word);
  for (const int driver : {VGA, EGA, CGA})
    if (upper == AdapterName(static_cast<int16_t>(driver))) return true;
  return false;
}

// Looks like an equation: a plotted variable, then a relation.
bool LooksLikeEquation(std::string_view word) {
  // Serves only to pick a more helpful message for a stray word; it does not check the equation.
  // "Y=1/X" passes by its first letter and the = after it.
  return word.size() >= 2 && std::string_view("YXRZyxrz").find(word[0]) != std::string_view::npos &&
         word.find_first_of("=<>") != std::string_view::npos;
}

// Only the last word may stand without an option, and only to name the
// adapter: every other word would be dropped unseen.
bool TakeAdapterWord(const std::vector<std::string>& words, bool batch, CommandLine& out, std::string& error) {
  // The first word decides: it is either the lone adapter or refused, so the loop never reaches a
  // second one. For "vga ega" the first word is an adapter but not the last, which gives the
  // "named once" message. With no words at all AdapterArgs stays empty, and ParseCommandLine fills
  // it.
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool last = i + 1 == words.size();
    if (last && IsAdapterWord(word)) {
      out.AdapterArgs.push_back(word);
      return true;
    }
    std::string quoted(1, '"');  // built in steps: GCC 12 warns falsely on "\"" + string
    quoted.append(EscapedInput(word)).append(1, '"');
    // From the most telling message to the most general: a forgotten --plot is the likeliest
    // reason for a word with a relation in it.
    if (LooksLikeEquation(word)) {
      error = quoted + (batch ? ": each equation needs its own --plot" : ": an equation is drawn with --plot");
    } else if (IsAdapterWord(word)) {
      error = quoted + ": the adapter is named once, as the last word";
    } else if (last && words.size() == 1) {
      error = quoted + " is no adapter: name VGA, EGA or CGA (in any case), or none to have it detected";
    } else {
      error = quoted + ": only the adapter (VGA, EGA or CGA) stands without an option, as the last word";
    }
    return false;
  }
  return true;
}

// --scale and --aspect, read into the picture shape.
bool ReadPictureShape(CommandLine& cl, std::string& error) {
  // An empty text means the option was not given, since the parser refuses empty values; Shape
  // then keeps its default.
  if (!cl.ScaleText.empty()) {
    const std::string& t = cl.ScaleText;
    // One character only, so "10", "02" and "2x" are refused. This reading works only while
    // MaxPictureScale is a single digit.
    const bool digit = t.size() == 1 && t[0] >= '1' && t[0] - '0' <= MaxPictureScale;
    if (!digit) {
      error = "--scale " + EscapedInput(t) + ": give a whole number from 1 to " + std::to_string(MaxPictureScale);
      return false;
    }
    cl.Shape.Scale = t[0] - '0';
  }
  if (!cl.AspectText.empty()) {
    if (cl.AspectText != "4:3") {
      error = "--aspect " + EscapedInput(cl.AspectText) + ": the one shape is 4:3";
      return false;
    }
    cl.Shape.FourByThree = true;
  }
  // A shape without any picture to apply it to is refused rather than ignored. A replay counts as
  // a source of pictures, like a script.
  if ((!cl.ScaleText.empty() || !cl.AspectText.empty()) && cl.ScreenshotPath.empty() && cl.ScriptPath.empty() &&
      cl.ReplayPath.empty()) {
    error = "--scale and --aspect shape the pictures of --screenshot and a script's shot: give one";
    return false;
  }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // Starts from the defaults, so nothing of an earlier parse in the same object survives.
  out = CommandLine{};
  error.clear();
  bool optionsEnded = false;
  std::vector<std::string> words;  // the arguments that are not options, in order
  // Argument 0 is the program's path. With an empty args the loop does not run at all.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is a word here, not an option; it means standard input or output only as the
    // value of an option, where it is taken further down.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // --name=value and --name value are the same.
    const size_t eq = arg.find('=');
    // Cuts at the first = only, so "--plot=Y=1/X" gives the name "--plot" and leaves "Y=1/X" for
    // the value. Without an = this is the whole argument.
    const std::string name = arg.substr(0, eq);
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) {
      error = "unknown option " + EscapedInput(name);
      return false;
    }
    if (option->ValueName == nullptr) {
      // Even "--headless=" with nothing behind the = is refused.
      if (eq != std::string::npos) {
        error = "option " + EscapedInput(name) + " takes no value";
        return false;
      }
      // --help and --version are only noted, like any switch: the rest of the line is still
      // checked and can still be refused.
      out.*(option->Flag) = true;
      continue;
    }
    const std::string needs = EscapedInput(name) + " needs " + WithArticle(option->ValueName);
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);  // given with "=": taken as it is, whatever it looks like
    } else if (i + 1 < args.size()) {
      // An option is never taken as the value of the one before it: the user
      // left the value out.
      if (IsOptionWord(args[i + 1])) {
        // The message offers both ways to pass such a word on purpose: a path with ./ in front no
        // longer matches an option, and the = form skips this test.
        error = needs + " before " + EscapedInput(args[i + 1]) + " (a file of that name is ./" +
                EscapedInput(args[i + 1]) + ", or " + EscapedInput(name) + "=" + EscapedInput(args[i + 1]) + ")";
        return false;
      }
      // Steps over the value, so that the loop does not read it again as an option or a word.
      value = args[++i];
    }
    // Reached by "--script=", by an option at the very end, and by an empty argument after it.
    if (value.empty()) {
      error = needs;
      return false;
    }
    // A repeatable option collects its values in the order given; for the others the last one
    // given wins.
    if (option->List != nullptr) {
      (out.*(option->List)).push_back(value);
    } else {
      out.*(option->Value) = value;
    }
  }
  // Waits until all options are read, because the message for a stray equation depends on whether
  // --plot was given anywhere.
  if (!TakeAdapterWord(words, IsBatch(out), out, error)) return false;
  // Asks for the user's own --headless: the one a replay implies is set only further down.
  if (!out.ScriptPath.empty() && !out.Headless) {
    error = "--script drives a headless run: add --headless";
    return false;
  }
  if (!out.ReplayPath.empty() && (!out.ScriptPath.empty() || !out.RecordPath.empty() || IsBatch(out))) {
    error = "--replay runs a record on its own: leave out --script, --record and --plot";
    return false;
  }
  // Set after the checks above, which have already refused --record beside --replay; the next test
  // therefore concerns only a --headless the user gave.
  if (!out.ReplayPath.empty()) out.Headless = true;  // a replay never opens a window
  if (!out.RecordPath.empty() && out.Headless) {
    error = "--record records a window session: leave out --headless";
    return false;
  }
  // Without an equation these would have no effect, so they are refused instead of silently
  // dropped.
  if (!IsBatch(out) && (!out.Settings.empty() || !out.Style.empty() || out.ThreeD)) {
    error = "--set, --style and --3d go with --plot";
    return false;
  }
  // A --headless implied by --replay cannot satisfy this, since --replay with --plot has been
  // refused above.
  if (IsBatch(out) && (!out.Headless || out.ScreenshotPath.empty())) {
    error = "--plot renders without a window: add --headless and --screenshot FILE.png";
    return false;
  }
  if (IsBatch(out) && !out.ScriptPath.empty()) {
    error = "--plot types its own keys: leave out --script";
    return false;
  }
  if (!ReadPictureShape(out, error)) return false;
  // The adapter rule reads the last argument; with none it is the program's own path.
  if (out.AdapterArgs.empty()) out.AdapterArgs.push_back(args.empty() ? std::string("kurvex") : args[0]);
  return true;
}

// Looks at the equations alone, so the parser can already ask it while the combinations are still
// unchecked.
bool IsBatch(const CommandLine& cl) { return !cl.Plots.empty(); }

// A short spelling comes right before its long one: "-h", then "--help".
std::vector<std::string> OptionNames() {
  std::vector<std::string> names;
  for (const OptionSpec& o : Options) {
    if (o.Short != nullptr) names.emplace_back(o.Short);
    names.emplace_back(o.Name);
  }
  return names;
}

std::string UsageText() {
  std::string text =
      "Usage: kurvex [VGA|EGA|CGA]\n"
      "       kurvex --record FILE [VGA|EGA|CGA]\n"
      "       kurvex --headless [--script FILE] [--screenshot FILE] [--scale N] [--aspect 4:3] [VGA|EGA|CGA]\n"
      "       kurvex --replay FILE [--screenshot FILE] [--scale N] [--aspect 4:3] [VGA|EGA|CGA]\n"
      "       kurvex --headless [--set NAME=VALUE]... [--style KIND] [--3d]\n"
      "              --plot EQUATION [--plot EQUATION]... --screenshot FILE\n"
      "              [--scale N] [--aspect 4:3] [VGA|EGA|CGA]\n"
      "Plots explicit equations on a PC graphics screen.\n\n";
  for (const OptionSpec& o : Options) {
    // Builds the left column, such as "  -h, --help" or "  --set NAME=VALUE".
    std::string left = std::string("  ") + (o.Short ? std::string(o.Short) + ", " : "") + o.Name +
                       (o.ValueName ? std::string(" ") + o.ValueName : "");
    // Pads to the column where the help texts start; "  --plot EQUATION" has 17 characters and
    // gets 5 spaces. The test keeps resize from cutting a longer entry short.
    if (left.size() < 22) left.resize(22, ' ');
    text += left + o.Help + "\n";
  }
  text +=
      "\nThe last word, if it is not an option, chooses the adapter (in any case);\n"
      "without it the adapter is detected. Any other word is refused. A value that\n"
      "is an option is refused too: give a file named like one as ./NAME or --screenshot=NAME.\n"
      "\nExit codes: 0 done; 1 the run failed (no display or window, a picture not\n"
      "written, a script or batch that did not come to rest); 2 refused before\n"
      "anything ran (a bad option, value, script line or equation).\n"
      "\nKURVEX_KEYLOG=FILE appends every key the window delivers to FILE as PC codes.\n"
      "The manual, man kurvex, tells the keys, the script language and the files.\n"
      "\nExample: kurvex --headless --set XMin=-5 --plot 'Y=1/X' --screenshot curve.png VGA\n";
  return text;
}

#ifndef KURVEX_VERSION
#error "KURVEX_VERSION comes from the build: project(kurvex VERSION ...)"
#endif
// Joins two literals, so KURVEX_VERSION must be defined as a quoted string.
std::string VersionText() { return "kurvex " KURVEX_VERSION; }
