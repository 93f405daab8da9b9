/*
 * Finds the window module relative to the running executable, loads it and has its entry make the
 * backend. The entry receives a WindowHost, through which the module can call back for screenshots
 * and reach the program's descriptors. Text crosses between the two as characters in buffers of a
 * given size. A failure to load or open gives a null backend and puts the reason in error.
 */
#include "backends/window/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "pictures/screenshot.h"

#ifndef KURVEX_LIBDIR
#define KURVEX_LIBDIR "lib"
#endif

namespace {

void CopyText(const std::string& text, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  // One byte is kept for the terminator, so longer text is cut: a 512-byte buffer takes 511
  // characters.
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

bool HostWriteScreenshot(const Frame* frame, char* name, size_t nameSize, char* error, size_t errorSize) {
  std::string why = "no screen to write";
  const std::string written = frame != nullptr ? WriteNextScreenshot(*frame, "", why) : std::string();
  CopyText(written, name, nameSize);
  CopyText(why, error, errorSize);
  return !written.empty();
}

// The directory of the running program; the module is looked for only there
// and in its lib/kurvex, never on a search path or in the working directory.
std::string ProgramDirectory() {
  std::vector<char> path(PATH_MAX + 1, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), PATH_MAX);
  if (n <= 0) return {};
  // readlink writes no terminator; its count alone sets the length.
  std::string exe(path.data(), static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

}  // namespace

WindowHost ProgramWindowHost(const WindowFiles& files) {
  return WindowHost{WindowHostVersion, &HostWriteScreenshot, files.RecordFd, files.RecordFailed, files.RecordContext,
                    files.KeyLogFd};
}

std::unique_ptr<Backend> LoadWindowBackend(std::string& error, const WindowFiles& files) {
  const std::string dir = ProgramDirectory();
  if (dir.empty()) {
    error = "cannot tell where the program is, to find " + std::string(WindowModuleFile);
    return nullptr;
  }
  // For a program in /opt/k/bin and the default KURVEX_LIBDIR, the second path is
  // /opt/k/bin/../lib/kurvex/kurvex-window.so.
  const std::string candidates[] = {dir + "/" + WindowModuleFile,
                                    dir + "/../" KURVEX_LIBDIR "/kurvex/" + WindowModuleFile};
  void* module = nullptr;
  std::string tried;
  for (const std::string& path : candidates) {
    if (access(path.c_str(), F_OK) != 0) {
      tried += (tried.empty() ? "" : ", ") + path;
      continue;
    }
    // RTLD_NOW makes an unresolved function fail here, not at a later call. A module that is
    // present but does not load ends the search, so its own error is reported.
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      error = "cannot load " + path + ": " + (why != nullptr ? why : "unknown error");
      return nullptr;
    }
    break;
  }
  if (module == nullptr) {
    error = "the window module is missing (looked for " + tried + ")";
    return nullptr;
  }
  // The module stays loaded for the rest of the run: the backend's code is in it.
  auto entry = reinterpret_cast<WindowModuleEntryFn>(dlsym(module, WindowModuleEntry));
  if (entry == nullptr) {
    error = std::string(WindowModuleFile) + " has no " + WindowModuleEntry;
    return nullptr;
  }
  char why[512] = {};
  // This host lives only until the function returns, so the module must copy whatever it needs
  // afterwards.
  const WindowHost host = ProgramWindowHost(files);
  std::unique_ptr<Backend> backend(entry(&host, why, sizeof why));
  if (!backend) error = why[0] != '\0' ? why : "the window could not be opened";
  return backend;
}
