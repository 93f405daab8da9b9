/*
 * RunProgram moves the parsed script into a headless backend, gives that to a platform, runs the
 * program and returns all of it in a ProgramRun. The questions about the screen go through
 * FinalPage, which picks the page to read; counting and comparing are built on Pixel. WriteScreen
 * prefers the same kept page, but otherwise captures the picture from the run's platform.
 */
#include "support/program_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "app/kurvex.h"
#include "launch/recording.h"
#include "pictures/png.h"
#include "pictures/screenshot.h"

namespace {

// The page the run left: the one kept when the script ran out (before the shell
// asked its exit question), else the framebuffer if the shell kept it.
const uint8_t* FinalPage(const ProgramRun& run, int& width, int& height) {
  if (run.Headless != nullptr && run.Headless->HasFinalScreen()) {
    width = run.Headless->FinalScreen().Width;
    height = run.Headless->FinalScreen().Height;
    return run.Headless->FinalScreen().Indices.data();
  }
  if (!run.Machine) return nullptr;
  const GraphicsState& g = run.Machine->Graphics;
  // A negative side counts as 0 so that it cannot wrap to a huge size_t. A first page of another
  // size than Width * Height gives no page, which keeps the indexing in Pixel within bounds.
  const size_t size = static_cast<size_t>(g.Width > 0 ? g.Width : 0) * static_cast<size_t>(g.Height > 0 ? g.Height : 0);
  if (g.Pages.empty() || size == 0 || g.Pages[0].size() != size) return nullptr;
  width = g.Width;
  height = g.Height;
  return g.Pages[0].data();
}

}  // namespace

ProgramRun RunProgram(std::string script, std::vector<std::string> adapterArgs) {
  ProgramRun run;
  HeadlessScript parsed;
  if (!ParseHeadlessScript(script, parsed, run.ScriptError)) {
    ADD_FAILURE() << "bad headless script: " << run.ScriptError;
    return run;
  }
  run.Shell = std::make_unique<Session>();
  TakeScriptStart(parsed.Start, adapterArgs, run.Shell->Settings);  // as the program takes it
  run.Machine = std::make_unique<Platform>();
  auto backend = std::make_unique<HeadlessBackend>(std::move(parsed));
  // Taken before ownership moves to the platform. The backend lives on the heap, so the pointer
  // stays good when the ProgramRun itself is moved.
  run.Headless = backend.get();
  run.Machine->Io = std::move(backend);
  run.ExitCode = RunKurvex(*run.Machine, *run.Shell, adapterArgs);
  return run;
}

int ProgramRun::Pixel(int x, int y) const {
  int w = 0, h = 0;
  const uint8_t* page = FinalPage(*this, w, h);
  // Page entries are unsigned bytes, so -1 cannot be mistaken for a colour.
  if (page == nullptr || x < 0 || y < 0 || x >= w || y >= h) return -1;
  return page[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

int ProgramRun::Width() const {
  int w = 0, h = 0;
  return FinalPage(*this, w, h) != nullptr ? w : 0;
}

int ProgramRun::Height() const {
  int w = 0, h = 0;
  return FinalPage(*this, w, h) != nullptr ? h : 0;
}

// Parts of the rectangle off the screen read as -1 and match no real colour. From 0,0 to 1,1 is
// four pixels; a reversed rectangle counts 0.
int ProgramRun::CountColor(int left, int top, int right, int bottom, int color) const {
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) n += Pixel(x, y) == color ? 1 : 0;
  return n;
}

bool ProgramRun::WriteScreen(const std::string& path, std::string& error) const {
  if (Headless != nullptr && Headless->HasFinalScreen())
    return WritePng(path, Headless->FinalScreen().RGB().data(), Headless->FinalScreen().Width,
                    Headless->FinalScreen().Height, error);
  std::vector<uint32_t> rgb;
  int width = 0, height = 0;
  if (Machine) {
    // CaptureVisible is not told which platform to read, so the run's own is bound for this block.
    ScopedPlatform bound(*Machine);
    if (CaptureVisible(rgb, width, height)) return WritePng(path, rgb.data(), width, height, error);
  }
  error = "no screen was left";
  return false;
}

std::string SaveScreenForFailure(const ProgramRun& run) {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "screen";
  // Parameterised tests have slashes in their names: "Sizes/Draw.Line/0" becomes
  // "Sizes_Draw.Line_0", one file name rather than a path.
  for (char& c : name)
    if (c == '/') c = '_';
  const std::string path = (std::filesystem::temp_directory_path() / (name + ".png")).string();
  std::string error;
  return run.WriteScreen(path, error) ? "final screen written to " + path : "final screen not written: " + error;
}

int ScreenDifferences(const ProgramRun& a, const ProgramRun& b) {
  // Two runs that left no screen are both 0 x 0 and so count as equal.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int n = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  }
  return n;
}
