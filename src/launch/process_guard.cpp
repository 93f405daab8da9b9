#include "launch/process_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "files/pending_files.h"

namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int WindowSignals[] = {SIGINT, SIGTERM};  // the window's library ends the run on these

void RemoveAndEnd(int sig) {
  const int saved = errno;
  RemovePendingFiles();
  // The handler was reset on entry (SA_RESETHAND): the signal now ends the
  // program as it would have, exit status and all.
  ::raise(sig);
  errno = saved;
}

sigset_t EndingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : EndingSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

void RemoveTemporariesOnSignals() {
  for (const int sig : EndingSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(sig, &action, nullptr);
  }
}

SignalsHeldForWindow::SignalsHeldForWindow() {
  const sigset_t set = EndingSet();
  held_ = ::sigprocmask(SIG_BLOCK, &set, &saved_) == 0;
  // The window's library takes SIGINT and SIGTERM only where nobody else does.
  for (const int sig : WindowSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == RemoveAndEnd) ::signal(sig, SIG_DFL);
  }
}

SignalsHeldForWindow::~SignalsHeldForWindow() {
  if (!held_) return;
  ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
}
