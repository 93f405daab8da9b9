// A small disk of its own for a test: a tmpfs mounted on a fresh directory,
// which can be made read-only or filled to the last byte. Mounting needs the
// superuser (or a namespace that allows it); WhyNot says why it failed.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace kurvex_test {

// A small disk of its own: a tmpfs mounted on a fresh directory, which can be
// made read-only or filled to the last byte.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& where) : path_(where) {
    std::filesystem::create_directories(path_);
    if (::mount("kurvex-test", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
      why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& WhyNot() const { return why_; }
  const std::string& Path() const { return path_; }

  bool MakeReadOnly() {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  // Writes a filler file until the disk refuses another byte.
  bool FillUp() {
    const int fd = ::open((path_ + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    char block[512] = {};
    size_t size = sizeof block;
    bool full = false;
    while (!full) {
      const ssize_t n = ::write(fd, block, size);
      if (n < 0 && errno == ENOSPC) {
        if (size == 1) full = true;
        size = size / 2 > 0 ? size / 2 : 1;
      } else if (n <= 0) {
        break;
      }
    }
    ::close(fd);
    return full;
  }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace kurvex_test
