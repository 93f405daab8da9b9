#include "files/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/escape.h"

namespace {

constexpr int MaxLinkHops = 40;           // as the kernel allows in one path
constexpr int MaxTemporaryAttempts = 100;  // names that were taken before one was free
constexpr size_t MaxBaseInTemporary = 180;  // keeps the temporary name within NAME_MAX

std::string Failure(const std::string& path, const std::string& why) {
  return "cannot write " + EscapedInput(path) + ": " + why;
}

std::string SystemFailure(const std::string& path) { return Failure(path, std::strerror(errno)); }

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a new file named by path goes: the end of its chain of symbolic links
// (a link may name a file that does not exist yet).
bool FollowLinks(const std::string& path, std::string& target, std::string& error) {
  target = path;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char link[4096];
    const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
    if (n <= 0) {
      error = SystemFailure(path);
      return false;
    }
    const std::string next(link, static_cast<size_t>(n));
    target = next.front() == '/' ? next : DirectoryOf(target) + "/" + next;
  }
  error = Failure(path, "too many levels of symbolic links");
  return false;
}

// Sixteen hex digits no other process can guess.
std::string RandomSuffix(int attempt) {
  uint64_t bits = 0;
  // getentropy, not getrandom: every C library the program is built with has it.
  if (::getentropy(&bits, sizeof bits) != 0) {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    bits = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
           (static_cast<uint64_t>(::getpid()) << 40) ^ static_cast<uint64_t>(attempt) * 0x9E3779B97F4A7C15ULL;
  }
  constexpr char digits[] = "0123456789abcdef";
  std::string s(16, '0');
  for (char& c : s) {
    c = digits[bits & 0xF];
    bits >>= 4;
  }
  return s;
}

// A new empty file beside target that nobody else has: created exclusively
// and never through a link, with 0666 less the umask.
int CreateTemporary(const std::string& target, std::string& temporary, std::string& error) {
  const std::string prefix = DirectoryOf(target) + "/." + BaseOf(target).substr(0, MaxBaseInTemporary) + ".";
  for (int attempt = 0; attempt < MaxTemporaryAttempts; ++attempt) {
    temporary = prefix + RandomSuffix(attempt) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = SystemFailure(target);
      return -1;
    }
  }
  error = Failure(target, "no free name for a temporary file beside it");
  return -1;
}

// Makes the rename itself durable; a directory that cannot be synced does not undo the write.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Gives up a temporary file: closed and removed, the reason (errno as it was)
// in error. Always -1.
int AbandonTemporary(int fd, const std::string& temporary, const std::string& path, std::string& error) {
  const int failure = errno;
  ::close(fd);
  ::unlink(temporary.c_str());
  errno = failure;
  error = SystemFailure(path);
  return -1;
}

// A new file beside target that will take its place: created exclusively and
// never through a link, with the mode and, for the superuser, the owner of the
// file it replaces (old; null for none). -1 with the reason in error.
int CreateReplacement(const std::string& path, const std::string& target, const struct stat* old,
                      std::string& temporary, std::string& error) {
  const int fd = CreateTemporary(target, temporary, error);
  if (fd < 0 || old == nullptr) return fd;
  // The owner first: changing it clears the set-id bits that the mode then restores.
  if (::geteuid() == 0 && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
    (void)::fchown(fd, old->st_uid, old->st_gid);
  }
  if (::fchmod(fd, old->st_mode & 07777) != 0) return AbandonTemporary(fd, temporary, path, error);
  return fd;
}

bool ReplaceRegularFile(const std::string& path, const std::string& target, const struct stat* old,
                        const void* data, size_t size, Durability durability, std::string& error) {
  const bool sync = durability == Durability::Synced || old != nullptr;
  std::string temporary;
  const int fd = CreateReplacement(path, target, old, temporary, error);
  if (fd < 0) return false;
  int failure = 0;  // errno of the first step that failed
  const auto step = [&failure](bool ok) {
    if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
    return ok;
  };
  const bool written = step(WriteAll(fd, data, size)) && (!sync || step(::fsync(fd) == 0));
  const bool closed = step(::close(fd) == 0);
  if (!written || !closed || !step(::rename(temporary.c_str(), target.c_str()) == 0)) {
    ::unlink(temporary.c_str());
    errno = failure;
    error = SystemFailure(path);
    return false;
  }
  if (durability == Durability::Synced) SyncDirectory(DirectoryOf(target));
  return true;
}

// What path is, through every link (exists false for nothing there), and where
// a file that takes its place goes: beside the file the links end at, not the
// link. False with the reason in error.
bool ResolveTarget(const std::string& path, std::string& target, struct stat& st, bool& exists,
                   std::string& error) {
  if (path.empty() || path.back() == '/') {
    error = Failure(path, "no file name");
    return false;
  }
  exists = ::stat(path.c_str(), &st) == 0;
  if (!exists) {
    if (errno != ENOENT) {
      error = SystemFailure(path);
      return false;
    }
    return FollowLinks(path, target, error);
  }
  target = path;
  if (!S_ISREG(st.st_mode)) return true;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    error = SystemFailure(path);
    return false;
  }
  target = real;
  std::free(real);
  return true;
}

// A FIFO or a device takes the bytes as they are; it is never replaced. It is
// opened by the name given, so the kernel follows the links (/dev/stdout on a
// pipe included), and looked at again once open.
bool WriteInPlace(const std::string& path, const void* data, size_t size, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = SystemFailure(path);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
    ::close(fd);
    error = Failure(path, "it was replaced while being written");
    return false;
  }
  ok = ok && WriteAll(fd, data, size);
  const int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    errno = savedErrno;
    error = SystemFailure(path);
  }
  return ok;
}

}  // namespace

bool WriteFileSafely(const std::string& path, const void* data, size_t size, SpecialTargets special,
                     std::string& error, Durability durability) {
  error.clear();
  const bool direct = special == SpecialTargets::WriteDirectly;
  if (path == "-" && direct) {
    if (WriteAll(STDOUT_FILENO, data, size)) return true;
    error = "cannot write to standard output: " + std::string(std::strerror(errno));
    return false;
  }
  std::string target;
  struct stat st {};
  bool exists = false;
  if (!ResolveTarget(path, target, st, exists, error)) return false;
  if (!exists) return ReplaceRegularFile(path, target, nullptr, data, size, durability, error);
  if (S_ISREG(st.st_mode)) return ReplaceRegularFile(path, target, &st, data, size, durability, error);
  if (S_ISDIR(st.st_mode)) {
    error = Failure(path, "it is a directory");
    return false;
  }
  if (direct && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) return WriteInPlace(path, data, size, error);
  error = Failure(path, direct ? "it is not a file, a FIFO or a character device" : "it is not a regular file");
  return false;
}

int CreateStreamFile(const std::string& path, std::string& error) {
  error.clear();
  if (path == "-") {
    error = "cannot write " + EscapedInput(path) + ": it names standard output, which is not a file";
    return -1;
  }
  std::string target;
  struct stat st {};
  bool exists = false;
  if (!ResolveTarget(path, target, st, exists, error)) return -1;
  if (exists && !S_ISREG(st.st_mode)) {
    error = Failure(path, S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file");
    return -1;
  }
  std::string temporary;
  const int fd = CreateReplacement(path, target, exists ? &st : nullptr, temporary, error);
  if (fd < 0) return -1;
  // In its place at once: whatever is written from now on is there, however the run ends.
  if (::rename(temporary.c_str(), target.c_str()) != 0) return AbandonTemporary(fd, temporary, path, error);
  SyncDirectory(DirectoryOf(target));
  return fd;
}

bool WriteToDescriptor(int fd, std::string_view text) { return WriteAll(fd, text.data(), text.size()); }

BoundedRead ReadFileBounded(const std::string& path, size_t maxBytes, ReadableKinds kinds) {
  BoundedRead r;
  const bool streams = kinds == ReadableKinds::Streams;
  const bool standardInput = streams && path == "-";
  const int fd = standardInput ? STDIN_FILENO
                               : ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (streams ? 0 : O_NONBLOCK));
  if (fd < 0) {
    r.Result = errno == ENOENT ? BoundedRead::Status::Missing : BoundedRead::Status::Failed;
    r.Why = std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.Why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    r.Result = BoundedRead::Status::NotAFile;
    r.Why = "it is a directory";
  } else if (!streams && !S_ISREG(st.st_mode)) {
    r.Result = BoundedRead::Status::NotAFile;
    r.Why = "it is not a regular file";
  } else {
    r.Result = BoundedRead::Status::Ok;
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
      r.Bytes.reserve(std::min(static_cast<size_t>(st.st_size), maxBytes) + 1);
    }
    char block[65536];
    while (r.Bytes.size() <= maxBytes) {
      const size_t want = std::min(sizeof block, maxBytes + 1 - r.Bytes.size());
      const ssize_t n = ::read(fd, block, want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.Result = BoundedRead::Status::Failed;
        r.Why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      r.Bytes.append(block, static_cast<size_t>(n));
    }
    if (r.Bytes.size() > maxBytes) {
      r.Truncated = true;
      r.Bytes.resize(maxBytes);
    }
  }
  if (!standardInput) ::close(fd);
  return r;
}
