#include "launch/recording.h"

#include "launch/cmdline.h"
#include "app/startup.h"

ScriptStart FindRunStart(const std::vector<std::string>& adapterArgs) {
  ScriptStart start;
  start.Adapter = AdapterName(ChooseDriver(adapterArgs));
  for (const char* name : PaletteFileNames) start.Palettes.push_back(FindPaletteFile("", name));
  return start;
}

std::string RecordHead(const ScriptStart& start) {
  return "# " + VersionText() + ": a window session, replayed by kurvex --headless --script FILE\n" +
         ScriptStartLines(start);
}

void TakeScriptStart(const ScriptStart& start, std::vector<std::string>& adapterArgs, ProgramSettings& settings) {
  if (!start.Adapter.empty()) adapterArgs = {start.Adapter};
  settings.GivenPalettes = start.Palettes;
}
