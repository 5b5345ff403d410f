// The pseudo-terminal helper itself, and the menu program's terminal
// handling as a user's terminal sees it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pty_screen.h"
#include "tests/support/temp_dir.h"

namespace {

PtyOptions shell(const std::string& script) { return {.argv = {"/bin/sh", "-c", script}}; }

TEST(PtyScreenTest, RendersTextAttributesAndCursor) {
  // Reverse video at 3,2; cursor hidden; the cursor left at column 7, row 4.
  PtyScreen screen(
      shell("printf 'hello\\r\\n\\033[2;3H\\033[7mX\\033[m\\033[?25l\\033[4;7H'; sleep 5"));
  ASSERT_TRUE(screen.started());
  ASSERT_TRUE(screen.wait_until([&] { return !screen.cursor_visible(); }));
  EXPECT_EQ(screen.row(1), "hello");
  EXPECT_EQ(screen.row(2), "  X");
  EXPECT_TRUE(screen.reverse(3, 2));
  EXPECT_FALSE(screen.reverse(4, 2));
  EXPECT_EQ(screen.cursor_col(), 7);
  EXPECT_EQ(screen.cursor_row(), 4);
}

TEST(PtyScreenTest, SaveAndRestoreCursorWithCsiSAndU) {
  // CSI s / CSI u, split over two writes in the middle of the sequence.
  PtyScreen screen(shell("printf '\\033[5;10H\\033['; sleep 0.2; printf 's\\033[1;1Habc\\033[uZ'"));
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.cell_text(10, 5), "Z");
  EXPECT_EQ(screen.row(1), "abc");
}

TEST(PtyScreenTest, UnicodeRowsAndWideCells) {
  PtyScreen screen(shell("printf '\\343\\201\\202x'"));  // U+3042, then x
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.row(1), "\xe3\x81\x82x");
  EXPECT_EQ(screen.cell_text(3, 1), "x");
}

TEST(PtyScreenTest, KeysReachTheProgramAndExitStatusIsKept) {
  PtyScreen screen(shell("stty raw -echo; printf 'ready'; head -c 3 | od -An -tx1; exit 7"));
  ASSERT_TRUE(screen.wait_for_text("ready"));
  screen.send("\x1b[A");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_TRUE(screen.contains("1b 5b 41")) << screen.text();
  EXPECT_EQ(screen.exit_code(), 7);
}

TEST(PtyScreenTest, AlternateScreenAndSignals) {
  PtyScreen screen(shell("printf 'main'; printf '\\033[?1049h'; printf 'alt'; sleep 10"));
  ASSERT_TRUE(screen.wait_for_text("alt"));
  EXPECT_TRUE(screen.alt_screen());
  EXPECT_FALSE(screen.contains("main"));
  ASSERT_TRUE(screen.signal(SIGTERM));
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.term_signal(), SIGTERM);
  EXPECT_EQ(screen.exit_code(), 128 + SIGTERM);
}

}  // namespace

namespace {

// menu on the emulator: its terminal handling as a user's terminal sees it.
class MenuTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.made());
    std::ofstream(dir_ + "/m.m", std::ios::binary)
        << "#1 (5,3)\r\n'Main', 0\r\n'First', 2\r\n'Second', 3\r\n'Third', 4\r\n";
  }

  // The menu m.m run by a shell that reports the exit status and the
  // terminal's mode afterwards.
  PtyOptions menu_in_shell(const std::string& term, const std::string& before = "") {
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = {"LC_ALL=C.UTF-8",
                                    std::string("PATH=") + (path ? path : "/usr/bin:/bin")};
    if (!term.empty()) env.push_back("TERM=" + term);
    std::string script = before + std::string(MENU_BIN) +
                         " m.m </dev/tty & echo $! >pid; wait $!; echo status=$?; "
                         "stty -a | tr ' ' '\\n' | grep -x -e '-*icanon' -e '-*echo' "
                         "| tr '\\n' ' '; echo; sleep 5";
    return {.argv = {"/bin/sh", "-c", script}, .env = env, .cwd = dir_};
  }
  // The pid of menu, once the shell has written it (menu may draw first).
  pid_t menu_pid() {
    pid_t pid = -1;
    for (int waited = 0; pid <= 0 && waited < 5000; waited += 10) {
      std::ifstream in(dir_ + "/pid");
      if (!(in >> pid)) {
        pid = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return pid;
  }
  // CPU time the process used so far, in clock ticks.
  static long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    long ticks = 0;
    for (int i = 1; i <= 15 && in >> field; ++i) {
      if (i >= 14) ticks += std::stol(field);  // utime, stime (no blank in comm here)
    }
    return ticks;
  }
  TempDir temp_{"terminal_e2e"};
  const std::string dir_ = temp_.path();
};

TEST_F(MenuTerminalTest, XtermKeypadCursorAndModeAreRestored) {
  PtyScreen screen(menu_in_shell("xterm-256color"));
  ASSERT_TRUE(screen.wait_for_text("Second")) << screen.text();
  EXPECT_TRUE(screen.alt_screen());
  EXPECT_FALSE(screen.cursor_visible());
  EXPECT_NE(screen.output().find("\x1b[?1h\x1b="), std::string::npos) << "keypad transmit";
  screen.send("\x1bOB");  // Down, as xterm sends it in keypad mode
  ASSERT_TRUE(screen.wait_until([&] { return screen.reverse(6, 5); })) << screen.text();
  screen.send("\x1bOB\r");
  ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
  screen.settle();
  EXPECT_TRUE(screen.contains("status=4")) << screen.text();
  EXPECT_TRUE(screen.contains("icanon echo")) << screen.text();
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_FALSE(screen.alt_screen());
  EXPECT_NE(screen.output().find("\x1b[?1l\x1b>"), std::string::npos) << "keypad local again";
}

TEST_F(MenuTerminalTest, SignalsRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(sig);
    PtyScreen screen(menu_in_shell("xterm-256color"));
    ASSERT_TRUE(screen.wait_for_text("Second")) << screen.text();
    ASSERT_FALSE(screen.cursor_visible());
    pid_t pid = menu_pid();
    ASSERT_GT(pid, 1) << screen.text();
    ::kill(pid, sig);
    ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
    screen.settle();
    EXPECT_TRUE(screen.contains("status=" + std::to_string(128 + sig))) << screen.text();
    EXPECT_TRUE(screen.contains("icanon echo")) << screen.text();
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_FALSE(screen.alt_screen());
  }
}

TEST_F(MenuTerminalTest, BuiltInStringsWithoutTerm) {
  // Built-in strings: CSI s / u, ESC [ r ; c H; no cursor hiding.
  PtyScreen screen(menu_in_shell(""));
  ASSERT_TRUE(screen.wait_for_text("Second")) << screen.text();
  EXPECT_EQ(screen.row(3).find("Main"), 6u) << screen.text();
  EXPECT_TRUE(screen.cursor_visible());
  screen.send("\x0a");  // the built-in down
  ASSERT_TRUE(screen.wait_until([&] { return screen.reverse(6, 5); })) << screen.text();
  screen.send("\x1b");
  ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
  EXPECT_TRUE(screen.contains("status=0"));
}

// (TERM=dumb, which cannot move the cursor, is refused: terminal_use_test.)
TEST_F(MenuTerminalTest, OddTerminalNames) {
  for (const std::string term : {"no-such-terminal", "XTERM"}) {
    SCOPED_TRACE(term);
    PtyScreen screen(menu_in_shell(term));
    ASSERT_TRUE(screen.wait_for_text("First")) << screen.text();
    EXPECT_FALSE(screen.contains("termcap sc,rc not defined")) << screen.text();
    EXPECT_EQ(screen.output().find("\x1b[?1h\x1b=") != std::string::npos, term == "XTERM")
        << "a name in capitals is looked up in lower case";
    screen.send("\x1b");
    ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
    screen.settle();
    EXPECT_TRUE(screen.contains("status=0")) << screen.text();
    EXPECT_TRUE(screen.contains("icanon echo")) << screen.text();
  }
}

TEST_F(MenuTerminalTest, EndOfPipedKeys) {
  const char* path = std::getenv("PATH");
  PtyScreen screen({.argv = {"/bin/sh", "-c",
                             "printf '\\012' | " + std::string(MENU_BIN) + " m.m; echo status=$?"},
                    .env = {"LC_ALL=C.UTF-8", "TERM=xterm-256color",
                            std::string("PATH=") + (path ? path : "/usr/bin:/bin")},
                    .cwd = dir_});
  ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
  EXPECT_TRUE(screen.contains("status=255")) << screen.text();
  EXPECT_TRUE(screen.contains("end of key input")) << screen.text();
  EXPECT_TRUE(screen.cursor_visible());
}

TEST_F(MenuTerminalTest, TimedWaitUsesNoCpu) {
  std::ofstream(dir_ + "/m.m", std::ios::binary) << "#1 (5,3)\r\n'Main', 0\r\n'First', 2, \"3\r\n";
  PtyScreen screen(menu_in_shell("xterm-256color"));
  ASSERT_TRUE(screen.wait_for_text("First")) << screen.text();
  pid_t pid = menu_pid();
  ASSERT_GT(pid, 1);
  long before = cpu_ticks(pid);
  screen.settle(1500, 1500);
  long used = cpu_ticks(pid) - before;
  EXPECT_LE(used, 2) << "clock ticks of CPU in 1.5 s of waiting";
  ASSERT_TRUE(screen.wait_for_text("status=", 6000)) << screen.text();
  EXPECT_TRUE(screen.contains("status=2")) << "the time-out chose the item";
}

}  // namespace

namespace {

TEST_F(MenuTerminalTest, ChildrenRunInTheNormalModeAndRawModeComesBack) {
  std::ofstream(dir_ + "/m.m", std::ios::binary)
      << "#1 (5,3)\r\n'Main', 0\r\n'Run', #2, !'stty -a >mode.txt'\r\n\r\n"
      << "#2 (20,10)\r\n'Two', 0\r\n'Alpha', 7\r\n'Beta', 8\r\n";
  PtyScreen screen(menu_in_shell("xterm-256color"));
  ASSERT_TRUE(screen.wait_for_text("Run")) << screen.text();
  screen.send("\r");
  ASSERT_TRUE(screen.wait_for_text("Beta")) << screen.text();
  std::ifstream in(dir_ + "/mode.txt");
  std::string mode((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(mode.find("icanon"), std::string::npos) << mode;
  for (const char* flag : {"-icanon", "-echo ", "-isig", "-icrnl", "-ixon"}) {
    EXPECT_EQ(mode.find(flag), std::string::npos) << flag << "\n" << mode;
  }
  EXPECT_NE(screen.output().find("\x1b[?1l\x1b>"), std::string::npos)
      << "keypad local for the child";
  screen.send("\x1bOB\r");  // no line end needed: raw mode is back
  ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
  EXPECT_TRUE(screen.contains("status=8")) << screen.text();
}

}  // namespace

namespace {

struct SentKey {
  const char* name;   // the item's label, which its command logs
  const char* word;   // the key word the item is bound to
  std::string bytes;  // what the terminal sends for the key
};

// xterm with its keypad in transmit mode (the entry's ks), and GNU screen,
// which sends the same for these keys.
const std::vector<SentKey> kXtermSends = {
    {"Up", "up", "\x1bOA"},      {"Down", "down", "\x1bOB"}, {"PgUp", "prev", "\x1b[5~"},
    {"PgDn", "next", "\x1b[6~"}, {"Bs", "bs", "\x7f"},       {"Del", "delete", "\x1b[3~"},
    {"F1", "f1", "\x1bOP"},      {"F2", "f2", "\x1bOQ"},     {"F3", "f3", "\x1bOR"},
    {"F4", "f4", "\x1bOS"},      {"F5", "f5", "\x1b[15~"},   {"F6", "f6", "\x1b[17~"},
    {"F7", "f7", "\x1b[18~"},    {"F8", "f8", "\x1b[19~"},   {"F9", "f9", "\x1b[20~"},
    {"F10", "f10", "\x1b[21~"},
};

// The Linux console, which has no keypad transmit mode.
const std::vector<SentKey> kLinuxSends = {
    {"Up", "up", "\x1b[A"},      {"Down", "down", "\x1b[B"}, {"PgUp", "prev", "\x1b[5~"},
    {"PgDn", "next", "\x1b[6~"}, {"Bs", "bs", "\x7f"},       {"Del", "delete", "\x1b[3~"},
    {"F1", "f1", "\x1b[[A"},     {"F2", "f2", "\x1b[[B"},    {"F3", "f3", "\x1b[[C"},
    {"F4", "f4", "\x1b[[D"},     {"F5", "f5", "\x1b[[E"},    {"F6", "f6", "\x1b[17~"},
    {"F7", "f7", "\x1b[18~"},    {"F8", "f8", "\x1b[19~"},   {"F9", "f9", "\x1b[20~"},
    {"F10", "f10", "\x1b[21~"},
};

// Each key, pressed in a hot-key menu whose items are bound to the key
// words, runs its item's command, which logs the item's label.
TEST_F(MenuTerminalTest, KeysAsRealTerminalsSendThem) {
  const struct {
    const char* term;
    const std::vector<SentKey>* keys;
    const char* keypad_on;  // the entry's ks, or null
  } cases[] = {
      {"xterm-256color", &kXtermSends, "\x1b[?1h\x1b="},
      {"xterm", &kXtermSends, "\x1b[?1h\x1b="},
      {"screen", &kXtermSends, "\x1b[?1h\x1b="},
      {"linux", &kLinuxSends, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    std::string file = "#1 (5,3)\r\n'Keys', 0\r\n";
    for (const SentKey& k : *c.keys) {
      file +=
          std::string("'") + k.name + "', #1, " + k.word + ", !'echo " + k.name + " >>k.log'\r\n";
    }
    std::ofstream(dir_ + "/m.m", std::ios::binary) << file;
    std::filesystem::remove(dir_ + "/k.log");
    PtyScreen screen(menu_in_shell(c.term));
    ASSERT_TRUE(screen.wait_for_text("F10")) << screen.text();
    if (c.keypad_on != nullptr) {
      EXPECT_NE(screen.output().find(c.keypad_on), std::string::npos) << "keypad transmit";
    }
    std::string expected;
    for (const SentKey& k : *c.keys) {
      size_t mark = screen.output().size();
      screen.send(k.bytes);
      expected += std::string(k.name) + "\n";
      // The next key goes once the command has logged and the cursor, shown
      // for it, is hidden again: the terminal is back in raw mode, where
      // 7F is a key and not the erase character.
      ASSERT_TRUE(screen.wait_until([&] {
        std::ifstream in(dir_ + "/k.log");
        std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t shown = screen.output().find("\x1b[?25h", mark);
        return log.size() >= expected.size() && shown != std::string::npos &&
               screen.output().find("\x1b[?25l", shown) != std::string::npos;
      })) << k.name
          << " was not taken for its key";
    }
    std::ifstream in(dir_ + "/k.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log, expected);
    screen.send("\x1b");
    ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
    EXPECT_TRUE(screen.contains("status=0")) << screen.text();
  }
}

}  // namespace

namespace {

// The console's own descriptors stay out of handles 3 to 9, which a
// command's duplications (n>&m) move while it runs: a resize or a signal
// handled then must still reach the console.
TEST_F(MenuTerminalTest, ConsoleDescriptorsAreAboveTheCommandHandles) {
  std::ofstream(dir_ + "/m.m", std::ios::binary)
      << "#ANSI NEC\r\n#1 (5,3)\r\n'Main', 0\r\n'First', 2\r\n";  // NEC: the console device
  // Whatever the test runner left open there is closed first.
  PtyScreen screen(menu_in_shell("xterm-256color", "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; "));
  ASSERT_TRUE(screen.wait_for_text("First")) << screen.text();
  pid_t pid = menu_pid();
  ASSERT_GT(pid, 1);
  std::vector<int> low;
  bool device = false;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    int fd = std::stoi(entry.path().filename().string());
    if (fd >= 3 && fd <= 9) low.push_back(fd);
    if (std::filesystem::read_symlink(entry.path()) == "/dev/tty") device = true;
  }
  EXPECT_TRUE(device) << "the console device is open";
  EXPECT_EQ(low, std::vector<int>{});
  screen.send("\x1b");
  ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
}

}  // namespace
