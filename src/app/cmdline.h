// The command line: options first, whatever is left names the adapter.
#pragma once

#include <string>
#include <vector>

constexpr const char* KurvexVersion = "1.0.0";

struct CommandLine {
  bool Headless = false;
  std::string ScriptPath;      // empty: no script (a headless run then ends at its first rest)
  std::string ScreenshotPath;  // empty: no picture at the end
  bool Help = false;
  bool Version = false;
  // The arguments that are not options, in order; the program's own path when none are.
  std::vector<std::string> AdapterArgs;
};

// args as main gets them, the program's path first. Options may stand anywhere;
// "--" makes every later argument an adapter argument. On an unknown option or a
// missing value returns false and says why in error.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// The text of --help.
std::string UsageText();
// The line --version prints.
std::string VersionText();
