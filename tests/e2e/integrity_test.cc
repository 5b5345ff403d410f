// The terminal as menu found it, whatever way the run ends: a signal while a
// menu waits, while a child command runs or while an input field is
// edited, the terminal closed under it, and every error exit.  Afterwards
// the terminal's settings (stty -g) equal those before the start, the
// cursor is visible, the alternate screen and keypad mode are left, and no
// stray file is left behind.
//
// menu runs on a pseudo-terminal inside a small shell that records
// `stty -g` before and after it and menu's exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/terminal_check.h"
#include "tests/support/pty_screen.h"

namespace {

using namespace terminal_check;

const std::string kMainMenu =
    dos("#1 (10,3)[32]\n"
        "'Integrity', 0\n"
        "'Child runs', !'sleep 30 | cat'\n"
        "'Jump nowhere', #nosuch\n"
        "'Lonely companion', #lonely\n"
        "'Zero width', #narrow\n"
        "'Input field', #input\n"
        "'Two five five', 255\n"
        "'Quit', 7\n"
        "\n"
        "#lonely (12,5)[20]\n"
        "'Lonely', #1\n"
        "+, #nobody\n"
        "'x', 0\n"
        "\n"
        "#narrow (1,1)\n"
        "''\n"
        "\n"
        "#input (14,6)[30]\n"
        "'Input', #1\n"
        "'Name ____________', 1, %NAME\n");

class IntegrityTest : public TerminalCheckTest {
 protected:
  void SetUp() override {
    TerminalCheckTest::SetUp();
    write_file("main.m", kMainMenu);
  }
  pid_t menu_in(PtyScreen& screen) { return TerminalCheckTest::menu_in(screen, "Integrity"); }
};

struct SignalCase {
  int signal;
  const char* name;
};
const SignalCase kSignals[] = {{SIGTERM, "TERM"}, {SIGHUP, "HUP"}, {SIGQUIT, "QUIT"}};

class SignalTest : public IntegrityTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalTest, WhileAMenuWaits) {
  auto screen = start({"main"});
  pid_t pid = menu_in(*screen);
  ASSERT_GT(pid, 0);
  kill(pid, GetParam().signal);
  expect_restored(*screen, 128 + GetParam().signal);
}

TEST_P(SignalTest, WhileAChildCommandRuns) {
  auto screen = start({"main"});
  pid_t pid = menu_in(*screen);
  ASSERT_GT(pid, 0);
  screen->send("C\r");
  ASSERT_TRUE(wait_for_children(pid, 2)) << screen->text();
  strays_ = children_of(pid);
  kill(pid, GetParam().signal);
  expect_restored(*screen, 128 + GetParam().signal);
}

TEST_P(SignalTest, WhileAnInputFieldIsEdited) {
  auto screen = start({"main"});
  pid_t pid = menu_in(*screen);
  ASSERT_GT(pid, 0);
  screen->send("I\r");
  ASSERT_TRUE(screen->wait_for_text("Name")) << screen->text();
  screen->send("abc");
  ASSERT_TRUE(screen->wait_for_text("Name abc")) << screen->text();
  kill(pid, GetParam().signal);
  expect_restored(*screen, 128 + GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::ValuesIn(kSignals),
                         [](const auto& info) { return std::string(info.param.name); });

// Exits through the program's own paths, chosen from the running menu.
struct ExitCase {
  const char* name;
  const char* keys;
  int status;
};
const ExitCase kMenuExits[] = {
    {"JumpToAMissingMenu", "J\r", 255}, {"MissingCompanion", "L\r", 255},
    {"MenuThatCannotOpen", "Z\r", 255}, {"ReturnCode255", "T\r", 255},
    {"ReturnCode", "Q\r", 7},           {"Escape", "\x1b", 0},
};

class MenuExitTest : public IntegrityTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(MenuExitTest, RestoresTheTerminal) {
  auto screen = start({"main"});
  ASSERT_GT(menu_in(*screen), 0);
  screen->send(GetParam().keys);
  expect_restored(*screen, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Exits, MenuExitTest, ::testing::ValuesIn(kMenuExits),
                         [](const auto& info) { return std::string(info.param.name); });

// Exits before any menu is drawn.
TEST_F(IntegrityTest, StartUpErrorsRestoreTheTerminal) {
  struct Case {
    const char* name;
    const char* file;  // null: the file is not there
    int status;
  };
  std::string too_many;
  for (int i = 1; i <= 33; ++i) too_many += "#m" + std::to_string(i) + " (1,1)\n'M', 0\n\n";
  write_menu("syntax.m", "#1 (1,1)\n'T', 0\n'Run', mi\n");
  write_menu("many.m", too_many);
  const Case cases[] = {
      {"missing file", "nosuch", 255}, {"syntax error", "syntax", 255}, {"33 menus", "many", 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = start({c.file});
    expect_restored(*screen, c.status);
    clear_records();
  }
}

// Memory that runs out while the menu files are read: exit code 3 with its
// message, wherever the reading stands when it runs out.  The limit is on
// the address space, which the sanitizer build cannot run under (its shadow
// memory alone is larger), so there the test is skipped.
struct LimitedRun {
  int status = -1;  // the exit code, or the signal that ended it
  bool signaled = false;
  std::string err;
};

[[maybe_unused]] LimitedRun run_with_address_limit(const fs::path& dir, const std::string& file,
                                                   long limit_kb) {
  int err[2];
  if (pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    struct rlimit limit = {static_cast<rlim_t>(limit_kb) * 1024,
                           static_cast<rlim_t>(limit_kb) * 1024};
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err[1], 2);
    close(err[0]);
    if (chdir(dir.c_str()) != 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    execl(MENU_BIN, MENU_BIN, file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  LimitedRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
    run.err.append(buffer, static_cast<size_t>(n));
  }
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.signaled = WIFSIGNALED(status);
  run.status = run.signaled ? WTERMSIG(status) : WEXITSTATUS(status);
  return run;
}

// The address space of menu when it starts reading: it waits for the first
// line of a FIFO named as its menu file (held open here, so the open does
// not wait).
[[maybe_unused]] long address_space_when_reading(const fs::path& dir) {
  fs::path fifo = dir / "fifo.m";
  if (mkfifo(fifo.c_str(), 0600) != 0) return 0;
  int writer = open(fifo.c_str(), O_RDWR);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(MENU_BIN, MENU_BIN, "fifo", static_cast<char*>(nullptr));
    _exit(127);
  }
  long size_kb = 0;
  for (int waited = 0; waited < 5000 && size_kb == 0; waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string wchan = read_text("/proc/" + std::to_string(pid) + "/wchan");
    // Blocked in the read of the FIFO (the kernel names the wait).
    if (wchan.find("pipe") == std::string::npos) continue;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmSize:", 0) == 0) size_kb = std::atol(line.c_str() + 7);
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(writer);
  fs::remove(fifo);
  return size_kb;
}

TEST_F(IntegrityTest, MemoryExhaustedWhileReading) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot apply under AddressSanitizer";
#else
  // 32 menus of 30 entries with long labels: some 200 KB of menu texts, all
  // taken in small pieces (no item array needs to grow).
  std::string big;
  std::string label(120, 'x');
  for (int m = 1; m <= 32; ++m) {
    big += "#m" + std::to_string(m) + " (1,1)[40*10]\n'Big', 0\n";
    for (int i = 1; i <= 29; ++i) big += "'" + label + "', 0\n";
    big += "\n";
  }
  write_menu("big.m", big);
  long base_kb = address_space_when_reading(dir_);
  ASSERT_GT(base_kb, 0);

  // Limits from what the reading starts with up to plenty: every run ends
  // in exit code 3 with its message, or with 255 (the file could not be
  // opened at all, or everything was read and the run ended at the end of
  // its key input); none dies of a signal.
  long exhausted_kb = 0;
  int started = 0;
  for (long limit = base_kb; limit <= base_kb + 2048 && started < 3; limit += 8) {
    LimitedRun run = run_with_address_limit(dir_, "big", limit);
    SCOPED_TRACE("limit " + std::to_string(limit) + " KB: " + run.err);
    ASSERT_FALSE(run.signaled) << "died of signal " << run.status;
    if (run.status == 3) {
      EXPECT_EQ(run.err, "\r\nabnormal program termination\r\n");
      if (exhausted_kb == 0) exhausted_kb = limit;
    } else {
      ASSERT_EQ(run.status, 255);
      if (run.err.find("end of key input") != std::string::npos) ++started;
    }
  }
  ASSERT_GT(exhausted_kb, 0) << "no limit ran out of memory while reading";
  EXPECT_EQ(started, 3) << "no limit was enough to read the menus";

  // The same exit on a terminal leaves it as it was.
  auto screen = start({"big"}, {}, "ulimit -v " + std::to_string(exhausted_kb) + ";");
  expect_restored(*screen, 3);
  EXPECT_EQ(read_text(dir_ / "stderr"), "\r\nabnormal program termination\r\n");
#endif
}

// Memory that runs out while a menu is on the screen.  A directory menu
// over 30,000 files keeps only the entries its items can show, so it runs
// under a limit 4 MB above what the start needs (every entry would take
// 8 MB); just below the least limit that shows the listing, the run ends
// in exit code 3 with its message, after the terminal was set up, and
// leaves it as it was.
TEST_F(IntegrityTest, MemoryExhaustedWithTheMenuOnTheScreen) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot apply under AddressSanitizer";
#else
  fs::create_directory(dir_ / "many");
  own_files_.insert("many");
  for (int i = 0; i < 30000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.txt", i);
    int fd = open((dir_ / "many" / name).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  // 959 entries (labels the listing replaces), 10 rows shown: the listing
  // keeps 959 entries, some 250 KB taken after the terminal is set up.
  std::string menu = "#1 (2,2)[40*10]\n<many/*.txt>, 0\n\"$F\", 1\n";
  for (int i = 2; i <= 959; ++i) menu += "\"x\", 1\n";
  write_menu("dir.m", menu);
  long base_kb = address_space_when_reading(dir_);
  ASSERT_GT(base_kb, 0);

  // One run under the limit: true when it showed the first entries (and
  // ended by Esc).  Otherwise memory ran out: while the menus were read
  // (the item array: "item count over.", 255), or later (3, its message).
  const std::string kAbnormal = "\r\nabnormal program termination\r\n";
  auto shows_listing = [&](long limit_kb, bool last) {
    SCOPED_TRACE("limit " + std::to_string(limit_kb) + " KB");
    auto screen = start({"dir"}, {}, "ulimit -v " + std::to_string(limit_kb) + ";");
    screen->wait_until([&] { return screen->contains("f00009.txt") || screen->contains(kDone); },
                       10000);
    const bool shown = screen->contains("f00000.txt");
    if (shown) screen->send("\x1b");
    const std::string err = finish(*screen);
    const std::string status = read_text(dir_ / "status");
    if (last && !shown) {
      expect_restored(*screen, 3);
      EXPECT_EQ(err, kAbnormal);
      // The terminal was set up (the alternate screen on) when it ran out.
      EXPECT_NE(screen->output().find("\x1b[?1049h"), std::string::npos);
    } else if (shown) {
      // Shown, and ended by Esc; or memory ran out after the listing was
      // drawn (what Esc takes), which ends as any shortage does.
      if (status != "3\n" || err != kAbnormal) {
        EXPECT_EQ(status, "0\n") << err;
      }
    } else if (status != "3\n" || err != kAbnormal) {
      EXPECT_EQ(status, "255\n") << err;
      EXPECT_NE(err.find(") item count over."), std::string::npos) << err;
    }
    clear_records();
    return shown;
  };
  long low = base_kb;
  long high = base_kb + 4096;
  ASSERT_TRUE(shows_listing(high, false)) << "4 MB above the start are not enough";
  ASSERT_FALSE(shows_listing(low, false));
  while (high - low > 4) {
    long middle = (low + high) / 2;
    (shows_listing(middle, false) ? high : low) = middle;
    if (HasFailure()) return;
  }
  // What a run takes moves by a page or so from one run to the next (where
  // the mappings fall), so a limit that failed once may show the listing
  // the next time: the boundary is then taken again a little lower.
  for (long limit = low; shows_listing(limit, true); limit -= 4) {
    ASSERT_GT(limit, low - 64) << "the listing shows far below where it did not";
  }
#endif
}

// The terminal goes away under a running menu (its window is closed): the
// run ends at once, and leaves no file behind.
class HangUpTest : public IntegrityTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HangUpTest, ClosingTheTerminalEndsTheRun) {
  const bool child_runs = GetParam();
  int master = -1;
  struct winsize size = {25, 80, 0, 0};
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(dir_.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("TMP", (dir_ / "tmp").c_str(), 1);
    execl(MENU_BIN, MENU_BIN, "main", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (seen.find("Integrity") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buffer[4096];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<size_t>(n));
    }
  }
  ASSERT_NE(seen.find("Integrity"), std::string::npos);
  if (child_runs) {
    ASSERT_EQ(write(master, "C\r", 2), 2);
    ASSERT_TRUE(wait_for_children(pid, 2));
    strays_ = children_of(pid);
  }
  close(master);

  int status = 0;
  pid_t done = 0;
  for (int waited = 0; waited < 5000 && done == 0; waited += 10) {
    done = waitpid(pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "menu kept running after its terminal was closed";
  }
  EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) ||
              (WIFEXITED(status) && WEXITSTATUS(status) == 255))
      << "status " << status;
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "file left in TMP";
}

INSTANTIATE_TEST_SUITE_P(HangUp, HangUpTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WhileAChildRuns" : "WhileAMenuWaits");
});

}  // namespace
