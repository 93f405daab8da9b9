// Running the real executable in a scratch directory and keeping what it
// printed; the pictures it writes are read with ReadPicture (headless_fixture.h).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_fixture.h"

namespace kurvex_test {

namespace fs = std::filesystem;

struct Outcome {
  int ExitCode = -1;
  std::string Out, Err;
};

inline std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The names in a directory, sorted.
inline std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs a command (program first) in dir and keeps what it wrote.
inline Outcome RunIn(const fs::path& dir, const std::vector<std::string>& argv) {
  std::string command = "cd " + ShellQuoted(dir.string()) + " &&";
  for (const std::string& a : argv) command.append(" ").append(ShellQuoted(a));
  command += " >stdout.txt 2>stderr.txt </dev/null";
  const int status = std::system(command.c_str());
  Outcome o;
  o.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.Out = ReadText(dir / "stdout.txt");
  o.Err = ReadText(dir / "stderr.txt");
  return o;
}

// Runs shell text in dir, "$KURVEX" naming the executable, and keeps what it
// wrote; its standard input is empty unless the text says otherwise.
inline Outcome RunShell(const fs::path& dir, const std::string& text) {
  const std::string command = "cd " + ShellQuoted(dir.string()) + " && KURVEX=" + ShellQuoted(KURVEX_BINARY) +
                              " && { " + text + "\n} >stdout.txt 2>stderr.txt </dev/null";
  const int status = std::system(("bash -c " + ShellQuoted(command)).c_str());
  Outcome o;
  o.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.Out = ReadText(dir / "stdout.txt");
  o.Err = ReadText(dir / "stderr.txt");
  return o;
}

// The executable with these arguments.
inline Outcome RunKurvex(const fs::path& dir, std::vector<std::string> args) {
  args.insert(args.begin(), KURVEX_BINARY);
  return RunIn(dir, args);
}

// Whether a tool is on the PATH.
inline bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace kurvex_test
