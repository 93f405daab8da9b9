/*
 * Lets a recorded run and its replay begin from the same adapter and palettes. When recording, the
 * start is found once, applied to the run and written as the record's head; on replay the parsed
 * start is applied the same way. Before that, the record's lines are checked in order against
 * limits on waits and pictures, and the first to break one refuses the whole record.
 */
#include "launch/recording.h"

#include "app/startup.h"
#include "files/escape.h"
#include "files/script_file.h"
#include "launch/cmdline.h"

namespace {

constexpr size_t PlainNameMaxBytes = 100;

// A name in the current directory that is only a name: no path, no
// descriptor, no hidden file, nothing a shell or a reader could take otherwise.
bool PlainName(const std::string& name) {
  // The test for empty must come before name[0] is read. Refusing a leading dot also rules out
  // "..", and "a/b" fails in the loop at its slash.
  if (name.empty() || name.size() > PlainNameMaxBytes || name[0] == '.' || name[0] == '-') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '+';
    if (!plain) return false;
  }
  return true;
}

std::string LineOf(const ScriptLine& line) {
  return "line " + std::to_string(line.LineNumber) + ": \"" + line.Text + "\": ";
}

}  // namespace

ScriptStart FindRunStart(const std::vector<std::string>& adapterArgs) {
  ScriptStart start;
  start.Adapter = AdapterName(ChooseDriver(adapterArgs));
  for (const char* name : PaletteFileNames) start.Palettes.push_back(FindPaletteFile("", name));
  return start;
}

std::string RecordHead(const ScriptStart& start) {
  return "# " + VersionText() + ": " + std::string(RecordMark) + ", replayed by kurvex --replay FILE\n" +
         ScriptStartLines(start);
}

void TakeScriptStart(const ScriptStart& start, std::vector<std::string>& adapterArgs, ProgramSettings& settings) {
  // An empty adapter leaves the command line's arguments in force; the palettes are replaced
  // either way.
  if (!start.Adapter.empty()) adapterArgs = {start.Adapter};
  settings.GivenPalettes = start.Palettes;
}

bool BoundReplay(HeadlessScript& script, std::string& why) {
  int shots = 0;
  uint64_t waitedMs = 0;
  for (const ScriptLine& line : script.Lines) {
    if (line.Op == ScriptOp::Wait) {
      waitedMs += line.Ms;
      if (waitedMs > ReplayMaxMs) {
        why = LineOf(line) + "its waits add up to more than the " + std::to_string(ReplayMaxMs / 60000) +
              " minutes a replay may take";
        return false;
      }
    }
    if (line.Op != ScriptOp::Shot) continue;
    if (!PlainName(line.Argument)) {
      why = LineOf(line) + "a replay writes pictures only into the current directory, under a plain name "
                           "(letters, digits, -, _, . and +, not beginning with . or -)";
      return false;
    }
    // Counted before comparing, so exactly ReplayMaxShots pictures pass.
    if (++shots > ReplayMaxShots) {
      why = LineOf(line) + "more than the " + std::to_string(ReplayMaxShots) + " pictures a replay may write";
      return false;
    }
  }
  // Reached only when every line has passed: a refused script is left unchanged.
  script.TimeLimitMs = ReplayMaxMs;
  script.ShotsIntoFilesOnly = true;
  return true;
}
