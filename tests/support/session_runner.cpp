/*
 * Plays one planned session through the whole program and collects what went wrong as lines of
 * text. RunSession parses the script, refills the current directory, runs the program under a
 * Watchdog and passes the remains to Judge. A session that used up its script, closes with
 * defaults and shows no problem so far goes on to JudgeProbe, which compares its screen with a
 * fresh run's. Those fresh runs are kept in the caller's ReferenceScreens by driver and colours.
 * The current directory belongs to the process, so sessions must run one after another.
 */
#include "support/session_runner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "app/kurvex.h"
#include "app/session.h"
#include "core/graph.h"
#include "pictures/png.h"
#include "backends/headless/headless_backend.h"
#include "core/platform.h"
#include "support/fake_backend.h"
#include "ui/menu.h"

namespace {

namespace fs = std::filesystem;
using kurvex_test::FakeBackend;

// Aborts the whole test binary, naming the session, when it outlives its time:
// a session that never ends would otherwise only be stopped by ctest's timeout,
// without saying which one it was.
class Watchdog {
 public:
  Watchdog(const SessionPlan& plan, int seconds) : plan_(plan), thread_([this, seconds] { Watch(seconds); }) {}
  ~Watchdog() {
    {
      // Setting the flag under the lock keeps the wake-up from falling between Watch's test of
      // done_ and its sleep. The join must come before the members go, since the thread uses them.
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void Watch(int seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // True means the session ended in time; a spurious wake-up goes on waiting. After a timeout
    // the lock stays held, so a session that ends just now waits in the destructor and the abort
    // still comes.
    if (wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) return;
    const std::string path = SaveScript(plan_);
    std::fprintf(stderr,
                 "random session %llu did not end within %d s of real time; script in %s; "
                 "replay with KURVEX_SEED=%llu\n",
                 static_cast<unsigned long long>(plan_.Seed), seconds, path.c_str(),
                 static_cast<unsigned long long>(plan_.Seed));
    std::fflush(stderr);
    std::abort();
  }

  // Only a reference: the plan must outlive the watchdog, whose thread saves the script from it.
  const SessionPlan& plan_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  // Must stay the last member: members are built in this order, and the thread uses the mutex, the
  // condition and the flag at once.
  std::thread thread_;
};

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps a palette byte of 10 from being written as a line break of two bytes on
  // Windows.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Empties the current directory and puts the palette files of the plan in it.
void PrepareDirectory(const SessionPlan& plan) {
  std::error_code ignored;
  // Everything in the current directory goes, so the caller must stand in a scratch directory.
  for (const fs::directory_entry& e : fs::directory_iterator(fs::current_path())) fs::remove_all(e.path(), ignored);
  // Drawn from the plan's seed, so a replay gets the same palette bytes.
  SessionRandom rng(plan.Seed ^ 0x5A5A5A5AULL);
  for (const char* name : {"EGAVGA.PAL", "CGA.PAL"}) {
    switch (plan.Palette) {
      case PaletteSetup::None: break;
      case PaletteSetup::Valid: {
        std::string bytes;
        // Eight colours of 0 to 15, drawn anew for each of the two files.
        for (int i = 0; i < 8; ++i) bytes += static_cast<char>(rng.Below(16));
        WriteFile(name, bytes);
        break;
      }
      // Three bytes where the Valid case writes eight.
      case PaletteSetup::Short: WriteFile(name, std::string("\x07\x08\x04", 3)); break;
      // The name exists but is a directory, so it cannot be read as a palette.
      case PaletteSetup::Directory: fs::create_directory(name, ignored); break;
    }
  }
}

// Reads through shell.Bar, which Judge has found non-null before calling this.
bool AllColoursValid(const Session& shell) {
  const ProgramSettings& s = shell.Settings;
  const MenuPalette& p = shell.Bar->MenuColors;
  for (uint8_t c : {s.BackgroundColor, s.GraphColor, s.AxisColor, s.DefaultGraphColor, p.MenuBackground,
                    p.MenuText, p.MenuHighlight, p.MenuHighlight2, p.StatusText, p.StatusBackground}) {
    if (c > 15) return false;
  }
  return true;
}

size_t LongestItemText(const MenuTree& tree) {
  size_t longest = 0;
  for (const MenuItem& item : tree.Items) longest = std::max(longest, item.Text.size());
  return longest;
}

// The last argument decides, in either case: "vga" gives 9. No argument or another word gives -1,
// which Judge takes as an unknown start.
int16_t StartDriver(const std::vector<std::string>& adapter) {
  if (adapter.empty()) return -1;
  std::string a = adapter.back();
  for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (a == "CGA") return 1;
  if (a == "EGA") return 3;
  if (a == "VGA") return 9;
  return -1;
}

// Anything but 1 and 3 reads as VGA; Judge reports drivers other than 1, 3 and 9 before a probe
// can get here.
const char* DriverName(int driver) { return driver == 1 ? "CGA" : driver == 3 ? "EGA" : "VGA"; }

void WriteFinalScreen(const HeadlessBackend& headless, const std::string& path) {
  // The message is dropped: the picture only helps a person, and the problem is reported with or
  // without it.
  std::string error;
  if (headless.HasFinalScreen())
    WritePng(path, headless.FinalScreen().RGB().data(), headless.FinalScreen().Width, headless.FinalScreen().Height, error);
}

// A fresh run in a directory holding only a palette file of the colours given,
// then Default Settings: the whole screen it leaves.
ReferenceRun FreshDefaultScreen(int driver, const std::array<uint8_t, 8>& colours, std::string& problem) {
  HeadlessScript parsed;
  std::string error;
  if (!ParseHeadlessScript("key Enter\nwait 100\nkey Space\ntype d\nidle\n", parsed, error)) {
    problem = "reference script: " + error;
    return {};
  }
  const fs::path home = fs::current_path();
  const fs::path dir = home / "reference";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directory(dir, ignored);
  // RunKurvex gets only the adapter name, so the palette file reaches the run through the current
  // directory.
  fs::current_path(dir);
  WriteFile(driver == 1 ? "CGA.PAL" : "EGAVGA.PAL", std::string(colours.begin(), colours.end()));
  Platform machine;
  auto backend = std::make_unique<HeadlessBackend>(std::move(parsed));
  HeadlessBackend& headless = *backend;
  machine.Io = std::move(backend);
  Session shell;
  RunKurvex(machine, shell, {DriverName(driver)});
  // Back home before the removal, since some platforms refuse to delete the current directory.
  fs::current_path(home);
  fs::remove_all(dir, ignored);
  // colours[7] is the background, the last entry of LiveColours. If it or the driver came out
  // otherwise, the run did not take the palette or adapter given, and its screen is no reference.
  if (shell.Settings.BackgroundColor != colours[7] || shell.Settings.GraphDriver != driver ||
      !headless.HasFinalScreen()) {
    problem = "the reference run did not start as asked";
    return {};
  }
  return {headless.FinalScreen().Indices, machine.Mouse.ShowCounter};
}

// The colours a palette file would hold: the menu bar's, the axes', the background.
std::array<uint8_t, 8> LiveColours(const Session& shell) {
  const MenuPalette& p = shell.Bar->MenuColors;
  // The order matters: FreshDefaultScreen writes this array byte for byte as the palette file and
  // checks entry 7 as the background.
  return {p.MenuBackground, p.MenuText, p.MenuHighlight, p.MenuHighlight2, p.StatusText, p.StatusBackground,
          shell.Settings.AxisColor, shell.Settings.BackgroundColor};
}

// The session's closing Default Settings left the screen a fresh run with the
// same colours leaves.
void JudgeProbe(const SessionPlan& plan, Platform& machine, const Session& shell, const HeadlessBackend& headless,
                ReferenceScreens& references, SessionOutcome& out) {
  const int driver = shell.Settings.GraphDriver;
  const std::array<uint8_t, 8> colours = LiveColours(shell);
  // The lookup inserts an empty entry the first time. An empty Screen therefore means no reference
  // yet, and one that failed is tried again by the next session with the same key.
  ReferenceRun& fresh = references.Screens[{driver, colours}];
  if (fresh.Screen.empty()) {
    std::string problem;
    fresh = FreshDefaultScreen(driver, colours, problem);
    if (!problem.empty()) {
      out.Problems.push_back(problem);
      return;
    }
  }
  out.Probed = true;
  // An uneven count need not show in the pixels, so it is reported on its own and the comparison
  // still goes on.
  if (machine.Mouse.ShowCounter != fresh.CursorShowCounter) {
    out.Problems.push_back("the mouse cursor was hidden and shown unevenly: its count is " +
                           std::to_string(machine.Mouse.ShowCounter) + " where a fresh run leaves " +
                           std::to_string(fresh.CursorShowCounter));
  }
  const std::vector<uint8_t>& reference = fresh.Screen;
  const std::vector<uint8_t>& screen = headless.FinalScreen().Indices;
  if (!headless.HasFinalScreen() || screen.size() != reference.size()) {
    out.Problems.push_back("no screen of the expected size after Default Settings");
    return;
  }
  // On the two-colour screen, menu text and background of one ink leave the
  // band nothing to tell it by: whether the bar shows one is left unjudged.
  const MenuPalette& p = shell.Bar->MenuColors;
  size_t from = 0;
  // Colours count here only as zero or not: text 15 on background 7 is one ink, text 15 on
  // background 0 is not.
  if (driver == 1 && (p.MenuText != 0) == (p.MenuBackground != 0)) {
    ScopedPlatform bound(machine);
    // Skips the bar's rows from the top. With a line height of 8 and a width of 640, the
    // comparison starts at pixel (8 + 3) * 640 = 7040.
    from = static_cast<size_t>(LineHeight(shell.Bar->Root) + 3) * static_cast<size_t>(headless.FinalScreen().Width);
  }
  int differing = 0;
  const int width = headless.FinalScreen().Width;
  // The box starts inside out, so the first differing pixel sets all four edges.
  int left = width, top = 1 << 20, right = -1, bottom = -1;
  for (size_t i = from; i < screen.size(); ++i) {
    if (screen[i] == reference[i]) continue;
    ++differing;
    // At width 640, index 1290 is x 10, y 2.
    const int x = static_cast<int>(i % static_cast<size_t>(width)), y = static_cast<int>(i / static_cast<size_t>(width));
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  if (differing == 0) return;
  const std::string picture =
      (fs::temp_directory_path() / ("kurvex-session-" + std::to_string(plan.Seed) + ".png")).string();
  WriteFinalScreen(headless, picture);
  std::string palette;
  for (uint8_t c : colours) palette.append(palette.empty() ? "" : " ").append(std::to_string(c));
  out.Problems.push_back("after Default Settings " + std::to_string(differing) + " pixels of the screen (" +
                         DriverName(driver) + ", from " + std::to_string(left) + "," + std::to_string(top) + " to " +
                         std::to_string(right) + "," + std::to_string(bottom) + ") differ from a fresh run's with the same colours (" + palette + "); the screen is in " + picture);
}

void Judge(const SessionPlan& plan, const SessionLimits& limits, Platform& machine, const Session& shell,
           const FakeBackend& io, const HeadlessBackend& headless, size_t lines, ReferenceScreens& references,
           SessionOutcome& out) {
  // Problems are gathered rather than stopping at the first, so one report shows everything a
  // session broke.
  auto problem = [&out](std::string text) { out.Problems.push_back(std::move(text)); };
  if (out.ExitCode != 0) problem("exit code " + std::to_string(out.ExitCode));
  for (const std::string& e : headless.Errors()) problem("script: " + e);
  // A first line still under way counts once the program has read a key of it:
  // a type line may itself choose Exit and Yes.
  if (!io.QuitSeen && headless.NextLine() < 1 && io.KeysTaken == 0)
    problem("the program ended before reading its script");
  if (io.QuitSeen) {
    // Virtual time, so the allowance does not depend on how fast the machine is. The pump count
    // below also catches a program that keeps polling without letting that time advance.
    const uint64_t after = headless.VirtualTimeMs() - io.QuitSeenAtMs;
    if (after > limits.AfterQuitMs) problem("ran on for " + std::to_string(after) + " ms after it was told to quit");
    if (io.PumpsAfterQuit > limits.AfterQuitPumps)
      problem("polled its input " + std::to_string(io.PumpsAfterQuit) + " times after it was told to quit");
  }
  // The colour check and the probe read through the bar, so judging stops here and the outcome's
  // later fields keep their initial values.
  if (shell.Bar == nullptr) {
    problem("no menu bar was left");
    return;
  }
  const ProgramSettings& s = shell.Settings;
  // 255 characters pass, 256 are reported.
  if (s.Equation.size() > 255) problem("equation of " + std::to_string(s.Equation.size()) + " characters");
  // "SIN(X)" passes, while "sin(x)" and "X + 1" are each reported once, at the first offending
  // character.
  for (char c : s.Equation) {
    if (c == ' ' || (c >= 'a' && c <= 'z')) {
      problem("equation not stored upper-cased and without blanks: " + s.Equation);
      break;
    }
  }
  if (!AllColoursValid(shell)) problem("a colour beyond 15");
  if (s.GraphDriver != 1 && s.GraphDriver != 3 && s.GraphDriver != 9)
    problem("graphics driver " + std::to_string(s.GraphDriver));
  if (const size_t longest = LongestItemText(shell.Tree); longest > 30)
    problem("a menu item text of " + std::to_string(longest) + " characters");

  // From here on the fields record what the session reached, not faults.
  out.EquationSet = !s.Equation.empty();
  // Inferred from the graph colour having moved off its default, not from the pixels.
  out.Graphed = s.GraphColor != s.DefaultGraphColor;
  out.Sounded = !headless.SpeakerLog().empty();
  const int16_t start = StartDriver(plan.Adapter);
  // An unknown start of -1 never counts as a switch.
  out.DriverSwitched = start > 0 && s.GraphDriver != start;
  const AxisSettings defaults;
  const AxisSettings& a = s.Axis;
  // Only the final values are compared, so an axis changed and then set back counts as unchanged.
  out.AxisChanged = a.XMin != defaults.XMin || a.XMax != defaults.XMax || a.YMin != defaults.YMin ||
                    a.YMax != defaults.YMax || a.XIntervals != defaults.XIntervals || a.Is3D != defaults.Is3D;
  // Every line carried out and every key read: the program did not leave early.
  out.ScriptUsedUp = headless.NextLine() == lines && headless.KeyBuffer().empty();
  // The comparison holds only if the closing Default Settings was carried out, and an earlier
  // problem could itself explain a differing screen.
  if (out.ScriptUsedUp && plan.ClosesWithDefaults && out.Problems.empty())
    JudgeProbe(plan, machine, shell, headless, references, out);
  out.VirtualMs = headless.VirtualTimeMs();
  if (headless.HasFinalScreen()) out.FinalScreen = headless.FinalScreen().Indices;
}

}  // namespace

SessionLimits LimitsFromEnvironment() {
  SessionLimits limits;
  if (const char* s = std::getenv("KURVEX_SESSION_SECONDS")) {
    // atoi gives 0 for text that is no number, so "abc", "0" and "-5" all keep the default, while
    // "90" allows 90 seconds.
    const int seconds = std::atoi(s);
    if (seconds > 0) limits.WallSeconds = seconds;
  }
  return limits;
}

// Also called on the watchdog's thread while the session is still running, so it touches only the
// plan. Returns an empty path when there is no temporary directory; a second save of the same seed
// replaces the first.
std::string SaveScript(const SessionPlan& plan) {
  std::error_code error;
  const fs::path dir = fs::temp_directory_path(error);
  if (error) return "";
  const fs::path path = dir / ("kurvex-session-" + std::to_string(plan.Seed) + ".script");
  std::string header = "# random session " + std::to_string(plan.Seed) + ", arguments:";
  for (const std::string& a : plan.Adapter) header += " " + a;
  WriteFile(path.string(), header + "\n" + plan.Script);
  return path.string();
}

SessionOutcome RunSession(const SessionPlan& plan, const SessionLimits& limits, ReferenceScreens& references) {
  SessionOutcome out;
  HeadlessScript parsed;
  std::string error;
  if (!ParseHeadlessScript(plan.Script, parsed, error)) {
    out.Problems.push_back("the script did not parse: " + error);
    return out;
  }
  PrepareDirectory(plan);
  // Counted now because the script is moved into the backend; Judge compares it with the lines
  // carried out.
  const size_t lines = parsed.Lines.size();
  Platform machine;
  auto backend = std::make_unique<HeadlessBackend>(std::move(parsed));
  // The recording FakeBackend wraps the headless one and the platform owns both, so these two
  // references hold for as long as machine lives.
  const HeadlessBackend& headless = *backend;
  auto watch = std::make_unique<FakeBackend>(std::move(backend));
  const FakeBackend& io = *watch;
  machine.Io = std::move(watch);
  Session shell;
  {
    // The block ends the watch before judging, so a reference run started by Judge does not use up
    // the session's time.
    Watchdog dog(plan, limits.WallSeconds);
    out.ExitCode = RunKurvex(machine, shell, plan.Adapter);
  }
  Judge(plan, limits, machine, shell, io, headless, lines, references, out);
  return out;
}
