// The program's entry: options, the backend, the run, the picture at the end.
#include <sys/stat.h>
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
#include "launch/process_guard.h"
#include "launch/recording.h"
#include "backends/headless/headless_backend.h"
#include "files/escape.h"
#include "files/safe_file.h"
#include "pictures/screenshot.h"

#include "backends/window/window_module.h"

namespace {

// A descriptor the program opened, closed when the run is over.
struct FileHolder {
  int Fd = -1;
  FileHolder() = default;
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;
  ~FileHolder() {
    if (Fd >= 0) ::close(Fd);
  }
};

std::string ScriptName(const std::string& path) { return path == "-" ? "on standard input" : EscapedInput(path); }

bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The script named on the command line ("-" is standard input), read whole
// within its bounds; false with a message when it cannot be read or is too large.
bool ReadScript(const std::string& path, std::string& text) {
  BoundedRead read = ReadFileBounded(path, ScriptMaxBytes, ReadableKinds::Streams);
  if (read.Result != BoundedRead::Status::Ok) {
    Complain("cannot read the script " + ScriptName(path) + ": " + read.Why);
    return false;
  }
  if (read.Truncated) {
    const size_t line = static_cast<size_t>(std::count(read.Bytes.begin(), read.Bytes.end(), '\n')) + 1;
    Complain("script " + ScriptName(path) + ": line " + std::to_string(line) + ": the script goes on beyond " +
             std::to_string(ScriptMaxBytes) + " bytes, the most a script may hold");
    return false;
  }
  text = std::move(read.Bytes);
  return true;
}

// Says what the reader of a script passed over.
void SayWarnings(const std::string& what, const HeadlessScript& script) {
  for (const std::string& w : script.Warnings) Complain(what + ": " + w);
}

// The headless backend for the command line's script, or for the record it
// replays (held to what a replay may do), whose start the run takes; null with
// a message on a bad script or a record that asks for more.
std::unique_ptr<HeadlessBackend> MakeHeadless(const CommandLine& cl, std::vector<std::string>& adapterArgs,
                                              ProgramSettings& settings) {
  const bool replay = !cl.ReplayPath.empty();
  const std::string& path = replay ? cl.ReplayPath : cl.ScriptPath;
  const std::string what = (replay ? "record " : "script ") + ScriptName(path);
  std::string text;
  if (!path.empty() && !ReadScript(path, text)) return nullptr;
  HeadlessScript script;
  std::string error;
  if (!ParseHeadlessScript(text, script, error) || (replay && !BoundReplay(script, error))) {
    Complain(what + ": " + error);
    return nullptr;
  }
  SayWarnings(what, script);
  TakeScriptStart(script.Start, adapterArgs, settings);
  settings.PaletteSavesInMemory = replay;
  script.Shape = cl.Shape;
  // The screen at each key is kept only for the picture at the end.
  script.KeepInputScreens = !cl.ScreenshotPath.empty();
  return std::make_unique<HeadlessBackend>(std::move(script));
}

// What became of the record while the window wrote it.
struct RecordWatch {
  std::string Path;
  bool Failed = false;
};

void RecordFailed(void* context, const char* why) {
  auto* watch = static_cast<RecordWatch*>(context);
  watch->Failed = true;
  Complain("--record: the record " + EscapedInput(watch->Path) + " stops here: " + why);
}

// Makes the record and writes its head: the adapter and the palette files the
// run starts with, which the run then reads as the replay will. The record
// takes the place of the file only once the window is open. False with a
// message when the file cannot be made or written.
bool StartRecord(const std::string& path, std::vector<std::string>& adapterArgs, ProgramSettings& settings,
                 StreamFile& record) {
  std::string error;
  if (!CreateStreamFile(path, record, error)) {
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

// After the session: a record whose file was taken away while it was written
// (its directory removed, say) is lost, and the run says so.
bool RecordKept(const StreamFile& record, const RecordWatch& watch) {
  struct stat st {};
  if (::fstat(record.Fd, &st) == 0 && st.st_nlink == 0) {
    Complain("--record: " + EscapedInput(watch.Path) +
             " was removed (or its directory) while the session was recorded; the record is lost");
    return false;
  }
  return !watch.Failed;
}

// KURVEX_KEYLOG: the file the window appends its keys to, or -1.
int OpenKeyLog() {
  const char* log = std::getenv("KURVEX_KEYLOG");
  if (log == nullptr || *log == '\0') return -1;
  std::string error;
  const int fd = OpenForAppending(log, error);
  if (fd < 0) Complain("KURVEX_KEYLOG: " + error + "; keys are not logged");
  return fd;
}

std::unique_ptr<Backend> MakeWindow(const WindowFiles& files) {
  if (!HaveDisplay()) {
    Complain("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); try --headless");
    return nullptr;
  }
#ifdef KURVEX_HAVE_SDL
  std::string error;
  std::unique_ptr<Backend> window = LoadWindowBackend(error, files);
  if (!window) Complain("cannot open a window: " + error);
  return window;
#else
  (void)files;
  Complain("this build has no window; run it with --headless");
  return nullptr;
#endif
}

// Opens the window, recording into record when it was made; the record takes
// its place once the window is open and is removed when none opens. The exit
// code to end with, or ExitSuccess to run.
int OpenWindow(Platform& platform, StreamFile& record, RecordWatch& watch, int keyLog) {
  const bool recording = record.Fd >= 0;
  const WindowFiles files{record.Fd, recording ? &RecordFailed : nullptr, recording ? &watch : nullptr, keyLog};
  SignalsHeldForWindow held;
  platform.Io = MakeWindow(files);
  if (!platform.Io) {
    DiscardStreamFile(record);
    return ExitFailure;
  }
  std::string error;
  if (recording && !PlaceStreamFile(record, error)) {
    platform.Io.reset();
    DiscardStreamFile(record);
    Complain("--record: " + error);
    return ExitUsage;
  }
  return ExitSuccess;
}

// The screen as the program left it: what the headless backend kept (at the
// end of its script, or at the last input), else the framebuffer if the shell
// kept it.
bool WriteScreenAtEnd(const std::string& path, const HeadlessBackend* headless, const PictureShape& shape) {
  std::string error;
  bool ok = false;
  Frame visible;
  if (headless != nullptr && headless->HasFinalScreen()) {
    ok = WriteFinalScreen(path, *headless, shape, error);
  } else if (VisibleScreen(visible)) {
    ok = WriteScreenPicture(path, visible, shape, error);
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
  OpenClosedStandardDescriptors();
  RemoveTemporariesOnSignals();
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

  StreamFile record;  // made before the platform, so that it outlives the window
  RecordWatch watch{cl.RecordPath};
  FileHolder keyLog;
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
    keyLog.Fd = OpenKeyLog();
    if (const int code = OpenWindow(platform, record, watch, keyLog.Fd); code != ExitSuccess) return code;
  }

  int code = RunKurvex(platform, session, adapterArgs);
  if (!cl.Headless) {
    platform.Io.reset();  // the window writes the record's last line as it goes
    if (!cl.RecordPath.empty() && !RecordKept(record, watch) && code == ExitSuccess) code = ExitFailure;
  }

  ScopedPlatform bound(platform);
  if (!cl.ScreenshotPath.empty() && !WriteScreenAtEnd(cl.ScreenshotPath, headless, cl.Shape) && code == ExitSuccess)
    code = ExitFailure;
  if (headless != nullptr) {
    // A picture that was not written, or a script that could not be carried out, is a failed run.
    const std::string script = !cl.ReplayPath.empty() ? "record " + ScriptName(cl.ReplayPath)
                               : cl.ScriptPath.empty() ? "script"
                                                       : "script " + ScriptName(cl.ScriptPath);
    for (const std::string& e : headless->Errors()) Complain(script + ": " + e);
    if (!headless->Errors().empty() && code == ExitSuccess) code = ExitFailure;
  }
  return code;
}
