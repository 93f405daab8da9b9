// The palette file on a read-only disk, on a full disk, and going away between
// the test for it and the read: the program keeps running with the colours in
// force, leaves the old file as it was and says what happened.
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/app_test_support.h"
#include "app/palette_seam.h"
#include "app/settings.h"
#include "app/startup.h"
#include "support/small_disk.h"
#include "ui/status.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using kurvex_test::SmallDisk;

using kurvex_test::ReadBytes;
using kurvex_test::WriteBytes;

// Lists the colours in the order of the palette file's bytes, axis and background last, so that a
// result can be compared directly with OldFile.
std::vector<uint8_t> Colours(const MenuPalette& p, uint8_t axis, uint8_t background) {
  return {p.MenuBackground, p.MenuText, p.MenuHighlight, p.MenuHighlight2, p.StatusText,
          p.StatusBackground, axis, background};
}

// Directory iteration has no fixed order; sorting makes two listings comparable.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The status band of a screenshot compared with a text shown there now.
bool StatusShows(const std::vector<uint32_t>& shot, MenuBar& bar, std::string_view text) {
  // Draws the expected text on the live screen and compares its pixels with the shot. This
  // overwrites the current status line, so shots must be taken before the call.
  ShowStatus(bar, text, true);
  const int top = GetMaxY() - TextHeight(" ") - 1;
  // An empty shot counts as a mismatch and is never compared.
  return !shot.empty() && Differences(shot, VisibleRGB(), 640, top, GetMaxY()).Empty();
}

const std::vector<uint8_t> OldFile = {7, 8, 4, 1, 11, 4, 14, 2};  // a green background, yellow axes

TEST(PaletteFaults, ADiskThatRefusesTheSaveKeepsTheOldFileAndTheColoursAndTheProgramGoesOn) {
  enum class Fault { ReadOnly, Full };
  struct Case {
    const char* What;
    Fault Kind;
  };
  const Case cases[] = {{"read-only disk", Fault::ReadOnly}, {"full disk", Fault::Full}};
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    // Declared after scratch, so it is destroyed first, while the directory that holds it still
    // exists.
    SmallDisk disk(scratch.Path() + "/disk");
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
    // The old file has to be in place before the fault is set, since afterwards the disk takes no
    // more data.
    ASSERT_TRUE(WriteBytes(disk.Path() + "/EGAVGA.PAL", OldFile)) << c.What;
    ASSERT_TRUE(c.Kind == Fault::ReadOnly ? disk.MakeReadOnly() : disk.FillUp()) << c.What;
    // Listed after the fault is set, so anything FillUp adds is part of the baseline and only
    // files left by the save show up as a difference.
    const std::vector<std::string> before = Names(disk.Path());
    // The program finds EGAVGA.PAL through the working directory, both for the load at startup and
    // for the failing save.
    fs::current_path(disk.Path());
    // Ten down from the green in force is light red as the background, then
    // Save Menu Palette; the message takes the Enter, and the "op" after it
    // chooses Plot Points.
    const std::string shots = scratch.Path();
    // OldFile ends in background 2, and ten steps down from there give 12.
    std::string tenDown;
    for (int i = 0; i < 10; ++i) tenDown += "key Down\n";
    ScriptedShell shell("key Enter\nwait 100\ntype mb\n" + tenDown + "key Enter\n"
                        "type ms\nshot " + shots + "/message.png\nkey Enter\nshot " + shots +
                        "/after.png\ntype op\n");
    shell.Run();
    // Leave the disk before it is destroyed at the end of the pass; a working directory inside a
    // mounted file system keeps it busy.
    fs::current_path(scratch.Path());
    const ProgramSettings& s = shell.Settings();
    EXPECT_EQ(s.BackgroundColor, 12) << c.What << ": the background chosen stays in force";
    // The background was checked just above and is passed here as a literal, so this compares the
    // other seven values with those of OldFile.
    EXPECT_EQ(Colours(shell.Bar().MenuColors, s.AxisColor, 12),
              (std::vector<uint8_t>{7, 8, 4, 1, 11, 4, 14, 12})) << c.What << ": the file was read";
    EXPECT_EQ(s.GraphStyle, PlotPoints) << c.What << ": the program went on after the message";
    EXPECT_EQ(shell.LinesLeft(), 0u) << c.What;
    EXPECT_EQ(ReadBytes(disk.Path() + "/EGAVGA.PAL"), OldFile) << c.What << ": the old file is intact";
    EXPECT_EQ(Names(disk.Path()), before) << c.What << ": no file was left behind";
    EXPECT_TRUE(StatusShows(ReadShot(shots + "/message.png"), shell.Bar(),
                            "@Error@: Could ~Not~ Save EGAVGA.PAL.  Press Any Key..."))
        << c.What;
    EXPECT_TRUE(StatusShows(ReadShot(shots + "/after.png"), shell.Bar(), "")) << c.What;
  }
}

TEST(PaletteFaults, AFileThatChangesBetweenTheTestAndTheReadKeepsTheColoursAndSaysSo) {
  struct Case {
    const char* What;
    // Runs after the program has found the file and before it reads it, with the file's path.
    std::function<void(const std::string&)> Change;
  };
  const Case cases[] = {
      {"removed", [](const std::string& path) { fs::remove(path); }},
      {"replaced by a directory", [](const std::string& path) {
         // The name must be free first: create_directory fails where a regular file exists.
         fs::remove(path);
         fs::create_directory(path);
       }},
      {"cut to three bytes", [](const std::string& path) { fs::resize_file(path, 3); }},
      {"emptied", [](const std::string& path) { fs::resize_file(path, 0); }},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScriptedShell screen("");
    int16_t driver = VGA;
    ASSERT_TRUE(StartGraphics(driver));
    ASSERT_TRUE(WriteBytes(dir.Path() + "/EGAVGA.PAL", OldFile));
    // No byte of OldFile is 9, so even a partial load, such as the three bytes of the cut file,
    // would show in the comparison below.
    MenuPalette palette{9, 9, 9, 9, 9, 9};
    uint8_t axis = 9, background = 9;
    int calls = 0;
    const PaletteResult r = LoadPaletteWithSeam(dir.Path(), palette, axis, background, [&](const std::string& path) {
      ++calls;
      c.Change(path);
    });
    // Exactly one call proves that the change happened within this load; without it the failure
    // could have another cause.
    EXPECT_EQ(calls, 1) << c.What;
    EXPECT_FALSE(r.Ok) << c.What;
    EXPECT_EQ(r.Message, "@Error@: Could ~Not~ Read EGAVGA.PAL.  Press Any Key...") << c.What;
    EXPECT_EQ(Colours(palette, axis, background), std::vector<uint8_t>(8, 9)) << c.What << ": colours kept";
  }
}

// The counterpart of the test above: the same seam with a callback that only counts, which shows
// that the failures there come from the changed file and not from the seam itself.
TEST(PaletteFaults, AFileLeftAloneBetweenTheTestAndTheReadIsReadWhole) {
  ScratchDirectory dir;
  ScriptedShell screen("");
  int16_t driver = VGA;
  ASSERT_TRUE(StartGraphics(driver));
  ASSERT_TRUE(WriteBytes(dir.Path() + "/EGAVGA.PAL", OldFile));
  // OldFile holds no zero, so each of the eight values must have been read from the file to match.
  MenuPalette palette{};
  uint8_t axis = 0, background = 0;
  int calls = 0;
  const PaletteResult r = LoadPaletteWithSeam(dir.Path(), palette, axis, background, [&](const std::string&) { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(Colours(palette, axis, background), OldFile);
}

}  // namespace
