// Every file the program writes, through the real executable and as someone
// trying to break it would go about it: links planted beside a picture or in
// its place, FIFOs and devices as targets, standard output, writers racing for
// one picture, file modes, and the palette file in the same places.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;
using kurvex_test::NamesIn;
using kurvex_test::WriteText;
using kurvex_test::Outcome;
using kurvex_test::ReadText;
using kurvex_test::RunShell;

// The three ways a picture is written from the command line, FILE standing for its name.
struct Writer {
  const char* What;
  // Holds the word FILE once, and leaves KURVEX to be expanded by the shell that runs the command.
  std::string Shell;
};

std::vector<Writer> PictureWriters() {
  return {
      {"--screenshot", "\"$KURVEX\" --headless --screenshot FILE VGA"},
      {"a batch picture", "\"$KURVEX\" --headless --plot Y=X --screenshot FILE VGA"},
      {"a script's shot", "printf 'key Enter\\nshot FILE\\n' | \"$KURVEX\" --headless --script - VGA"},
  };
}

// The name goes into the command as it is, so one with characters special to the shell must be
// quoted by the caller. The command must contain FILE: without it find gives npos and replace
// throws.
std::string For(const Writer& w, const std::string& file) {
  std::string s = w.Shell;
  s.replace(s.find("FILE"), 4, file);
  return s;
}

// Tests whether the file begins with the eight bytes of the PNG signature; rfind from position 0
// can match nowhere but at the start. It does not tell whether the rest is whole, which is why
// some tests also decode the picture.
bool IsPng(const fs::path& p) { return ReadText(p).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// Uses lstat, so a link is reported as a link and not as what it names. When nothing is there the
// result is 0, which fails the S_ISFIFO and S_ISCHR checks made on it.
mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

// The planted names are ones a temporary file for pic.png might plausibly carry. A writer that
// simply opened one of them would follow the link and overwrite victim.txt, one directory up.
TEST(SafeFiles, ALinkPlantedBesideAPictureIsNeverWrittenThrough) {
  const char* planted[] = {"pic.png.tmp", ".pic.png.tmp", "pic.png~", "pic.png.new", ".pic.png", "pic.png.part"};
  for (const Writer& w : PictureWriters()) {
    const fs::path dir = kurvex_test::ScratchDir();
    WriteText(dir / "victim.txt", "victim");
    fs::create_directory(dir / "w");
    for (const char* name : planted) fs::create_symlink("../victim.txt", dir / "w" / name);
    const Outcome o = RunShell(dir / "w", For(w, "pic.png"));
    EXPECT_EQ(o.ExitCode, 0) << w.What << ": " << o.Err;
    EXPECT_EQ(ReadText(dir / "victim.txt"), "victim") << w.What;
    EXPECT_TRUE(IsPng(dir / "w" / "pic.png")) << w.What;
    for (const char* name : planted) EXPECT_TRUE(fs::is_symlink(dir / "w" / name)) << w.What << ": " << name;
    // Six links, pic.png, and the stdout.txt and stderr.txt that RunShell leaves make nine names;
    // a tenth would be a temporary file left behind.
    EXPECT_EQ(NamesIn(dir / "w").size(), std::size(planted) + 3) << w.What << ": only the picture is new";
  }
}

TEST(SafeFiles, APictureThroughALinkGoesToTheFileItNamesAndTheLinkStays) {
  for (const Writer& w : PictureWriters()) {
    const fs::path dir = kurvex_test::ScratchDir();
    fs::create_directory(dir / "real");
    WriteText(dir / "real" / "old.png", "old");
    fs::create_symlink("real/old.png", dir / "link.png");
    fs::create_symlink("real/new.png", dir / "dangling.png");  // names a file not there yet
    const Outcome o = RunShell(dir, For(w, "link.png") + " && " + For(w, "dangling.png"));
    EXPECT_EQ(o.ExitCode, 0) << w.What << ": " << o.Err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.png")) << w.What;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.png")) << w.What;
    EXPECT_TRUE(IsPng(dir / "real" / "old.png")) << w.What;
    EXPECT_TRUE(IsPng(dir / "real" / "new.png")) << w.What;
    // The exact list also shows that no temporary file stays behind in the directory the links
    // lead to.
    EXPECT_EQ(NamesIn(dir / "real"), (std::vector<std::string>{"new.png", "old.png"})) << w.What;
  }
}

TEST(SafeFiles, AFifoReceivesThePictureAndStaysAFifo) {
  for (const Writer& w : PictureWriters()) {
    const fs::path dir = kurvex_test::ScratchDir();
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
    // The reader runs in the background because a FIFO needs both ends open. The exit code is kept
    // before "wait", which would replace it, and "wait" lets cat finish got.png before it is
    // looked at. The limit on cat lets "wait" return even if nothing ever opens the pipe for
    // writing.
    const Outcome o = RunShell(dir, "timeout 20 cat pipe.png >got.png & timeout 20 " + For(w, "pipe.png") +
                                        "; code=$?; wait; exit $code");
    EXPECT_EQ(o.ExitCode, 0) << w.What << ": " << o.Err;
    EXPECT_TRUE(S_ISFIFO(ModeOf(dir / "pipe.png"))) << w.What;
    EXPECT_TRUE(IsPng(dir / "got.png")) << w.What;
  }
}

TEST(SafeFiles, ACharacterDeviceIsWrittenAndNeverReplaced) {
  // The superuser makes a null device of its own rather than risk the system's.
  for (const Writer& w : PictureWriters()) {
    const fs::path dir = kurvex_test::ScratchDir();
    fs::path device = "/dev/null";
    // The superuser could replace /dev/null for the whole system if the program renamed a file
    // over it, while other users may not make device nodes and so write to the real one.
    if (::geteuid() == 0) {
      device = dir / "null";
      ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    const Outcome o = RunShell(dir, For(w, kurvex_test::ShellQuoted(device.string())));
    EXPECT_EQ(o.ExitCode, 0) << w.What << ": " << o.Err;
    // A picture renamed over the device would show here as a regular file, even though the run
    // itself had ended well.
    EXPECT_TRUE(S_ISCHR(ModeOf(device))) << w.What;
  }
}

TEST(SafeFiles, DashAndDevStdoutWriteThePictureToStandardOutput) {
  struct Case {
    const char* What;
    std::string Shell;
  };
  const Case cases[] = {
      {"--screenshot -", "\"$KURVEX\" --headless --screenshot - VGA"},
      {"a batch picture", "\"$KURVEX\" --headless --plot Y=X --screenshot - VGA"},
      {"/dev/stdout on a pipe", "\"$KURVEX\" --headless --screenshot /dev/stdout VGA | cat"},
      {"a script's shot", "printf 'shot -\\n' | \"$KURVEX\" --headless --script - VGA"},
  };
  for (const Case& c : cases) {
    const fs::path dir = kurvex_test::ScratchDir();
    const Outcome o = RunShell(dir, c.Shell);
    EXPECT_EQ(o.ExitCode, 0) << c.What << ": " << o.Err;
    // RunShell keeps the standard output in stdout.txt, so the signature at its start shows that
    // no other text came before the picture. In the piped case the exit code is that of cat, and
    // this check is the one that speaks for the program.
    EXPECT_TRUE(IsPng(dir / "stdout.txt")) << c.What;
    const kurvex_test::Picture p = kurvex_test::ReadPicture(dir / "stdout.txt");
    EXPECT_EQ(p.Width, 640) << c.What;
    EXPECT_EQ(p.Height, 480) << c.What;
    // The dash must not be taken as the name of a file.
    EXPECT_FALSE(fs::exists(dir / "-")) << c.What;
  }
}

// The PNG file at the start of text, as a picture (width 0 when there is none).
kurvex_test::Picture PictureIn(const fs::path& dir, const std::string& text) {
  // IEND is the type of a PNG's last chunk, which has no data: 4 bytes of type and 4 of checksum
  // follow this position, so end + 8 is just past the picture, and whatever the log holds after it
  // is cut away.
  const size_t end = text.find("IEND");
  if (text.rfind("\x89PNG", 0) != 0 || end == std::string::npos) return {};
  WriteText(dir / "cut.png", text.substr(0, end + 8));
  return kurvex_test::ReadPicture(dir / "cut.png");
}

// Opening such a name afresh as an ordinary file would start at its beginning, and replacing the
// file would part it from the shell's descriptor; either way the header or the footer would be
// lost. Writing through the descriptor goes on from where the header ended.
TEST(SafeFiles, ANameOfAnOpenDescriptorIsWrittenWhereTheDescriptorStands) {
  // A shell's redirection to a file: what came before and after stays.
  struct Case {
    const char* What;
    std::string Shell;
    const char* Log;
  };
  const Case cases[] = {
      {"/dev/stdout", "{ echo header; \"$KURVEX\" --headless --plot Y=X --screenshot /dev/stdout VGA; echo footer; } >log.txt",
       "log.txt"},
      {"/dev/stderr", "echo header >app.log; \"$KURVEX\" --headless --screenshot /dev/stderr VGA 2>>app.log; echo footer >>app.log",
       "app.log"},
      {"/dev/fd/3", "{ echo header >&3; \"$KURVEX\" --headless --screenshot /dev/fd/3 VGA; echo footer >&3; } 3>log.txt",
       "log.txt"},
      {"/proc/self/fd/1", "{ echo header; \"$KURVEX\" --headless --screenshot /proc/self/fd/1 VGA; echo footer; } >log.txt",
       "log.txt"},
      {"a script's shot", "{ echo header; printf 'shot /dev/stdout\\n' | \"$KURVEX\" --headless --script - VGA; echo footer; } >log.txt",
       "log.txt"},
  };
  for (const Case& c : cases) {
    const fs::path dir = kurvex_test::ScratchDir();
    const Outcome o = RunShell(dir, c.Shell);
    EXPECT_EQ(o.ExitCode, 0) << c.What << ": " << o.Err;
    const std::string log = ReadText(dir / c.Log);
    EXPECT_EQ(log.rfind("header\n", 0), 0u) << c.What;
    // Both "header\n" and "footer\n" are 7 characters long. The calls of substr below need at
    // least that many, so a shorter log ends the test here instead of throwing.
    ASSERT_GE(log.size(), 7u) << c.What;
    EXPECT_EQ(PictureIn(dir, log.substr(7)).Height, 480) << c.What;
    EXPECT_EQ(log.substr(log.size() - 7), "footer\n") << c.What;
  }
}

TEST(SafeFiles, ANameOfADescriptorThatIsNotOpenForWritingIsRefused) {
  const fs::path dir = kurvex_test::ScratchDir();
  // "7>&-" closes descriptor 7 for this command, so the result does not depend on what the test
  // program itself was started with.
  const Outcome closed = RunShell(dir, "\"$KURVEX\" --headless --screenshot /dev/fd/7 VGA 7>&-");
  EXPECT_EQ(closed.ExitCode, 1);
  EXPECT_NE(closed.Err.find("descriptor 7 is not open"), std::string::npos) << closed.Err;
  WriteText(dir / "in.txt", "input");
  // Descriptor 5 is open here, but for reading, which must give a different message from the
  // closed one and leave the input file as it was.
  const Outcome reading = RunShell(dir, "\"$KURVEX\" --headless --screenshot /dev/fd/5 VGA 5<in.txt");
  EXPECT_EQ(reading.ExitCode, 1);
  EXPECT_NE(reading.Err.find("open for reading only"), std::string::npos) << reading.Err;
  EXPECT_EQ(ReadText(dir / "in.txt"), "input");
}

TEST(SafeFiles, AnotherUsersLinkIsNeverFollowedAndTheUsersOwnAndTheSuperusersAre) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs the superuser";
  for (const Writer& w : PictureWriters()) {
    const fs::path dir = kurvex_test::ScratchDir();
    WriteText(dir / "victim.txt", "victim");
    fs::create_symlink("victim.txt", dir / "theirs.png");
    // lchown changes the owner of the link itself; chown would follow it and give away victim.txt
    // instead.
    ASSERT_EQ(::lchown((dir / "theirs.png").c_str(), 65534, 65534), 0);
    fs::create_symlink("mine-target.png", dir / "mine.png");  // the superuser's own
    const Outcome o = RunShell(dir, For(w, "theirs.png"));
    EXPECT_EQ(o.ExitCode, 1) << w.What;
    EXPECT_NE(o.Err.find("theirs.png: it is a symbolic link of another user (uid 65534), which is not followed"),
              std::string::npos)
        << w.What << ": " << o.Err;
    EXPECT_EQ(ReadText(dir / "victim.txt"), "victim") << w.What;
    // This link names a file not there yet, so following it must create mine-target.png.
    EXPECT_EQ(RunShell(dir, For(w, "mine.png")).ExitCode, 0) << w.What;
    EXPECT_TRUE(IsPng(dir / "mine-target.png")) << w.What;
  }
}

TEST(SafeFiles, AFifoNobodyReadsIsGivenUpOnAfterFiveSeconds) {
  // Every writer at once, the key log of the window too (which is opened
  // before the display is looked for).
  const fs::path dir = kurvex_test::ScratchDir();
  // The commands run in the background of one shell, each in its own subshell with its own error
  // and exit code files, because the shell as a whole returns a single status. Running together,
  // their five-second waits overlap.
  std::string shell;
  int n = 0;
  for (const Writer& w : PictureWriters()) {
    const std::string fifo = "pipe" + std::to_string(n) + ".png";
    ASSERT_EQ(::mkfifo((dir / fifo).c_str(), 0644), 0);
    std::string run = For(w, fifo);
    // The 9 is the length of "$KURVEX" with its quotes. The limit goes right before the program
    // and not before the whole command, since in the script's case that would put it on printf.
    run.replace(run.find("\"$KURVEX\""), 9, "timeout 30 \"$KURVEX\"");
    shell += "(" + run + " 2>err" + std::to_string(n) + ".txt; echo $? >code" + std::to_string(n) + ".txt) & ";
    ++n;
  }
  ASSERT_EQ(::mkfifo((dir / "keys.log").c_str(), 0644), 0);
  // The key log takes number 3, the value n has after the three picture writers, so the loop below
  // reaches it with i <= n. Without a display the window cannot open, and the run has to end by
  // itself.
  shell += "(KURVEX_KEYLOG=keys.log timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY \"$KURVEX\" VGA 2>err3.txt; echo $? >code3.txt) & ";
  const auto start = std::chrono::steady_clock::now();
  const Outcome o = RunShell(dir, shell + "wait");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 25.0) << "no writer waits on for ever";
  for (int i = 0; i <= n; ++i) {
    const std::string err = ReadText(dir / ("err" + std::to_string(i) + ".txt"));
    // A run stopped by timeout would leave 124 here, so a 1 shows that the program gave up of its
    // own accord.
    EXPECT_EQ(ReadText(dir / ("code" + std::to_string(i) + ".txt")), "1\n") << i << ": " << err;
    EXPECT_NE(err.find("it is a FIFO that no process opened for reading within 5 seconds"), std::string::npos)
        << i << ": " << err;
  }
  EXPECT_TRUE(S_ISFIFO(ModeOf(dir / "keys.log")));
}

// A signal that ends the run while a picture is being written takes the
// temporary file with it; the old picture stays as it was. The write is held
// up in its sync (strace delays the call), and the signal comes then.
TEST(SafeFiles, ASignalDuringAWriteLeavesTheOldPictureAndNoTemporary) {
  if (!kurvex_test::HaveTool("strace")) GTEST_SKIP() << "strace is not installed";
  for (const char* sig : {"TERM", "HUP", "INT"}) {
    const fs::path dir = kurvex_test::ScratchDir();
    // There must be an old picture, as a new one is written without the sync that the delay takes
    // hold of.
    WriteText(dir / "old.png", "the old picture");
    // Job control, so that the program in the background is not started with
    // SIGINT ignored (it would rightly keep it so).
    const std::string shell =
        "set -m; ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2000000 "
        "\"$KURVEX\" --headless --screenshot old.png VGA & tracer=$!; "
        "for i in $(seq 100); do pid=$(pgrep -P $tracer); [ -n \"$pid\" ] && ls -a | grep -q '^\\.old\\.png\\..*\\.tmp$' && break; sleep 0.05; done; "
        "ls -a >during.txt; kill -" + std::string(sig) + " $pid; wait $tracer; echo $? >code.txt";
    // The sync is held for 2000000 microseconds, two seconds. Meanwhile the loop looks every 0.05
    // s, up to 100 times, for the child of strace and for a name like .old.png.*.tmp. It then
    // lists the directory and signals the program itself, not strace, whose exit status is kept in
    // code.txt.
    const Outcome o = RunShell(dir, shell);
    // Without the temporary file in the listing the signal came before or after the write, and the
    // checks below would prove nothing.
    EXPECT_NE(ReadText(dir / "during.txt").find(".old.png."), std::string::npos) << sig << ": no write was caught";
    EXPECT_TRUE(ReadText(dir / "old.png") == "the old picture") << sig << ": the old picture was replaced";
    for (const std::string& name : NamesIn(dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << sig << ": " << name;
    // strace ends as the program it traced ended, so 0 would mean that the run had finished in
    // spite of the signal.
    EXPECT_NE(ReadText(dir / "code.txt"), "0\n") << sig << ": the signal ended the run";
  }
}

TEST(SafeFiles, ADirectoryAsThePictureIsRefusedByName) {
  for (const Writer& w : PictureWriters()) {
    const fs::path dir = kurvex_test::ScratchDir();
    fs::create_directory(dir / "shots");
    const Outcome o = RunShell(dir, For(w, "shots"));
    EXPECT_NE(o.ExitCode, 0) << w.What;
    EXPECT_NE(o.Err.find("shots"), std::string::npos) << w.What << ": " << o.Err;
    EXPECT_NE(o.Err.find("directory"), std::string::npos) << w.What << ": " << o.Err;
    // The picture must not be put inside the directory under some other name either.
    EXPECT_TRUE(fs::is_empty(dir / "shots")) << w.What;
  }
}

TEST(SafeFiles, WritersRacingForOnePictureAllSucceedAndLeaveOneWholePicture) {
  for (const Writer& w : PictureWriters()) {
    const fs::path dir = kurvex_test::ScratchDir();
    // The exit codes of background commands are lost, as a plain "wait" returns 0; failures.txt is
    // what tells of a writer that failed.
    const std::string one = For(w, "after.png") + " || echo failed >>failures.txt";
    // Eight rounds of three writers make 24 runs. In the first round the picture is new, and in
    // the later ones the writers replace the one already there, so both ways of writing are raced.
    const Outcome o = RunShell(dir, "for round in 1 2 3 4 5 6 7 8; do " + one + " & " + one + " & " + one +
                                        " & wait; done");
    EXPECT_EQ(o.ExitCode, 0) << w.What;
    EXPECT_FALSE(fs::exists(dir / "failures.txt")) << w.What << ": " << ReadText(dir / "failures.txt") << o.Err;
    EXPECT_EQ(kurvex_test::ReadPicture(dir / "after.png").Height, 480) << w.What;
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"after.png", "stderr.txt", "stdout.txt"}))
        << w.What << ": no temporary file is left";
  }
}

TEST(SafeFiles, ANewPictureTakesTheUmaskAndAReplacedOneKeepsItsMode) {
  for (const Writer& w : PictureWriters()) {
    const fs::path dir = kurvex_test::ScratchDir();
    WriteText(dir / "kept.png", "old");
    ::chmod((dir / "kept.png").c_str(), 0604);
    // The umask is set in the shell, so the test program keeps its own. A new file gets 0666
    // without the bits of 027, which is 0640. The old picture's 0604 differs from that, so finding
    // it again shows that the mode was carried over and not made anew.
    const Outcome o = RunShell(dir, "umask 027 && " + For(w, "new.png") + " && " + For(w, "kept.png"));
    EXPECT_EQ(o.ExitCode, 0) << w.What << ": " << o.Err;
    // The mask 07777 drops the file type that lstat reports along with the permissions.
    EXPECT_EQ(ModeOf(dir / "new.png") & 07777, 0640u) << w.What;
    EXPECT_EQ(ModeOf(dir / "kept.png") & 07777, 0604u) << w.What;
    EXPECT_TRUE(IsPng(dir / "kept.png")) << w.What;
  }
}

// A picture that replaces an old one reaches the disk before the rename, so a
// crash can never leave a damaged file where a good one stood; a new picture,
// with nothing to lose, does not wait for the disk. The system calls tell.
TEST(SafeFiles, OnlyAPictureThatReplacesAnOldOneWaitsForTheDisk) {
  if (!kurvex_test::HaveTool("strace")) GTEST_SKIP() << "strace is not installed";
  for (const Writer& w : PictureWriters()) {
    const fs::path dir = kurvex_test::ScratchDir();
    // LeakSanitizer cannot work under ptrace: a sanitized build leaves it out here.
    const std::string traced =
        "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 strace -f -qq -e trace=fsync,fdatasync,sync_file_range -o ";
    std::string shell = For(w, "p.png");
    // TRACE holds the place right before the program, so that in the script's case strace follows
    // the program and not printf. The two commands then differ just in the log they write.
    shell.replace(shell.find("\"$KURVEX\""), 9, "TRACE \"$KURVEX\"");
    std::string first = shell, second = shell;
    first.replace(first.find("TRACE"), 5, traced + "new.log");
    // The second command finds the p.png of the first in place, so it is the one that replaces a
    // picture; joined by &&, it cannot run before the first has succeeded.
    second.replace(second.find("TRACE"), 5, traced + "old.log");
    const Outcome o = RunShell(dir, first + " && " + second);
    ASSERT_EQ(o.ExitCode, 0) << w.What << ": " << o.Err;
    // All three traced calls have "sync" in their names, so this rules out each of them, while the
    // next check asks for fsync by name: "fdatasync" does not contain it.
    EXPECT_EQ(ReadText(dir / "new.log").find("sync"), std::string::npos) << w.What << ReadText(dir / "new.log");
    EXPECT_NE(ReadText(dir / "old.log").find("fsync"), std::string::npos) << w.What;
    EXPECT_TRUE(IsPng(dir / "p.png")) << w.What;
  }
}

// Save Menu Palette, right after the title page (or after the message telling
// that the file in place could not be read), then a picture of the status bar.
const char* const SaveThenShot = "key Enter\nwait 100\ntype ms\nshot saved.png\n";
// None of the eight bytes is zero, so the string made from this literal holds them all.
const std::string OldPalette = "\x07\x08\x04\x01\x0b\x04\x0e\x02";  // yellow axes on green

TEST(SafeFiles, ASavedPaletteKeepsItsModeAndALinkedOneItsLink) {
  const fs::path dir = kurvex_test::ScratchDir();
  WriteText(dir / "script.txt", SaveThenShot);
  fs::create_directory(dir / "private");
  WriteText(dir / "private" / "EGAVGA.PAL", OldPalette);
  ::chmod((dir / "private" / "EGAVGA.PAL").c_str(), 0600);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "private" / "EGAVGA.PAL").c_str(), &st), 0);
  // The palette is read at the start and saved back with the same bytes, so its contents cannot
  // show that a save took place. A new inode number can, as the file is replaced by another and
  // not written in place.
  const ino_t before = st.st_ino;
  fs::create_directory(dir / "linked");
  fs::create_directory(dir / "colours");
  WriteText(dir / "colours" / "mine.pal", OldPalette);
  // A relative link is resolved from the directory it stands in, here linked, and so leads to
  // colours/mine.pal.
  fs::create_symlink("../colours/mine.pal", dir / "linked" / "EGAVGA.PAL");
  // The program looks for EGAVGA.PAL in the current directory, so the "cd" before each run chooses
  // the palette.
  const Outcome o = RunShell(dir, "cd private && \"$KURVEX\" --headless --script ../script.txt && "
                                  "cd ../linked && \"$KURVEX\" --headless --script ../script.txt");
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  ASSERT_EQ(::stat((dir / "private" / "EGAVGA.PAL").c_str(), &st), 0);
  EXPECT_NE(st.st_ino, before) << "the file was saved anew";
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadText(dir / "private" / "EGAVGA.PAL"), OldPalette);
  EXPECT_TRUE(fs::is_symlink(dir / "linked" / "EGAVGA.PAL"));
  EXPECT_EQ(ReadText(dir / "colours" / "mine.pal"), OldPalette);
  // A temporary file made beside the link's target must be gone as well.
  EXPECT_EQ(NamesIn(dir / "colours"), std::vector<std::string>{"mine.pal"});
}

TEST(SafeFiles, AFifoAsThePaletteIsNotWaitedOnReadOrReplaced) {
  // The same screens as with a directory in the palette file's place: "Could
  // Not Read" at start-up, then "Could Not Save"; the FIFO is left as it was.
  const fs::path dir = kurvex_test::ScratchDir();
  WriteText(dir / "script.txt", std::string("shot start.png\nkey Enter\n") + SaveThenShot);
  fs::create_directory(dir / "fifo");
  ASSERT_EQ(::mkfifo((dir / "fifo" / "EGAVGA.PAL").c_str(), 0644), 0);
  // This makes EGAVGA.PAL itself a directory, the case whose screens the FIFO's are compared with.
  fs::create_directories(dir / "directory" / "EGAVGA.PAL");
  fs::create_directory(dir / "none");
  // A run that waited on the FIFO would be stopped after 20 seconds with a failing status, which
  // ends the && chain and shows in the exit code.
  const std::string run = "timeout 20 \"$KURVEX\" --headless --script ../script.txt";
  const Outcome o = RunShell(dir, "cd fifo && " + run + " && cd ../directory && " + run + " && cd ../none && " + run);
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  EXPECT_TRUE(S_ISFIFO(ModeOf(dir / "fifo" / "EGAVGA.PAL")));
  for (const char* shot : {"start.png", "saved.png"}) {
    ASSERT_TRUE(IsPng(dir / "fifo" / shot)) << shot;
    EXPECT_EQ(ReadText(dir / "fifo" / shot), ReadText(dir / "directory" / shot)) << shot;
  }
  // The directory without a palette file gives the start screen with no message. Without this
  // comparison the two screens above could agree simply because neither showed one.
  EXPECT_NE(ReadText(dir / "fifo" / "start.png"), ReadText(dir / "none" / "start.png"))
      << "the start-up message is shown";
}

}  // namespace
