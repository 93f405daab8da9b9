// The program's entry: options, the backend, the run, the picture at the end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "launch/batch.h"
#include "launch/cmdline.h"
#include "launch/kurvex_main.h"
#include "app/kurvex.h"
#include "launch/recording.h"
#include "backends/headless/headless_backend.h"
#include "files/escape.h"
#include "pictures/png.h"
#include "files/safe_file.h"
#include "pictures/screenshot.h"

#include "backends/window/window_module.h"

namespace {

// Messages quote their input escaped; the whole line is escaped once more as
// it leaves, so that no control byte ever reaches the terminal.
void Complain(const std::string& message) {
  std::fprintf(stderr, "kurvex: %s\n", EscapedInput(message, message.size()).c_str());
}

std::string ScriptName(const std::string& path) { return path == "-" ? "on standard input" : EscapedInput(path); }

bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The script named on the command line ("-" is standard input), read whole
// within its bounds; false with a message when it cannot be read or is too large.
bool ReadScript(const std::string& path, std::string& text) {
  BoundedRead read = ReadFileBounded(path, HeadlessScriptMaxBytes, ReadableKinds::Streams);
  if (read.Result != BoundedRead::Status::Ok) {
    Complain("cannot read the script " + ScriptName(path) + ": " + read.Why);
    return false;
  }
  if (read.Truncated) {
    const size_t line = static_cast<size_t>(std::count(read.Bytes.begin(), read.Bytes.end(), '\n')) + 1;
    Complain("script " + ScriptName(path) + ": line " + std::to_string(line) + ": the script goes on beyond " +
             std::to_string(HeadlessScriptMaxBytes) + " bytes, the most a script may hold");
    return false;
  }
  text = std::move(read.Bytes);
  return true;
}

// The headless backend for the command line's script, whose start the run
// takes; null with a message on a bad script.
std::unique_ptr<HeadlessBackend> MakeHeadless(const CommandLine& cl, std::vector<std::string>& adapterArgs,
                                              ProgramSettings& settings) {
  std::string text;
  if (!cl.ScriptPath.empty() && !ReadScript(cl.ScriptPath, text)) return nullptr;
  HeadlessScript script;
  std::string error;
  if (!ParseHeadlessScript(text, script, error)) {
    Complain("script " + ScriptName(cl.ScriptPath) + ": " + error);
    return nullptr;
  }
  TakeScriptStart(script.Start, adapterArgs, settings);
  return std::make_unique<HeadlessBackend>(std::move(script));
}

// The file a window session is recorded into. It is closed only after the
// window that writes into it is gone.
struct RecordFile {
  int Fd = -1;
  ~RecordFile() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Makes the record and writes its head: the adapter and the palette files the
// run starts with, which the run then reads as the replay will. False with a
// message when the file cannot be made or written.
bool StartRecord(const std::string& path, std::vector<std::string>& adapterArgs, ProgramSettings& settings,
                 RecordFile& record) {
  std::string error;
  record.Fd = CreateStreamFile(path, error);
  if (record.Fd < 0) {
    Complain("--record: " + error);
    return false;
  }
  const ScriptStart start = FindRunStart(adapterArgs);
  TakeScriptStart(start, adapterArgs, settings);
  if (!WriteToDescriptor(record.Fd, RecordHead(start))) {
    Complain("--record: cannot write " + EscapedInput(path) + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

std::unique_ptr<Backend> MakeWindow(int recordFd) {
  if (!HaveDisplay()) {
    Complain("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); try --headless");
    return nullptr;
  }
#ifdef KURVEX_HAVE_SDL
  std::string error;
  std::unique_ptr<Backend> window = LoadWindowBackend(error, recordFd);
  if (!window) Complain("cannot open a window: " + error);
  return window;
#else
  (void)recordFd;
  Complain("this build has no window; run it with --headless");
  return nullptr;
#endif
}

// The screen as the program left it: what the headless backend kept (at the
// end of its script, or at the last input), else the framebuffer if the shell
// kept it.
bool WriteScreenAtEnd(const std::string& path, const HeadlessBackend* headless) {
  std::vector<uint32_t> rgb;
  int width = 0, height = 0;
  std::string error;
  bool ok = false;
  if (headless != nullptr && headless->HasFinalScreen()) {
    ok = WriteFinalScreen(path, *headless, error);
  } else if (CaptureVisible(rgb, width, height)) {
    ok = WritePng(path, rgb.data(), width, height, error);
  } else {
    error = "no screen is left to write to " + EscapedInput(path);
  }
  if (!ok) Complain("--screenshot: " + error);
  return ok;
}

}  // namespace

int KurvexMain(int argc, char** argv) {
#ifdef __GLIBC__
  // Screens, saved blocks and pictures are a few hundred kilobytes each, made
  // and dropped all the time: kept in the heap, they are not mapped and zeroed
  // by the kernel afresh every time.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  const std::vector<std::string> args(argv, argv + (argc > 0 ? argc : 0));
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, cl, error)) {
    Complain(error + " (kurvex --help lists the options)");
    return ExitUsage;
  }
  if (cl.Help) {
    std::fputs(UsageText().c_str(), stdout);
    return ExitSuccess;
  }
  if (cl.Version) {
    std::puts(VersionText().c_str());
    return ExitSuccess;
  }
  if (IsBatch(cl)) return RunBatch(cl);
  // A picture that cannot be written is found out before the run, not after it.
  if (!cl.ScreenshotPath.empty() && !PictureWritable(cl.ScreenshotPath, error)) {
    Complain(error);
    return ExitFailure;
  }

  RecordFile record;  // made before the platform, so that it outlives the window
  Platform platform;
  Session session;
  std::vector<std::string> adapterArgs = cl.AdapterArgs;
  HeadlessBackend* headless = nullptr;
  if (cl.Headless) {
    std::unique_ptr<HeadlessBackend> backend = MakeHeadless(cl, adapterArgs, session.Settings);
    if (!backend) return ExitUsage;
    headless = backend.get();
    platform.Io = std::move(backend);
  } else {
    if (!cl.RecordPath.empty() && !StartRecord(cl.RecordPath, adapterArgs, session.Settings, record)) {
      return ExitUsage;
    }
    platform.Io = MakeWindow(record.Fd);
    if (!platform.Io) return ExitFailure;
  }

  int code = RunKurvex(platform, session, adapterArgs);

  ScopedPlatform bound(platform);
  if (!cl.ScreenshotPath.empty() && !WriteScreenAtEnd(cl.ScreenshotPath, headless) && code == ExitSuccess)
    code = ExitFailure;
  if (headless != nullptr) {
    // A picture that was not written, or a script that could not be carried out, is a failed run.
    const std::string script = cl.ScriptPath.empty() ? "script" : "script " + ScriptName(cl.ScriptPath);
    for (const std::string& e : headless->Errors()) Complain(script + ": " + e);
    if (!headless->Errors().empty() && code == ExitSuccess) code = ExitFailure;
  }
  return code;
}
