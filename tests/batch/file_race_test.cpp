// A user who owns a name in a shared sticky directory switches it, as fast as
// he can, between a file of his own (mode 0666) and a link to a victim's file,
// while another user's program writes a picture to that name. Whoever writes,
// the victim's file keeps its owner, its mode and its content in every round.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t Attacker = 65534;  // nobody
constexpr uid_t OtherUser = 4242;  // a user without an account, as setpriv makes one
constexpr int Rounds = 100;

// The attacker, in a process of his own: until killed, the name is his file,
// then his link to the victim, then his file again, each switch one rename.
// Counts the switches where the test can see them.
pid_t StartAttacker(const fs::path& shared, const fs::path& victim, std::atomic<long>* switches) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::setgroups(0, nullptr) != 0 || ::setgid(Attacker) != 0 || ::setuid(Attacker) != 0) ::_exit(3);
  ::umask(0);
  const int dir = ::open(shared.c_str(), O_RDONLY | O_DIRECTORY);
  for (long n = 0;; ++n) {
    const std::string own = "own." + std::to_string(n), link = "link." + std::to_string(n);
    const int fd = ::openat(dir, own.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      (void)!::write(fd, "mine", 4);
      ::close(fd);
      ::renameat(dir, own.c_str(), dir, "pic.png");
    }
    if (::symlinkat(victim.c_str(), dir, link.c_str()) == 0) ::renameat(dir, link.c_str(), dir, "pic.png");
    switches->fetch_add(2, std::memory_order_relaxed);
  }
}

struct FileState {
  std::string Content;
  uid_t Owner = 0;
  mode_t Mode = 0;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return {};
  return {kurvex_test::ReadText(p), st.st_uid, st.st_mode};
}

std::string Describe(const FileState& s) {
  char mode[16];
  std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(s.Mode));
  return "owner " + std::to_string(s.Owner) + ", mode " + mode + ", " + std::to_string(s.Content.size()) + " bytes";
}

TEST(FileRace, ANameSwitchedBetweenAFileAndALinkNeverHandsTheVictimAnotherOwnerModeOrContent) {
  if (::geteuid() != 0) GTEST_SKIP() << "the race needs the superuser, to act as the attacker and as another user";
  if (!kurvex_test::HaveTool("setpriv")) GTEST_SKIP() << "setpriv is not installed";
  struct Writer {
    const char* What;
    uid_t Uid;
    const char* Victim;  // in the writer's own directory
    mode_t VictimMode;
  };
  const Writer writers[] = {
      {"the superuser", 0, "private/passwd", 0640},
      {"another user", OtherUser, "home/.bashrc", 0644},
  };
  // In /tmp itself: the attacker and the other user reach no test directory.
  std::string pattern = (fs::temp_directory_path() / "kurvex-race-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  ::chmod(root.c_str(), 0755);
  fs::create_directory(root / "shared");
  ::chmod((root / "shared").c_str(), 01777);
  fs::create_directory(root / "private");
  ::chmod((root / "private").c_str(), 0700);
  fs::create_directory(root / "home");
  ASSERT_EQ(::chown((root / "home").c_str(), OtherUser, OtherUser), 0);
  auto* switches = static_cast<std::atomic<long>*>(
      ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(switches, MAP_FAILED);
  for (const Writer& w : writers) {
    const fs::path victim = root / w.Victim;
    std::ofstream(victim) << "the victim's own lines\n";
    ASSERT_EQ(::chown(victim.c_str(), w.Uid, w.Uid), 0);
    ASSERT_EQ(::chmod(victim.c_str(), w.VictimMode), 0);
    const FileState before = StateOf(victim);
    new (switches) std::atomic<long>(0);
    const pid_t attacker = StartAttacker(root / "shared", victim, switches);
    ASSERT_GT(attacker, 0);
    const std::string as = w.Uid == 0 ? std::string()
                                      : "setpriv --reuid=" + std::to_string(w.Uid) + " --regid=" +
                                            std::to_string(w.Uid) + " --clear-groups ";
    const std::string run = "cd " + kurvex_test::ShellQuoted((root / "home").string()) + " && " + as +
                            kurvex_test::ShellQuoted(KURVEX_BINARY) +
                            " --headless --screenshot ../shared/pic.png VGA >/dev/null 2>&1";
    int changedAt = 0;
    for (int round = 1; round <= Rounds && changedAt == 0; ++round) {
      // On a loaded machine the attacker may get no time between two runs:
      // each run starts once he has switched the name again a few times.
      const long wanted = switches->load() + 20;
      for (int waitedMs = 0; switches->load() < wanted && waitedMs < 2000; ++waitedMs) ::usleep(1000);
      (void)std::system(run.c_str());
      if (!(StateOf(victim) == before)) changedAt = round;
    }
    const long switched = switches->load();
    ::kill(attacker, SIGKILL);
    ::waitpid(attacker, nullptr, 0);
    EXPECT_EQ(changedAt, 0) << w.What << ": the victim's file became " << Describe(StateOf(victim)) << " (was "
                            << Describe(before) << ") in round " << changedAt;
    if (changedAt == 0) {
      EXPECT_GT(switched, 10L * Rounds) << w.What << ": the name was hardly switched; the race was not run";
    }
    for (const auto& e : fs::directory_iterator(root / "shared")) {
      const std::string name = e.path().filename().string();
      EXPECT_NE(name.rfind(".pic.png.", 0), 0u) << w.What << ": a temporary was left: " << name;
    }
  }
  ::munmap(switches, sizeof(std::atomic<long>));
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
