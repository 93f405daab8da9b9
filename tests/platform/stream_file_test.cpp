// The file a session record is written into as it goes (CreateStreamFile).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/safe_file.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  // A file that cannot be opened yields an empty string, so a missing record shows up as a content
  // mismatch rather than an error.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller looks at it.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

mode_t Mode(const fs::path& p) {
  struct stat st {};
  // lstat describes a link itself, not its target; the mask drops the file type bits and keeps the
  // permissions. A failed call gives 0.
  return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

size_t EntriesIn(const fs::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

// Makes, writes a line, places, closes; the error when it could not be made.
std::string Record(const fs::path& path, const std::string& line) {
  std::string error;
  StreamFile file;
  // Only a creation failure is returned; write and placement failures are reported as test
  // failures here, and the result is still empty.
  if (!CreateStreamFile(path.string(), file, error)) return error;
  EXPECT_TRUE(WriteToDescriptor(file.Fd, line));
  EXPECT_TRUE(PlaceStreamFile(file, error)) << error;
  return {};
}

TEST(StreamFile, ANewFileHoldsWhatIsWrittenAndTakesTheUmask) {
  const fs::path dir = kurvex_test::ScratchDir();
  // A new file asked for with 0666 becomes 0666 & ~027 = 0640. The umask belongs to the whole
  // process, so it is put back before the checks.
  const mode_t old = ::umask(027);
  EXPECT_EQ(Record(dir / "session.kvx", "idle\n"), "");
  ::umask(old);
  EXPECT_EQ(Read(dir / "session.kvx"), "idle\n");
  EXPECT_EQ(Mode(dir / "session.kvx"), 0640u);
  EXPECT_EQ(EntriesIn(dir), 1u) << "no temporary file is left";
}

TEST(StreamFile, LinksPlantedBesideTheRecordAreNeverWrittenThrough) {
  const fs::path dir = kurvex_test::ScratchDir();
  Write(dir / "victim.txt", "victim");
  fs::create_directory(dir / "w");
  const char* planted[] = {"session.kvx.tmp", ".session.kvx.tmp", ".session.kvx", "session.kvx~"};
  // The relative target resolves from the link's own directory, w, and so reaches victim.txt one
  // level up.
  for (const char* name : planted) fs::create_symlink("../victim.txt", dir / "w" / name);
  EXPECT_EQ(Record(dir / "w" / "session.kvx", "idle\n"), "");
  EXPECT_EQ(Read(dir / "victim.txt"), "victim");
  EXPECT_EQ(Read(dir / "w" / "session.kvx"), "idle\n");
  // The four links must survive beside the record, giving 5 entries; a link is counted without
  // being followed.
  EXPECT_EQ(EntriesIn(dir / "w"), std::size(planted) + 1);
}

TEST(StreamFile, AnOldRecordIsReplacedWholeOnlyOncePlacedAndKeepsItsMode) {
  const fs::path dir = kurvex_test::ScratchDir();
  Write(dir / "session.kvx", "a long old record\nof many lines\n");
  // 0604 differs from the 0644 that a common umask of 022 would give, so finding it later shows
  // the mode came from the old file.
  fs::permissions(dir / "session.kvx", fs::perms(0604));
  std::string error;
  StreamFile file;
  ASSERT_TRUE(CreateStreamFile((dir / "session.kvx").string(), file, error)) << error;
  ASSERT_TRUE(WriteToDescriptor(file.Fd, "idle\n"));
  EXPECT_EQ(Read(dir / "session.kvx"), "a long old record\nof many lines\n") << "the old record until placed";
  EXPECT_EQ(EntriesIn(dir), 2u) << "the new one beside it";
  ASSERT_TRUE(PlaceStreamFile(file, error)) << error;
  EXPECT_EQ(Read(dir / "session.kvx"), "idle\n");
  // The descriptor stays open across placement and must still refer to the file now found under
  // the final name.
  ASSERT_TRUE(WriteToDescriptor(file.Fd, "close\n"));
  EXPECT_EQ(Read(dir / "session.kvx"), "idle\nclose\n") << "written on after it was placed";
  EXPECT_EQ(Mode(dir / "session.kvx"), 0604u);
  EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(StreamFile, ARecordNeverPlacedLeavesTheOldFileAndNothingBesideIt) {
  const fs::path dir = kurvex_test::ScratchDir();
  Write(dir / "session.kvx", "the old record\n");
  {
    std::string error;
    // Leaving this block destroys the file unplaced, which must remove its temporary just as the
    // explicit discard below does.
    StreamFile file;
    ASSERT_TRUE(CreateStreamFile((dir / "session.kvx").string(), file, error)) << error;
    ASSERT_TRUE(WriteToDescriptor(file.Fd, "adapter VGA\n"));
  }
  StreamFile discarded;
  std::string error;
  ASSERT_TRUE(CreateStreamFile((dir / "session.kvx").string(), discarded, error)) << error;
  DiscardStreamFile(discarded);
  EXPECT_FALSE(PlaceStreamFile(discarded, error));
  EXPECT_EQ(Read(dir / "session.kvx"), "the old record\n");
  EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(StreamFile, ALinkIsFollowedToTheFileItNamesAndStays) {
  const fs::path dir = kurvex_test::ScratchDir();
  fs::create_directory(dir / "real");
  Write(dir / "real" / "old.kvx", "old");
  fs::create_symlink("real/old.kvx", dir / "link.kvx");
  // The target does not exist yet but its directory does, so recording through this link has to
  // create real/new.kvx.
  fs::create_symlink("real/new.kvx", dir / "dangling.kvx");
  EXPECT_EQ(Record(dir / "link.kvx", "idle\n"), "");
  EXPECT_EQ(Record(dir / "dangling.kvx", "close\n"), "");
  // Replacing the link's own path instead of its target would turn it into a regular file and fail
  // here.
  EXPECT_TRUE(fs::is_symlink(dir / "link.kvx"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.kvx"));
  EXPECT_EQ(Read(dir / "real" / "old.kvx"), "idle\n");
  EXPECT_EQ(Read(dir / "real" / "new.kvx"), "close\n");
}

TEST(StreamFile, WhatIsNotARegularFileIsRefusedByNameAndLeftAlone) {
  const fs::path dir = kurvex_test::ScratchDir();
  fs::create_directory(dir / "folder");
  // Opening a pipe for writing normally blocks until a reader appears, so it has to be refused
  // without such an open.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  struct Case {
    std::string Path;
    const char* Why;
  };
  const Case cases[] = {
      {(dir / "folder").string(), "it is a directory"},
      {(dir / "pipe").string(), "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {"-", "standard output"},
      {"/dev/stdout", "descriptor"},
      {"/dev/fd/1", "descriptor"},
      {(dir / "missing" / "session.kvx").string(), "No such file or directory"},
      {(dir / "folder").string() + "/", "no file name"},
  };
  for (const Case& c : cases) {
    const std::string error = Record(c.Path, "idle\n");
    // Why is a fragment of the message; a wrongly accepted path returns an empty error, which
    // cannot contain it.
    EXPECT_NE(error.find(c.Why), std::string::npos) << c.Path << ": " << error;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(error.rfind("cannot write ", 0), 0u) << error;
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  // Just folder and pipe remain: the refused paths left no temporary and did not create the
  // missing directory.
  EXPECT_EQ(EntriesIn(dir), 2u);
}

}  // namespace
