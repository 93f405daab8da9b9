// Every file the program writes, and the files it reads from outside, go
// through here: a write never leaves a half-written file, never follows a link
// planted beside its target or a stranger's link at it, never hands one file's
// owner or mode to another and never replaces what is not a regular file; a
// read never blocks on what is not a file and never takes more than it allows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a write does with a target that exists and is not a regular file.
enum class SpecialTargets {
  Refuse,         // only a regular file (or none) is replaced: the palette file, a replay's pictures
  WriteDirectly,  // a FIFO, a character device or an open descriptor is written as it is: pictures, and "-"
};

// When the data is forced to the disk before the rename.
enum class Durability {
  Synced,             // always, and the rename too: the settings, which nothing makes again
  SyncedWhenReplacing,  // only when an old file would be lost to a crash between the rename
                        // and the data reaching the disk: pictures. A new picture is left to
                        // the system to write out (a crash may leave it empty, never an old
                        // file damaged); the sync would take a batch picture a tenth of its time
};

// How long a write waits for a process to open a FIFO for reading before it
// gives up on it.
constexpr int FifoReaderWaitMs = 5000;

// Makes data the whole content of path. The directory is opened once and the
// name looked up in it, never through a link planted after that. A missing or
// regular file is replaced: a temporary file is created beside it under an
// unguessable name (exclusively, so nothing planted there is written through),
// written, synced and renamed over the very entry that was looked at;
// concurrent writers each succeed and the last one wins. On any failure the
// temporary file is removed and the old file is as it was. A symbolic link is
// followed, and the file it names replaced, only when the link is the user's
// own or the superuser's; the link stays. A new file gets 0666 less the umask;
// a replaced one keeps the permissions of the file it replaces (and, written by
// the superuser, its owner), never wider ones taken from a stranger's file.
// With WriteDirectly a FIFO (waited on for a reader at most FifoReaderWaitMs)
// or a character device is written as it is, never replaced; "-", /dev/stdout,
// /dev/stderr and /dev/fd/N are written into the descriptor they name, where it
// stands. A directory, and anything else that is not a regular file, is
// refused. False with the reason in error, which names the path.
bool WriteFileSafely(const std::string& path, const void* data, size_t size, SpecialTargets special,
                     std::string& error, Durability durability = Durability::Synced);

// What a file the program makes gets by itself: 0666 less the umask, the
// user's owner and group (or the directory's group).
struct FileDefaults {
  unsigned Mode = 0644;
  unsigned Owner = 0;
  unsigned Group = 0;
};

// A record written as it goes, into a file that takes its place only when the
// record is known to be wanted. The file is made as WriteFileSafely makes its
// temporary one (beside the target, exclusively, never through a link) and
// written at once; a run that ends before PlaceStreamFile leaves the old file
// as it was and nothing beside it, also when a signal ends it.
struct StreamFile {
  int Fd = -1;  // open for writing, from creation on
  int DirFd = -1;
  std::string Name;       // the entry it replaces, in DirFd
  std::string Temporary;  // its name until placed, in DirFd
  std::string Path;       // as given, for messages
  FileDefaults Fresh;     // what the file had when made
  int PendingSlot = -1;
  bool Placed = false;
  StreamFile() = default;
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;
  ~StreamFile();  // removes the file unless placed, and closes it
};

// Makes the file for path. Only a missing or regular file may be replaced; a
// FIFO, a device, a directory and "-" are refused, and so are the names of
// descriptors. False with the reason in error.
bool CreateStreamFile(const std::string& path, StreamFile& file, std::string& error);
// Renames the file over its target, as WriteFileSafely does, and syncs the
// directory; it stays open for writing. False with the reason in error.
bool PlaceStreamFile(StreamFile& file, std::string& error);
// Removes the file unless it was placed, and closes it; the destructor does
// this too.
void DiscardStreamFile(StreamFile& file);
// Writes the whole text to a descriptor; false with errno set.
bool WriteToDescriptor(int fd, std::string_view text);

// Opens path to append lines to (a log): a regular file, made when missing,
// or a FIFO (waited on for a reader at most FifoReaderWaitMs) or a character
// device; links as WriteFileSafely follows them. -1 with the reason in error.
int OpenForAppending(const std::string& path, std::string& error);

// Where a file to be read may come from.
enum class ReadableKinds {
  RegularOnly,  // a regular file only; opened without blocking, so a FIFO never holds the program up
  Streams,      // also FIFOs, character devices and "-" (standard input); a directory is refused
};

struct BoundedRead {
  enum class Status { Ok, Missing, NotAFile, Failed };
  Status Result = Status::Failed;
  std::string Bytes;       // at most the limit
  bool Truncated = false;  // there was more than the limit
  std::string Why;         // unless Ok: the reason, for a message that names the file
};

// Reads path up to maxBytes, and one byte beyond to tell whether there is more.
BoundedRead ReadFileBounded(const std::string& path, size_t maxBytes, ReadableKinds kinds);
