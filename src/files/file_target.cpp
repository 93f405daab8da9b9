/*
 * Resolves a path to an open directory and an entry name by walking symbolic links in the last
 * component one hop at a time. FindTarget has HoldDirectory open the directory part, looks at the
 * entry without following it, and feeds a link's text back to HoldDirectory until it meets a
 * missing entry or something that is not a link. The FileTarget carries the state between hops and
 * owns the directory descriptor, which each hop replaces and the destructor closes.
 */
#include "files/file_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

constexpr int MaxLinkHops = 40;  // as the kernel allows in one path
constexpr int MaxDescriptor = 1 << 20;

// A directory is held only to name entries in it. The browser build's file
// system has no O_PATH.
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
constexpr int DirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
std::string DirectoryPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens the directory of path, relative to at, in place of the one held.
bool HoldDirectory(int at, const std::string& path, FileTarget& t, std::string& why) {
  // openat ignores at when the directory part is absolute, so an absolute link starts again from
  // the root.
  const int fd = ::openat(at, DirectoryPart(path).c_str(), DirectoryFlags);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  // The old directory is closed only after the open, because at may be that very descriptor.
  if (t.DirFd >= 0) ::close(t.DirFd);
  t.DirFd = fd;
  t.Name = NamePart(path);
  if (t.Name.empty()) {
    why = "no file name";
    return false;
  }
  return true;
}

bool IsNumber(const std::string& s, size_t from) {
  // At most seven digits, so atoi cannot overflow an int.
  if (from >= s.size() || s.size() - from > 7) return false;
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

}  // namespace

FileTarget::~FileTarget() {
  if (DirFd >= 0) ::close(DirFd);
}

int DescriptorNamed(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const size_t n = std::strlen(prefix);
    if (path.compare(0, n, prefix) != 0 || !IsNumber(path, n)) continue;
    const int fd = std::atoi(path.c_str() + n);
    return fd <= MaxDescriptor ? fd : -1;
  }
  return -1;
}

bool FindTarget(const std::string& path, bool descriptors, FileTarget& t, std::string& why) {
  if (descriptors && (t.Descriptor = DescriptorNamed(path)) >= 0) return true;
  if (path.empty() || path.back() == '/') {
    why = "no file name";
    return false;
  }
  if (!HoldDirectory(AT_FDCWD, path, t, why)) return false;
  for (int hop = 0;; ++hop) {
    struct stat st {};
    if (::fstatat(t.DirFd, t.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) {
        why = std::strerror(errno);
        return false;
      }
      // A missing entry is a success: for a dangling link, DirFd and Name now describe the place
      // the link points to.
      t.Exists = false;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      t.Exists = true;
      t.Entry = st;
      return true;
    }
    // Hops count from 0, so 40 links are followed and the 41st is refused.
    if (hop == MaxLinkHops) {
      why = "too many levels of symbolic links";
      return false;
    }
    // Another user's link may be switched to any file at any moment.
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
      why = "it is a symbolic link of another user (uid " + std::to_string(st.st_uid) +
            "), which is not followed";
      return false;
    }
    char text[PATH_MAX];
    const ssize_t n = ::readlinkat(t.DirFd, t.Name.c_str(), text, sizeof text - 1);
    if (n <= 0) {
      why = n == 0 ? "an empty symbolic link" : std::strerror(errno);
      return false;
    }
    // readlinkat adds no terminating zero, so the length comes from n.
    const std::string next(text, static_cast<size_t>(n));
    // Exists is still false here, so callers must test Descriptor first.
    if (descriptors && (t.Descriptor = DescriptorNamed(next)) >= 0) return true;
    if (next.back() == '/') {
      why = "it is a symbolic link to a directory";
      return false;
    }
    // A relative link is read from the directory that holds it.
    if (!HoldDirectory(t.DirFd, next, t, why)) return false;
  }
}
