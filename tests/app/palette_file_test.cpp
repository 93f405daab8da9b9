// The palette file: its name per driver, its eight bytes, and what happens when
// it is missing, short, unreadable or cannot be replaced.
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "launch/recording.h"
#include "app/settings.h"
#include "app/startup.h"
#include "support/app_test_support.h"
#include "support/file_bytes.h"
#include "ui/status.h"

namespace {

namespace fs = std::filesystem;

using kurvex_test::ReadBytes;
using kurvex_test::WriteBytes;

// The six palette bytes, the axis colour and the background, in file order.
std::vector<uint8_t> Colours(const MenuPalette& p, uint8_t axis, uint8_t background) {
  // The order matters to the callers: index 6 is the axis and index 7 the background, and some
  // tests pick the background out by that index.
  return {p.MenuBackground, p.MenuText, p.MenuHighlight, p.MenuHighlight2, p.StatusText,
          p.StatusBackground, axis, background};
}

// A started screen of one driver with no input.
struct Screen : ScriptedShell {
  // StartGraphics takes the driver by reference and overwrites it on failure, so it gets a local
  // copy.
  explicit Screen(int16_t driver) : ScriptedShell("") {
    int16_t d = driver;
    EXPECT_TRUE(StartGraphics(d));
  }
};

// The fields start at 99, which no default uses, so a colour that LoadPalette leaves alone can be
// recognised afterwards.
struct Loaded {
  MenuPalette Palette{99, 99, 99, 99, 99, 99};
  uint8_t Axis = 99;
  uint8_t Background = 99;
  PaletteResult Result;
  std::vector<uint8_t> Bytes() const { return Colours(Palette, Axis, Background); }
};

Loaded Load(const std::string& dir) {
  Loaded l;
  l.Result = LoadPalette(dir, l.Palette, l.Axis, l.Background);
  return l;
}

// Counts direct entries of any kind, directories included, so a temporary file left behind raises
// the number.
int FilesIn(const std::string& dir) {
  return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(PaletteFile, NoFileGivesTheDefaultsOfTheScreen) {
  struct Case {
    int16_t Driver;
    std::vector<uint8_t> Expected;
  };
  const Case cases[] = {
      {VGA, {7, 8, 4, 1, 11, 4, 15, 1}},
      {EGA, {7, 8, 4, 1, 11, 4, 15, 1}},
      {CGA, {15, 0, 0, 0, 0, 15, 15, 1}},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    // LoadPalette is given no driver: the file name and the defaults follow the screen that is
    // running, so it has to be started before the load.
    Screen screen(c.Driver);
    const Loaded l = Load(dir.Path());
    EXPECT_EQ(l.Bytes(), c.Expected) << "driver " << c.Driver;
    EXPECT_TRUE(l.Result.Ok);
    EXPECT_EQ(l.Result.Message, "");
  }
}

// The file holds no header or check value: the first eight bytes go straight to the colours, with
// no masking to the range 0 to 15 and no complaint about a longer file.
TEST(PaletteFile, ReadsTheFirstEightBytesAsTheyStand) {
  struct Case {
    const char* What;
    std::vector<uint8_t> File;
    std::vector<uint8_t> Expected;
  };
  const Case cases[] = {
      {"eight bytes", {0, 15, 14, 13, 12, 2, 3, 5}, {0, 15, 14, 13, 12, 2, 3, 5}},
      {"extra bytes ignored", {9, 10, 11, 12, 13, 14, 6, 7, 1, 2, 3, 4}, {9, 10, 11, 12, 13, 14, 6, 7}},
      {"bytes above 15 kept", {16, 255, 200, 99, 31, 128, 77, 250}, {16, 255, 200, 99, 31, 128, 77, 250}},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    Screen screen(VGA);
    WriteBytes(dir.Path() + "/EGAVGA.PAL", c.File);
    const Loaded l = Load(dir.Path());
    EXPECT_EQ(l.Bytes(), c.Expected) << c.What;
    EXPECT_TRUE(l.Result.Ok) << c.What;
  }
}

TEST(PaletteFile, AFileThatCannotBeReadInFullKeepsTheColoursInForceAndSaysSo) {
  // Four ways in which the name exists but cannot supply eight bytes. A missing file is a
  // different matter: it gives the defaults and counts as success.
  enum class Setup { Short, Empty, Directory, Fifo };
  struct Case {
    const char* What;
    Setup Kind;
  };
  const Case cases[] = {{"seven bytes", Setup::Short}, {"empty file", Setup::Empty},
                        {"a directory of that name", Setup::Directory},
                        {"a FIFO of that name, which nobody writes", Setup::Fifo}};
  for (const Case& c : cases) {
    ScratchDirectory dir;
    Screen screen(VGA);
    const std::string path = dir.Path() + "/EGAVGA.PAL";
    if (c.Kind == Setup::Short) WriteBytes(path, {1, 2, 3, 4, 5, 6, 7});
    if (c.Kind == Setup::Empty) WriteBytes(path, {});
    if (c.Kind == Setup::Directory) fs::create_directory(path);
    // Opening a FIFO for reading normally blocks until a writer appears, so a load that did so
    // would hang here instead of failing.
    if (c.Kind == Setup::Fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    }
    const Loaded l = Load(dir.Path());
    // All eight must still be 99. In the seven-byte case this shows that nothing is copied until
    // the whole palette has been read.
    EXPECT_EQ(l.Bytes(), std::vector<uint8_t>(8, 99)) << c.What;
    EXPECT_FALSE(l.Result.Ok) << c.What;
    EXPECT_EQ(l.Result.Message, "@Error@: Could ~Not~ Read EGAVGA.PAL.  Press Any Key...") << c.What;
  }
}

TEST(PaletteFile, SaveWritesEightBytesUnderTheDriversName) {
  struct Case {
    int16_t Driver;
    const char* Name;
  };
  const Case cases[] = {{VGA, "EGAVGA.PAL"}, {EGA, "EGAVGA.PAL"}, {CGA, "CGA.PAL"}};
  const MenuPalette colours{3, 14, 2, 9, 0, 12};
  for (const Case& c : cases) {
    ScratchDirectory dir;
    Screen screen(c.Driver);
    // Twelve bytes are put there first, so a save that overwrote the start without shortening the
    // file would leave twelve instead of eight.
    WriteBytes(dir.Path() + "/" + c.Name, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});  // replaced whole
    const PaletteResult saved = SavePalette(dir.Path(), colours, 6, 2);
    EXPECT_TRUE(saved.Ok) << c.Name;
    EXPECT_EQ(ReadBytes(dir.Path() + "/" + c.Name), (std::vector<uint8_t>{3, 14, 2, 9, 0, 12, 6, 2}))
        << c.Name;
    EXPECT_EQ(FilesIn(dir.Path()), 1) << "no temporary file is left beside " << c.Name;
  }
}

TEST(PaletteFile, EgaAndVgaShareTheirFileAndCgaKeepsItsOwn) {
  ScratchDirectory dir;
  {
    // Each of these screens has its own block, so it is destroyed before the next one is made.
    Screen vga(VGA);
    ASSERT_TRUE(SavePalette(dir.Path(), MenuPalette{3, 14, 2, 9, 0, 12}, 6, 2).Ok);
  }
  {
    Screen ega(EGA);
    EXPECT_EQ(Load(dir.Path()).Bytes(), (std::vector<uint8_t>{3, 14, 2, 9, 0, 12, 6, 2}));
  }
  // Only EGAVGA.PAL exists in the directory, so CGA finds no file and falls back to its defaults.
  Screen cga(CGA);
  EXPECT_EQ(Load(dir.Path()).Bytes(), (std::vector<uint8_t>{15, 0, 0, 0, 0, 15, 15, 1}));
}

// A disk that fills up after four bytes: the write comes up short.
class FileSizeLimit {
 public:
  // The limit applies to the whole process, so keep the object's scope down to the save under
  // test. With a limit of 4, an eight-byte write stores four bytes and reports 4.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with an error that the program can handle.
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler; the other way round there would be a moment
    // when a large write could kill the process.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

// The failing saves all try to write zeros, so a partial overwrite would be visible: four bytes in
// place would give 0, 0, 0, 0, 11, 4, 15, 1.
const std::vector<uint8_t> OldFile = {7, 8, 4, 1, 11, 4, 15, 1};

// The count of one holds only if the test has put nothing but the palette file into the directory.
void ExpectFailedSaveKeptOldFile(const std::string& dir, const char* what) {
  EXPECT_EQ(ReadBytes(dir + "/EGAVGA.PAL"), OldFile) << what;
  EXPECT_EQ(FilesIn(dir), 1) << what << ": no temporary file is left";
}

TEST(PaletteFile, AShortWriteKeepsTheOldFileAndSaysSo) {
  ScratchDirectory dir;
  Screen screen(VGA);
  WriteBytes(dir.Path() + "/EGAVGA.PAL", OldFile);
  PaletteResult saved;
  {
    FileSizeLimit full(4);
    // All the colours differ from the old file's, so any byte that reached it would be noticed.
    saved = SavePalette(dir.Path(), MenuPalette{0, 0, 0, 0, 0, 0}, 0, 0);
  }
  EXPECT_FALSE(saved.Ok);
  EXPECT_EQ(saved.Message, "@Error@: Could ~Not~ Save EGAVGA.PAL.  Press Any Key...");
  ExpectFailedSaveKeptOldFile(dir.Path(), "short write");
}

// Saves in a child process that writes as an ordinary user: the superuser
// gives up its rights there first (to nobody's), since it writes into any
// directory. The result comes back through a pipe.
struct ChildSave {
  // Ok and Message mean something only when Ran is true; otherwise WhyNot gives the reason. Ok
  // starts as true so that a result never filled in cannot pass for the expected failure.
  bool Ran = false;
  std::string WhyNot;
  bool Ok = true;
  std::string Message;
};

ChildSave SaveAsAnOrdinaryUser(const std::string& dir) {
  constexpr uid_t Nobody = 65534;
  // Kept apart from 0 and 1, which the child uses for a report sent or not sent, so the parent can
  // tell this case from a real failure.
  constexpr int CannotDropRights = 77;
  ChildSave result;
  int fds[2];
  if (::pipe(fds) != 0) {
    result.WhyNot = "no pipe";
    return result;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // The order is essential: groups first, then the group id, and the user id last, because after
    // setuid the process no longer has the right to change its groups. An ordinary user skips all
    // of this.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
      ::_exit(CannotDropRights);
    }
    // The fork copied the running screen, so the child saves under the same driver's file name as
    // the parent would.
    const PaletteResult saved = SavePalette(dir, MenuPalette{0, 0, 0, 0, 0, 0}, 0, 0);
    // One digit for Ok, then the message: a failed save sends "0@Error@..." and a good one starts
    // with "1".
    const std::string report = (saved.Ok ? "1" : "0") + saved.Message;
    // The child always leaves through _exit, so none of the destructors or exit handlers copied
    // from the test process run a second time.
    const bool sent = ::write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[256];
  // The parent's own write end is already closed; if it were open, read would never report the end
  // of the data. Everything is read before waiting, so the child cannot get stuck on a full pipe.
  for (ssize_t n = 0; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // An empty report counts as a failure too, since the first character is read below.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty()) {
    result.WhyNot = WIFEXITED(status) && WEXITSTATUS(status) == CannotDropRights
                        ? "the superuser could not give up its rights"
                        : "the saving process failed";
    return result;
  }
  result.Ran = true;
  result.Ok = report[0] == '1';
  result.Message = report.substr(1);
  return result;
}

TEST(PaletteFile, AReadOnlyDirectoryKeepsTheOldFileAndSaysSo) {
  ScratchDirectory dir;
  Screen screen(VGA);
  WriteBytes(dir.Path() + "/EGAVGA.PAL", OldFile);
  // Readable and searchable by everyone, writable by no one but the superuser.
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const ChildSave saved = SaveAsAnOrdinaryUser(dir.Path());
  // Write permission comes back before any check, because an assertion that returns early would
  // otherwise leave a directory that cannot be emptied.
  fs::permissions(dir.Path(), fs::perms::owner_all);
  // Only the inability to drop rights skips the test; a failed pipe or a crashed child still fails
  // it at the next line.
  if (!saved.Ran && saved.WhyNot == "the superuser could not give up its rights") GTEST_SKIP() << saved.WhyNot;
  ASSERT_TRUE(saved.Ran) << saved.WhyNot;
  EXPECT_FALSE(saved.Ok);
  EXPECT_EQ(saved.Message, "@Error@: Could ~Not~ Save EGAVGA.PAL.  Press Any Key...");
  ExpectFailedSaveKeptOldFile(dir.Path(), "read-only directory");
}

TEST(PaletteFile, ADirectoryInThePlaceOfTheFileIsLeftAloneAndTheSaveFails) {
  ScratchDirectory dir;
  Screen screen(VGA);
  // The inner directory makes the outer one non-empty and shows afterwards that the save did not
  // clear the name to make room for its file.
  fs::create_directories(dir.Path() + "/EGAVGA.PAL/inside");
  const PaletteResult saved = SavePalette(dir.Path(), MenuPalette{}, 15, 1);
  EXPECT_FALSE(saved.Ok);
  EXPECT_TRUE(fs::is_directory(dir.Path() + "/EGAVGA.PAL/inside"));
  EXPECT_EQ(FilesIn(dir.Path()), 1);
}

TEST(PaletteFile, FileExistsAnswersForFilesThatCanBeOpened) {
  ScratchDirectory dir;
  WriteBytes(dir.Path() + "/THERE.PAL", {1});
  EXPECT_TRUE(FileExists(dir.Path() + "/THERE.PAL"));
  EXPECT_FALSE(FileExists(dir.Path() + "/MISSING.PAL"));
}

// The status band of a screenshot compared with a text shown there now.
bool StatusShows(const std::vector<uint32_t>& shot, MenuBar& bar, std::string_view text) {
  // The expected text is drawn on the live screen and compared pixel by pixel, so no glyphs need
  // decoding. This changes the status band, and it works only while the menu colours are those of
  // the shot.
  ShowStatus(bar, text, true);
  // First row of the band: with 480 rows and a text height of 10 it is 479 - 10 - 1 = 468.
  const int top = GetMaxY() - TextHeight(" ") - 1;
  return Differences(shot, VisibleRGB(), 640, top, GetMaxY()).Empty();
}

TEST(PaletteFile, AnUnreadableFileAtStartUpIsReportedBeforeTheTitlePage) {
  struct Case {
    std::vector<std::string> Args;
    const char* Name;
    std::vector<uint8_t> Colours;
  };
  const Case cases[] = {
      {{"vga"}, "EGAVGA.PAL", {7, 8, 4, 1, 11, 4, 15, 1}},
      {{"cga"}, "CGA.PAL", {15, 0, 0, 0, 0, 15, 15, 1}},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    // The relative name works because ScratchDirectory makes itself the current directory, which
    // is also where the program looks.
    WriteBytes(c.Name, {3, 3, 3});
    // The first Enter dismisses the error and the second the title page. Without an error message,
    // the first shot would already show the title page.
    ScriptedShell shell("shot message.png\nkey Enter\nshot title.png\nkey Enter\n");
    shell.Run(c.Args);
    MenuBar& bar = shell.Bar();
    const ProgramSettings& s = shell.Settings();
    EXPECT_EQ(Colours(bar.MenuColors, s.AxisColor, s.BackgroundColor), c.Colours) << c.Name;
    EXPECT_TRUE(StatusShows(ReadShot("message.png"),  bar,
                            std::string("@Error@: Could ~Not~ Read ") + c.Name + ".  Press Any Key..."))
        << c.Name;
    EXPECT_TRUE(StatusShows(ReadShot("title.png"), bar, "~Press Any Key to Continue...~")) << c.Name;
    EXPECT_EQ(ReadBytes(c.Name), (std::vector<uint8_t>{3, 3, 3})) << "the file is left as it was";
  }
}

TEST(PaletteFile, SavingWritesTheLiveColoursForTheNextRunOfTheSameAdapterFamily) {
  ScratchDirectory dir;
  {
    // Magenta as highlight 2, a green background, then Save Menu Palette.
    ScriptedShell shell("key Enter\nwait 100\ntype mmi\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
                        "type mb\nkey Down\nkey Enter\ntype ms\n");
    shell.Run();
  }
  // Four steps down took highlight 2 from 1 to 5, and one step took the background from 1 to 2.
  // The other six bytes are the VGA defaults, so the file holds all the live colours and not just
  // the changed ones.
  EXPECT_EQ(ReadBytes("EGAVGA.PAL"), (std::vector<uint8_t>{7, 8, 4, 5, 11, 4, 15, 2}));
  struct Case {
    const char* Adapter;
    std::vector<uint8_t> Colours;
  };
  // EGA picks up the file that VGA saved, while CGA has no file of its own yet and starts with its
  // defaults.
  for (const Case& c : {Case{"ega", {7, 8, 4, 5, 11, 4, 15, 2}}, Case{"cga", {15, 0, 0, 0, 0, 15, 15, 1}}}) {
    ScriptedShell next("key Enter\n");
    next.Run({c.Adapter});
    const ProgramSettings& s = next.Settings();
    EXPECT_EQ(Colours(next.Bar().MenuColors, s.AxisColor, s.BackgroundColor), c.Colours) << c.Adapter;
    // Checks that the loaded background reached the graphics system and not only the settings.
    EXPECT_EQ(GetBkColor(), c.Colours[7]) << c.Adapter;
  }
}

TEST(PaletteFile, AFailedSaveFromTheMenuIsReportedAndWaitsForAKey) {
  // The save meets a full disk; the message takes the "o", so the "p" that
  // follows would choose Plot Points only if no message had been shown.
  ScratchDirectory dir;
  WriteBytes("EGAVGA.PAL", OldFile);
  // The script takes no screenshot, since a PNG file would not fit under the limit of four bytes
  // either; the fate of the "o" and "p" keys tells whether the message appeared.
  ScriptedShell shell("key Enter\nwait 100\ntype mb\nkey Down\nkey Enter\ntype ms\nwait 100\ntype op\n");
  {
    FileSizeLimit full(4);
    shell.Run();
  }
  // The failed save does not undo the choice: the new background stays in force for this run.
  EXPECT_EQ(shell.Settings().BackgroundColor, 2);
  EXPECT_EQ(shell.Settings().GraphStyle, SmartConnect);
  ExpectFailedSaveKeptOldFile(dir.Path(), "full disk");
}

TEST(PaletteFile, AnUnreadableFileAtAHardwareSwitchIsReportedAndTheNewScreensDefaultsStand) {
  ScratchDirectory dir;
  // The run starts on CGA, which uses another file, so this directory is met only when "hv"
  // switches to VGA.
  fs::create_directory("EGAVGA.PAL");
  ScriptedShell shell("key Enter\nwait 100\ntype hv\nshot message.png\nkey Enter\n");
  shell.Run({"cga"});
  const ProgramSettings& s = shell.Settings();
  EXPECT_EQ(s.GraphDriver, VGA);
  // LoadPalette leaves the colours alone when it fails, so the switch has to put the new screen's
  // defaults in place itself; otherwise the CGA colours would remain.
  EXPECT_EQ(Colours(shell.Bar().MenuColors, s.AxisColor, s.BackgroundColor),
            (std::vector<uint8_t>{7, 8, 4, 1, 11, 4, 15, 1}));
  EXPECT_TRUE(StatusShows(ReadShot("message.png"), shell.Bar(),
                          "@Error@: Could ~Not~ Read EGAVGA.PAL.  Press Any Key..."));
}

// A script's start taken as the program takes it, then the run.
void RunWithStart(ScriptedShell& shell, const std::string& script, std::vector<std::string> args) {
  // The script's start has to be taken before the run, because the given palettes are needed as
  // soon as the first screen is set up. The shell parses the same script again for its events.
  TakeScriptStart(kurvex_test::ScriptOrFail(script).Start, args, shell.Settings());
  shell.Run(args);
}

TEST(PaletteFile, APaletteFileAScriptGivesIsReadInPlaceOfTheDirectorysAtStartAndAtASwitch) {
  struct Case {
    const char* What;
    std::string Script;
    std::vector<uint8_t> Colours;
    const char* Message;  // shown at the start or the switch; null for none
  };
  const std::string given = "palette EGAVGA.PAL 3 0 4 1 14 5 14 0\npalette CGA.PAL none\n";
  // A palette given as "none" hides a file that does exist in the directory, so CGA shows its
  // defaults; a name the script does not mention is still read from the directory.
  const Case cases[] = {
      {"given bytes at the start", given + "shot message.png\nkey Enter\n", {3, 0, 4, 1, 14, 5, 14, 0}, nullptr},
      {"given as none at a switch to CGA", given + "key Enter\nwait 100\ntype hc\nshot message.png\n",
       {15, 0, 0, 0, 0, 15, 15, 1}, nullptr},
      {"not given: the directory's", "palette EGAVGA.PAL none\nkey Enter\nwait 100\ntype hc\nshot message.png\n",
       {0, 15, 0, 0, 15, 0, 15, 0}, nullptr},
      {"given as unreadable", "palette EGAVGA.PAL unreadable\nshot message.png\nkey Enter\nkey Enter\n",
       {7, 8, 4, 1, 11, 4, 15, 1}, "EGAVGA.PAL"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    // Both files on disk differ from the given bytes and from the defaults, so the final colours
    // tell which source was used.
    WriteBytes("EGAVGA.PAL", {1, 1, 1, 1, 1, 1, 1, 1});
    WriteBytes("CGA.PAL", {0, 15, 0, 0, 15, 0, 15, 0});
    ScriptedShell shell(c.Script);
    RunWithStart(shell, c.Script, {"vga"});
    const ProgramSettings& s = shell.Settings();
    EXPECT_EQ(Colours(shell.Bar().MenuColors, s.AxisColor, s.BackgroundColor), c.Colours) << c.What;
    if (c.Message != nullptr) {
      const std::string error = std::string("@Error@: Could ~Not~ Read ") + c.Message + ".  Press Any Key...";
      EXPECT_TRUE(StatusShows(ReadShot("message.png"), shell.Bar(), error)) << c.What;
    }
    EXPECT_EQ(ReadBytes("EGAVGA.PAL"), std::vector<uint8_t>(8, 1)) << c.What << ": the file is left alone";
  }
}

TEST(PaletteFile, OnceTheRunSavesAGivenPaletteTheDirectorysFileIsTheOneItReads) {
  ScratchDirectory dir;
  // A new background saved, then a switch to EGA, which reads the file as it
  // was saved, not the given bytes.
  const std::string script = "palette EGAVGA.PAL 3 0 4 1 14 5 14 0\nkey Enter\nwait 100\ntype mb\nkey Down\n"
                             "key Enter\nwait 100\ntype ms\nwait 100\ntype he\n";
  ScriptedShell shell(script);
  RunWithStart(shell, script, {"vga"});
  const std::vector<uint8_t> saved = ReadBytes("EGAVGA.PAL");
  ASSERT_EQ(saved.size(), 8u);
  // The given background was 0, so another value proves that the menu choice took effect before
  // the save.
  EXPECT_NE(saved[7], 0);
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 7), (std::vector<uint8_t>{3, 0, 4, 1, 14, 5, 14}));
  // Saving drops the given palettes. If they stayed, the switch to EGA would read the given bytes
  // again and bring back background 0.
  EXPECT_TRUE(shell.Settings().GivenPalettes.empty());
  EXPECT_EQ(shell.Settings().GraphDriver, EGA);
  EXPECT_EQ(shell.Settings().BackgroundColor, saved[7]);
}

}  // namespace
