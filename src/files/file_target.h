// Where a write to a path lands, found once and then held: the directory that
// holds the entry, open, and the entry's name in it. Everything the writer does
// afterwards is done relative to that directory, so a name switched to a link
// in the meantime is replaced, never followed. The writers of safe_file.h are
// built on it.
#pragma once

#include <sys/stat.h>

#include <string>

struct FileTarget {
  int DirFd = -1;        // the directory, open for the *at calls
  std::string Name;      // the entry's name in it
  bool Exists = false;   // Entry is valid
  struct stat Entry {};  // what the entry is: never a link
  int Descriptor = -1;   // >= 0: the path names this open descriptor instead
  FileTarget() = default;
  FileTarget(const FileTarget&) = delete;
  FileTarget& operator=(const FileTarget&) = delete;
  ~FileTarget();
};

// The descriptor that /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N or
// /proc/self/fd/N names; -1 for any other path.
int DescriptorNamed(const std::string& path);

// Finds the entry path names. A symbolic link on the way is followed only when
// it is the user's own or the superuser's, the rule the kernel keeps in sticky
// directories; another's is refused. With descriptors, a name of an open
// descriptor (DescriptorNamed, also as a link's text) is taken as that
// descriptor. False with the reason in why.
bool FindTarget(const std::string& path, bool descriptors, FileTarget& target, std::string& why);
