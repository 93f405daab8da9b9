// The command line: options anywhere, and at most one other word, last, that names the adapter.
#pragma once

#include <string>
#include <vector>

#include "pictures/screenshot.h"

struct CommandLine {
  bool Headless = false;
  std::string ScriptPath;      // empty: no script (a headless run then ends at its first rest)
  std::string ScreenshotPath;  // empty: no picture at the end
  std::string RecordPath;      // empty: the window session is not recorded
  std::string ReplayPath;      // a record replayed headless, with a stranger's record's bounds
  bool Help = false;
  bool Version = false;
  // Batch rendering: equations graphed in turn, then the screen written out.
  std::vector<std::string> Plots;     // --plot EQUATION, in order
  std::vector<std::string> Settings;  // --set NAME=VALUE, in order
  std::string Style;                  // --style smart|line|points; empty: the default
  bool ThreeD = false;                // --3d
  // The shape of the pictures: --scale N (1 to 8), --aspect 4:3.
  std::string ScaleText, AspectText;
  PictureShape Shape;
  // The adapter word ("VGA", "EGA" or "CGA", any case); the program's own path when none is given.
  std::vector<std::string> AdapterArgs;
};

// args as main gets them, the program's path first. Options may stand anywhere;
// "--" ends them. On an unknown option, a missing value (an option is never a
// value), options that do not go together, or a word other than the adapter's
// as the last one, returns false and says why in error.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// True when the command line asks for a batch rendering (--plot).
bool IsBatch(const CommandLine& cl);
// Every option ParseCommandLine accepts, one-letter spellings included.
std::vector<std::string> OptionNames();
// The text of --help.
std::string UsageText();
// The line --version prints: the program's name and the version it was built as.
std::string VersionText();
