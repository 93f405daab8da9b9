// Every file the program writes, and the files it reads from outside, go
// through here: a write never leaves a half-written file, never follows a link
// planted beside its target and never replaces what is not a regular file; a
// read never blocks on what is not a file and never takes more than it allows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a write does with a target that exists and is not a regular file.
enum class SpecialTargets {
  Refuse,         // only a regular file (or none) is replaced: the palette file
  WriteDirectly,  // a FIFO or a character device is opened and written: pictures, and "-"
};

// When the data is forced to the disk before the rename.
enum class Durability {
  Synced,             // always, and the rename too: the settings, which nothing makes again
  SyncedWhenReplacing,  // only when an old file would be lost to a crash between the rename
                        // and the data reaching the disk: pictures. A new picture is left to
                        // the system to write out (a crash may leave it empty, never an old
                        // file damaged); the sync would take a batch picture a tenth of its time
};

// Makes data the whole content of path. A missing or regular file is replaced:
// a temporary file is created beside it under an unguessable name (exclusively,
// so nothing planted there is written through), written, synced and renamed
// over it; concurrent writers each succeed and the last one wins. On any
// failure the temporary file is removed and the old file is as it was. A
// symbolic link is followed and the file it names replaced; the link stays. A
// new file gets 0666 less the umask; a replaced one keeps its mode and, for the
// superuser, its owner. With WriteDirectly a FIFO or a character device is
// written as it is, never replaced, and "-" is standard output. A directory,
// and anything else that is not a regular file, is refused. False with the
// reason in error, which names the path.
bool WriteFileSafely(const std::string& path, const void* data, size_t size, SpecialTargets special,
                     std::string& error, Durability durability = Durability::Synced);

// Makes path a new, empty file for a record that is written as it goes, and
// returns its descriptor for writing. The file is made as WriteFileSafely
// makes its temporary one (exclusively, never through a link, beside the
// target) and renamed into place at once, before anything is written, so a
// link or file planted at the path is replaced, never opened or written
// through. A symbolic link is followed and the file it names replaced, as
// WriteFileSafely does. Only a missing or regular file is replaced: a FIFO, a
// device, a directory and "-" are refused. -1 with the reason in error.
int CreateStreamFile(const std::string& path, std::string& error);
// Writes the whole text to a descriptor; false with errno set.
bool WriteToDescriptor(int fd, std::string_view text);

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
