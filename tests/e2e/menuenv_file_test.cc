// The MENUENV file at the end of the run: what is at its path is told by
// what menu opened there without following a link.  A FIFO is written
// through, anything else (a link wherever it leads, a regular file) is
// replaced by a new file, and a link swapped in at the path while the file
// is written is never followed.  docs/bad-input.md lists the cases.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/terminal_check.h"
#include "tests/support/pty_screen.h"

extern char** environ;

namespace {

using namespace terminal_check;

constexpr char kEnvMenu[] = "#1 (5,3)[20]\n'Env', 0, %CHOICE\n'abc', 1\n";
constexpr char kScript[] = "export CHOICE='abc'\n";

class MenuenvFileTest : public TerminalCheckTest {
 protected:
  void SetUp() override {
    TerminalCheckTest::SetUp();
    write_menu("env.m", kEnvMenu);
  }

  // One run that chooses abc, with MENUENV at dir/env.sh.
  void run_once() {
    auto screen = start({"env"}, {"MENUENV=" + (dir_ / "env.sh").string()});
    menu_in(*screen, "abc");
    screen->send("\r");
    EXPECT_EQ(finish(*screen), "");
    expect_restored(*screen, 1);
  }
};

struct TargetCase {
  const char* name;
  // Makes what is at env.sh (and the other files it names); returns what
  // the check needs to know of it (a descriptor it keeps, an inode).
  std::function<int(const fs::path&, std::set<std::string>& files)> make;
  // Checks the directory afterwards, and closes a descriptor it was given.
  std::function<void(const fs::path&, int)> check;
};

// The pipe behind a descriptor holds exactly `bytes`.
void expect_in_pipe(int fd, const std::string& bytes) {
  char buffer[256];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), bytes);
}

class MenuenvTarget : public MenuenvFileTest, public ::testing::WithParamInterface<TargetCase> {};

const TargetCase kTargets[] = {
    // Written through before: the link stayed and the script was lost.
    {"LinkToADevice",
     [](const fs::path& dir, std::set<std::string>&) {
       fs::create_symlink("/dev/null", dir / "env.sh");
       return -1;
     },
     [](const fs::path& dir, int) {
       struct stat info {};
       ASSERT_EQ(::lstat((dir / "env.sh").c_str(), &info), 0);
       EXPECT_EQ(info.st_mode, S_IFREG | 0600);
       EXPECT_EQ(read_text(dir / "env.sh"), kScript);
     }},
    // The FIFO is held open for reading and writing here, so that a write
    // through the link would land in it.
    {"LinkToAFifo",
     [](const fs::path& dir, std::set<std::string>& files) {
       EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
       files.insert("fifo");
       fs::create_symlink(dir / "fifo", dir / "env.sh");
       return ::open((dir / "fifo").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
     },
     [](const fs::path& dir, int fd) {
       struct stat info {};
       ASSERT_EQ(::lstat((dir / "env.sh").c_str(), &info), 0);
       ASSERT_EQ(info.st_mode, S_IFREG | 0600);  // (reading a FIFO would wait)
       EXPECT_EQ(read_text(dir / "env.sh"), kScript);
       expect_in_pipe(fd, "");
       ::close(fd);
     }},
    // A FIFO of the calling shell: written through, and stays a FIFO.
    {"Fifo",
     [](const fs::path& dir, std::set<std::string>&) {
       EXPECT_EQ(::mkfifo((dir / "env.sh").c_str(), 0600), 0);
       return ::open((dir / "env.sh").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
     },
     [](const fs::path& dir, int fd) {
       struct stat info {};
       ASSERT_EQ(::lstat((dir / "env.sh").c_str(), &info), 0);
       EXPECT_TRUE(S_ISFIFO(info.st_mode));
       expect_in_pipe(fd, kScript);
       ::close(fd);
     }},
    // A regular file is replaced, never truncated in place: a new inode,
    // and a hard-linked twin keeps the old bytes.
    {"RegularFileWithATwin",
     [](const fs::path& dir, std::set<std::string>& files) {
       std::FILE* old = std::fopen((dir / "env.sh").c_str(), "w");
       std::fputs("old\n", old);
       std::fclose(old);
       EXPECT_EQ(::link((dir / "env.sh").c_str(), (dir / "twin").c_str()), 0);
       files.insert("twin");
       struct stat info {};
       ::stat((dir / "env.sh").c_str(), &info);
       return static_cast<int>(info.st_ino);
     },
     [](const fs::path& dir, int old_inode) {
       struct stat info {};
       ASSERT_EQ(::lstat((dir / "env.sh").c_str(), &info), 0);
       EXPECT_NE(static_cast<int>(info.st_ino), old_inode);
       EXPECT_EQ(read_text(dir / "env.sh"), kScript);
       EXPECT_EQ(read_text(dir / "twin"), "old\n");
     }},
};

TEST_P(MenuenvTarget, IsToldByWhatWasOpened) {
  own_files_.insert("env.sh");
  const int kept = GetParam().make(dir_, own_files_);
  run_once();
  GetParam().check(dir_, kept);
}

INSTANTIATE_TEST_SUITE_P(Targets, MenuenvTarget, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// menu run with its keys from a pipe and no terminal (TERM unset), MENUENV
// at `menuenv`: the exit status.
int run_piped(const fs::path& dir, const std::string& menuenv) {
  const std::string cwd = dir.string();
  const std::string env_var = "MENUENV=" + menuenv;
  std::vector<char*> envp = {const_cast<char*>(env_var.c_str()),
                             const_cast<char*>("LC_ALL=C.UTF-8"), nullptr};
  std::vector<char*> argv = {const_cast<char*>(MENU_BIN), const_cast<char*>("env"), nullptr};
  int keys[2];
  if (::pipe2(keys, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, keys[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, MENU_BIN, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(keys[0]);
  if (spawned == 0 && ::write(keys[1], "\r", 1) != 1) ::kill(pid, SIGKILL);
  ::close(keys[1]);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A renaming loop exchanges the name env.sh with a spare one while the
// runs write it: one is a link to a device (which would be written
// through), the other a link to the victim.  Before, a few hundred runs
// were enough to empty and overwrite the victim.
TEST_F(MenuenvFileTest, ALinkSwappedInWhileItIsWrittenIsNeverFollowed) {
  write_file("victim", "precious\n");
  const fs::path path = dir_ / "env.sh";
  const fs::path spare = dir_ / "spare";
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop.load(std::memory_order_relaxed)) {
      ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE);
    }
  });
  constexpr int kRuns = 400;
  int run = 0;
  for (; run < kRuns && read_text(dir_ / "victim") == "precious\n"; ++run) {
    fs::remove(path);
    fs::remove(spare);
    fs::create_symlink("/dev/null", path);
    fs::create_symlink(dir_ / "victim", spare);
    ASSERT_EQ(run_piped(dir_, path.string()), 1);
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(run, kRuns);
  EXPECT_EQ(read_text(dir_ / "victim"), "precious\n");
}

}  // namespace
