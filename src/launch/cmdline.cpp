#include "launch/cmdline.h"

#include <string_view>

#include "files/escape.h"

namespace {

// One option: its name, whether a value follows it, and where the value goes.
struct OptionSpec {
  const char* Name;
  const char* ValueName;  // nullptr: a switch
  const char* Help;
  bool CommandLine::*Flag;
  std::string CommandLine::*Value;
  std::vector<std::string> CommandLine::*List = nullptr;  // an option that may be given again
  const char* Short = nullptr;                             // a one-letter spelling, if any
};

constexpr OptionSpec Options[] = {
    {"--headless", nullptr, "run without a window, driven by a script", &CommandLine::Headless, nullptr},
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
     "                      StartAngle, EndAngle, Radians=0|1, DotsOn=0|1",
     nullptr, nullptr, &CommandLine::Settings},
    {"--style", "KIND", "how --plot joins samples: smart, line or points", nullptr, &CommandLine::Style},
    {"--3d", nullptr, "plot in three dimensions (needed for Z= equations)", &CommandLine::ThreeD, nullptr},
    {"--help", nullptr, "show this help and exit", &CommandLine::Help, nullptr, nullptr, "-h"},
    {"--version", nullptr, "show the version and exit", &CommandLine::Version, nullptr},
};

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

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  out = CommandLine{};
  error.clear();
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      out.AdapterArgs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // --name=value and --name value are the same.
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) {
      error = "unknown option " + EscapedInput(name);
      return false;
    }
    if (option->ValueName == nullptr) {
      if (eq != std::string::npos) {
        error = "option " + EscapedInput(name) + " takes no value";
        return false;
      }
      out.*(option->Flag) = true;
      continue;
    }
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    }
    if (value.empty()) {
      error = "option " + EscapedInput(name) + " needs " + WithArticle(option->ValueName);
      return false;
    }
    if (option->List != nullptr) {
      (out.*(option->List)).push_back(value);
    } else {
      out.*(option->Value) = value;
    }
  }
  if (!out.ScriptPath.empty() && !out.Headless) {
    error = "--script drives a headless run: add --headless";
    return false;
  }
  if (!out.ReplayPath.empty() && (!out.ScriptPath.empty() || !out.RecordPath.empty() || IsBatch(out))) {
    error = "--replay runs a record on its own: leave out --script, --record and --plot";
    return false;
  }
  if (!out.ReplayPath.empty()) out.Headless = true;  // a replay never opens a window
  if (!out.RecordPath.empty() && out.Headless) {
    error = "--record records a window session: leave out --headless";
    return false;
  }
  if (!IsBatch(out) && (!out.Settings.empty() || !out.Style.empty() || out.ThreeD)) {
    error = "--set, --style and --3d go with --plot";
    return false;
  }
  if (IsBatch(out) && (!out.Headless || out.ScreenshotPath.empty())) {
    error = "--plot renders without a window: add --headless and --screenshot FILE.png";
    return false;
  }
  if (IsBatch(out) && !out.ScriptPath.empty()) {
    error = "--plot types its own keys: leave out --script";
    return false;
  }
  // The adapter rule reads the last argument; with none it is the program's own path.
  if (out.AdapterArgs.empty()) out.AdapterArgs.push_back(args.empty() ? std::string("kurvex") : args[0]);
  return true;
}

bool IsBatch(const CommandLine& cl) { return !cl.Plots.empty(); }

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
      "Usage: kurvex [OPTIONS] [VGA|EGA|CGA]\n"
      "Plots explicit equations on a PC graphics screen.\n\n";
  for (const OptionSpec& o : Options) {
    std::string left = std::string("  ") + (o.Short ? std::string(o.Short) + ", " : "") + o.Name +
                       (o.ValueName ? std::string(" ") + o.ValueName : "");
    if (left.size() < 22) left.resize(22, ' ');
    text += left + o.Help + "\n";
  }
  text +=
      "\nThe last argument that is not an option chooses the adapter (in any case);\n"
      "anything else, or none, means the adapter is detected.\n"
      "\nExample: kurvex --headless --set XMin=-5 --plot 'Y=1/X' --screenshot curve.png VGA\n";
  return text;
}

#ifndef KURVEX_VERSION
#error "KURVEX_VERSION comes from the build: project(kurvex VERSION ...)"
#endif
std::string VersionText() { return "kurvex " KURVEX_VERSION; }
