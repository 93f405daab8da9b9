#include "files/safe_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "files/escape.h"
#include "files/file_target.h"
#include "files/pending_files.h"

namespace {

constexpr int MaxTemporaryAttempts = 100;  // names that were taken before one was free
constexpr size_t MaxBaseInTemporary = 180;  // keeps the temporary name within NAME_MAX
constexpr int MaxPlacingAttempts = 50;      // the entry changed between its look and the rename
constexpr int FifoPollMs = 10;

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
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor handed over without blocking (a pipe set so by the shell).
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
      return false;
    }
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

void SleepMs(int ms) {
  timespec pause{0, static_cast<long>(ms) * 1000000L};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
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

// A temporary file that will take the place of an entry: made beside it,
// exclusively and never through a link, and noted for removal should a signal
// end the run before it is placed. Removed again unless kept.
struct TemporaryFile {
  int Fd = -1;
  int DirFd = -1;  // the target's, not owned
  std::string Name;
  int Slot = -1;
  FileDefaults Fresh;

  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    const int saved = errno;  // the reason of a failure outlives the clean-up
    if (Fd >= 0) ::close(Fd);
    if (!Name.empty()) ::unlinkat(DirFd, Name.c_str(), 0);
    DropPendingFile(Slot);
    errno = saved;
  }
  // It is in place, or handed on: nothing is removed or closed.
  void Keep() {
    DropPendingFile(Slot);
    Slot = -1;
    Name.clear();
    Fd = -1;
  }
};

bool CreateTemporary(const FileTarget& t, const std::string& path, TemporaryFile& tmp, std::string& error) {
  std::string prefix(1, '.');
  prefix.append(t.Name, 0, MaxBaseInTemporary).append(1, '.');
  for (int attempt = 0; attempt < MaxTemporaryAttempts; ++attempt) {
    const std::string name = prefix + RandomSuffix(attempt) + ".tmp";
    const int fd = ::openat(t.DirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = SystemFailure(path);
      return false;
    }
    tmp.Fd = fd;
    tmp.DirFd = t.DirFd;
    tmp.Name = name;
    tmp.Slot = AddPendingFile(t.DirFd, name.c_str());
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      error = SystemFailure(path);
      return false;
    }
    tmp.Fresh = FileDefaults{static_cast<unsigned>(st.st_mode & 0777), st.st_uid, st.st_gid};
    return true;
  }
  error = Failure(path, "no free name for a temporary file beside it");
  return false;
}

// Gives the file fd the permissions of the file it replaces (old; null for
// none: its own defaults) and, for the superuser, its owner. Another user's
// file never lends its permissions wider than the user's own would be, nor a
// group's permissions to another group; set-id bits are never carried.
bool CarryOwnerAndMode(int fd, const FileDefaults& fresh, const struct stat* old) {
  if (old == nullptr) {
    if (::geteuid() == 0) (void)::fchown(fd, fresh.Owner, fresh.Group);
    return ::fchmod(fd, static_cast<mode_t>(fresh.Mode)) == 0;
  }
  mode_t mode = old->st_mode & 0777;
  if (::geteuid() == 0) {
    (void)::fchown(fd, old->st_uid, old->st_gid);
  } else if (old->st_uid != fresh.Owner) {
    mode &= static_cast<mode_t>(fresh.Mode);
  } else if (old->st_gid != fresh.Group && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
    mode = (mode & ~static_cast<mode_t>(070)) | (mode & static_cast<mode_t>(fresh.Mode) & 070);
  }
  return ::fchmod(fd, mode) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Makes the rename itself durable; a directory that cannot be synced does not undo the write.
void SyncDirectory(int dirFd) {
  const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Renames the written file temporary (open as fd) over the entry name of the
// directory dirFd, with the owner and mode of whatever the entry holds right
// before the rename: the entry is looked at, the file given its owner and
// mode, and the rename done only if the entry is still that same file (or
// still missing). The data is synced first when durability asks or an old
// file is replaced, the directory after it when durability asks.
bool PlaceTemporary(int dirFd, const std::string& name, int fd, const std::string& temporary,
                    const FileDefaults& fresh, Durability durability, const std::string& path, std::string& error) {
  bool synced = false;
  for (int attempt = 0; attempt < MaxPlacingAttempts; ++attempt) {
    struct stat before {};
    const bool exists = ::fstatat(dirFd, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
      error = SystemFailure(path);
      return false;
    }
    if (exists && !S_ISREG(before.st_mode)) {
      error = Failure(path, "it was replaced by something that is not a file while being written");
      return false;
    }
    if (!CarryOwnerAndMode(fd, fresh, exists ? &before : nullptr)) {
      error = SystemFailure(path);
      return false;
    }
    if (!synced && (exists || durability == Durability::Synced)) {
      if (::fsync(fd) != 0) {
        error = SystemFailure(path);
        return false;
      }
      synced = true;
    }
    struct stat now {};
    const bool stillExists = ::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (stillExists != exists || (exists && !SameFile(before, now))) continue;
    if (::renameat(dirFd, temporary.c_str(), dirFd, name.c_str()) != 0) {
      error = SystemFailure(path);
      return false;
    }
    if (durability == Durability::Synced) SyncDirectory(dirFd);
    return true;
  }
  error = Failure(path, "it kept changing while being written");
  return false;
}

bool ReplaceEntry(const FileTarget& t, const std::string& path, const void* data, size_t size,
                  Durability durability, std::string& error) {
  TemporaryFile tmp;
  if (!CreateTemporary(t, path, tmp, error)) return false;
  if (!WriteAll(tmp.Fd, data, size)) {
    error = SystemFailure(path);
    return false;
  }
  if (!PlaceTemporary(t.DirFd, t.Name, tmp.Fd, tmp.Name, tmp.Fresh, durability, path, error)) return false;
  const int fd = tmp.Fd;
  tmp.Keep();
  if (::close(fd) != 0) {
    error = SystemFailure(path);  // the file is in place; the system says its data may not be
    return false;
  }
  return true;
}

// The descriptor a name like /dev/stdout stands for, written where it stands
// (after what a shell wrote there before, and before what it writes next).
bool WriteToNamedDescriptor(int fd, const std::string& path, const void* data, size_t size, std::string& error) {
  struct stat st {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fstat(fd, &st) != 0) {
    error = Failure(path, "descriptor " + std::to_string(fd) + " is not open");
    return false;
  }
  if ((flags & O_ACCMODE) == O_RDONLY) {
    error = Failure(path, "descriptor " + std::to_string(fd) + " is open for reading only");
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = Failure(path, "it is a directory");
    return false;
  }
  if (!WriteAll(fd, data, size)) {
    error = SystemFailure(path);
    return false;
  }
  return true;
}

// Opens a FIFO or a device for writing without blocking: a FIFO nobody reads
// is waited on at most FifoReaderWaitMs. It must still be one once open.
int OpenSpecial(const FileTarget& t, const std::string& path, int extraFlags, std::string& error) {
  int fd = -1;
  for (int waited = 0;; waited += FifoPollMs) {
    fd = ::openat(t.DirFd, t.Name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | extraFlags);
    if (fd >= 0) break;
    if (errno == EINTR) continue;
    if (errno != ENXIO) {
      error = SystemFailure(path);
      return -1;
    }
    if (waited >= FifoReaderWaitMs) {
      error = Failure(path, "it is a FIFO that no process opened for reading within " +
                                std::to_string(FifoReaderWaitMs / 1000) + " seconds");
      return -1;
    }
    SleepMs(FifoPollMs);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))) {
    ::close(fd);
    error = Failure(path, "it was replaced while being written");
    return -1;
  }
  // The reader is there: from now on the writes wait for it as on any pipe.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// A FIFO or a device takes the bytes as they are; it is never replaced.
bool WriteInPlace(const FileTarget& t, const std::string& path, const void* data, size_t size, std::string& error) {
  const int fd = OpenSpecial(t, path, 0, error);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size);
  const int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    errno = savedErrno;
    error = SystemFailure(path);
  }
  return ok;
}

// FindTarget, its reason made a message that names the path.
bool Find(const std::string& path, bool descriptors, FileTarget& t, std::string& error) {
  std::string why;
  if (FindTarget(path, descriptors, t, why)) return true;
  error = Failure(path, why);
  return false;
}

std::string NotAFile(const struct stat& st, bool specialsTaken) {
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  return specialsTaken ? "it is not a file, a FIFO or a character device" : "it is not a regular file";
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
  FileTarget t;
  if (!Find(path, direct, t, error)) return false;
  if (t.Descriptor >= 0) return WriteToNamedDescriptor(t.Descriptor, path, data, size, error);
  if (!t.Exists || S_ISREG(t.Entry.st_mode)) return ReplaceEntry(t, path, data, size, durability, error);
  if (direct && (S_ISFIFO(t.Entry.st_mode) || S_ISCHR(t.Entry.st_mode))) return WriteInPlace(t, path, data, size, error);
  error = Failure(path, NotAFile(t.Entry, direct));
  return false;
}

StreamFile::~StreamFile() { DiscardStreamFile(*this); }

void DiscardStreamFile(StreamFile& file) {
  const int saved = errno;
  if (!file.Placed && file.DirFd >= 0 && !file.Temporary.empty()) ::unlinkat(file.DirFd, file.Temporary.c_str(), 0);
  DropPendingFile(file.PendingSlot);
  if (file.Fd >= 0) ::close(file.Fd);
  if (file.DirFd >= 0) ::close(file.DirFd);
  file.PendingSlot = -1;
  file.Fd = -1;
  file.DirFd = -1;
  file.Temporary.clear();
  errno = saved;
}

bool CreateStreamFile(const std::string& path, StreamFile& file, std::string& error) {
  error.clear();
  if (path == "-" || DescriptorNamed(path) >= 0) {
    error = Failure(path, "it names a descriptor (standard output), not a file");
    return false;
  }
  FileTarget t;
  if (!Find(path, false, t, error)) return false;
  if (t.Exists && !S_ISREG(t.Entry.st_mode)) {
    error = Failure(path, NotAFile(t.Entry, false));
    return false;
  }
  TemporaryFile tmp;
  if (!CreateTemporary(t, path, tmp, error)) return false;
  if (!CarryOwnerAndMode(tmp.Fd, tmp.Fresh, t.Exists ? &t.Entry : nullptr)) {
    error = SystemFailure(path);
    return false;
  }
  // The stream file takes over the temporary and the directory.
  file.Fd = tmp.Fd;
  file.DirFd = t.DirFd;
  file.Name = t.Name;
  file.Temporary = tmp.Name;
  file.Path = path;
  file.Fresh = tmp.Fresh;
  file.PendingSlot = tmp.Slot;
  tmp.Slot = -1;  // still pending, now the stream file's
  tmp.Keep();
  t.DirFd = -1;
  return true;
}

bool PlaceStreamFile(StreamFile& file, std::string& error) {
  error.clear();
  if (file.Placed) return true;
  if (file.Fd < 0 || file.DirFd < 0) {
    error = Failure(file.Path, "it was never made");
    return false;
  }
  if (!PlaceTemporary(file.DirFd, file.Name, file.Fd, file.Temporary, file.Fresh, Durability::Synced, file.Path,
                      error)) {
    return false;
  }
  file.Placed = true;
  DropPendingFile(file.PendingSlot);
  file.PendingSlot = -1;
  return true;
}

bool WriteToDescriptor(int fd, std::string_view text) { return WriteAll(fd, text.data(), text.size()); }

int OpenForAppending(const std::string& path, std::string& error) {
  error.clear();
  FileTarget t;
  if (!Find(path, false, t, error)) return -1;
  if (t.Exists && (S_ISFIFO(t.Entry.st_mode) || S_ISCHR(t.Entry.st_mode))) return OpenSpecial(t, path, O_APPEND, error);
  if (t.Exists && !S_ISREG(t.Entry.st_mode)) {
    error = Failure(path, NotAFile(t.Entry, true));
    return -1;
  }
  const int fd = ::openat(t.DirFd, t.Name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    error = fd < 0 ? SystemFailure(path) : Failure(path, "it was replaced while being opened");
    return -1;
  }
  return fd;
}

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
