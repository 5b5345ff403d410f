// term_setup against the terminfo entries of the system, and against small
// entries compiled for the test; the keys as those terminals send them.
#include "menu/terminal/termcap_setup.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termcap.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/error_stream.h"
#include "tests/support/fake_console.h"
#include "tests/support/temp_dir.h"

// The library keeps every entry that tgetent loaded and drops the older
// ones without freeing them; a program loads one, these tests load dozens.
extern "C" const char* __lsan_default_suppressions() { return "leak:libtinfo.so\n"; }

namespace {

using Channel = platform::ConsoleChannel;

std::string captured_errors;
void capture_errors(const char* bytes, size_t length) { captured_errors.append(bytes, length); }

class TermSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_screen();
    captured_errors.clear();
    platform::set_error_sink(capture_errors);
  }
  void TearDown() override {
    platform::set_error_sink(nullptr);
    screen_.reset();
    unsetenv("TERMINFO");
    unsetenv("TERMCAP");
  }
  bool setup(const char* term) { return term_setup(screen(), term, table_); }
  std::vector<int> decode(const std::string& burst) {
    FakeConsole console;
    console.burst(burst);
    KeyReader keys(table_, console.terminal());
    std::vector<int> codes;
    while (console.bytes_left() > 0 || keys.pending_count() > 0) codes.push_back(keys.read());
    return codes;
  }
  // A screen of its own for each test, and each case of a table.
  Screen& screen() { return *screen_; }
  void fresh_screen() { screen_ = std::make_unique<Screen>(console_.terminal()); }

  FakeConsole console_;  // made before the screen, which may write as it goes
  std::unique_ptr<Screen> screen_;
  KeyTable table_;
};

struct KeyPress {
  const char* key;
  std::string bytes;  // as the terminal sends them (keypad transmit mode when it has one)
  int code;
};

// xterm, and GNU screen which sends the same, with the cursor keys in
// application mode (the entry's ks).
const std::vector<KeyPress> kXtermKeys = {
    {"Up", "\x1bOA", kKeyUp},       {"Down", "\x1bOB", kKeyDown},
    {"PgUp", "\x1b[5~", kKeyPrev},  {"PgDn", "\x1b[6~", kKeyNext},
    {"F1", "\x1bOP", kKeyF1},       {"F2", "\x1bOQ", kKeyF1 - 1},
    {"F3", "\x1bOR", kKeyF1 - 2},   {"F4", "\x1bOS", kKeyF1 - 3},
    {"F5", "\x1b[15~", kKeyF1 - 4}, {"F6", "\x1b[17~", kKeyF1 - 5},
    {"F7", "\x1b[18~", kKeyF1 - 6}, {"F8", "\x1b[19~", kKeyF1 - 7},
    {"F9", "\x1b[20~", kKeyF1 - 8}, {"F10", "\x1b[21~", kKeyF10},
    {"Backspace", "\x7f", kKeyBs},  {"Delete", "\x1b[3~", kKeyDelete},
    {"Escape", "\x1b", kKeyEsc},    {"Enter", "\x0d", kKeyCr},
    {"Right", "\x1bOC", kKeyRight}, {"Left", "\x1bOD", kKeyLeft},
};

// The Linux console, which has no keypad transmit string.
const std::vector<KeyPress> kLinuxKeys = {
    {"Up", "\x1b[A", kKeyUp},       {"Down", "\x1b[B", kKeyDown},
    {"PgUp", "\x1b[5~", kKeyPrev},  {"PgDn", "\x1b[6~", kKeyNext},
    {"F1", "\x1b[[A", kKeyF1},      {"F2", "\x1b[[B", kKeyF1 - 1},
    {"F3", "\x1b[[C", kKeyF1 - 2},  {"F4", "\x1b[[D", kKeyF1 - 3},
    {"F5", "\x1b[[E", kKeyF1 - 4},  {"F6", "\x1b[17~", kKeyF1 - 5},
    {"F7", "\x1b[18~", kKeyF1 - 6}, {"F8", "\x1b[19~", kKeyF1 - 7},
    {"F9", "\x1b[20~", kKeyF1 - 8}, {"F10", "\x1b[21~", kKeyF10},
    {"Backspace", "\x7f", kKeyBs},  {"Delete", "\x1b[3~", kKeyDelete},
};

// A DOS console under ansi.sys: extended keys are 00 and the scan code.
const std::vector<KeyPress> kAnsiSysKeys = {
    {"Up", std::string("\x00\x48", 2), kKeyUp},
    {"Down", std::string("\x00\x50", 2), kKeyDown},
    {"PgUp", std::string("\x00\x49", 2), kKeyPrev},
    {"PgDn", std::string("\x00\x51", 2), kKeyNext},
    {"F1", std::string("\x00\x3b", 2), kKeyF1},
    {"F10", std::string("\x00\x44", 2), kKeyF10},
    {"Delete", std::string("\x00\x53", 2), kKeyDelete},
    {"Backspace", "\x08", kKeyBs},
};

struct TerminalCase {
  const char* term;
  const std::vector<KeyPress>* keys;
  const char* keypad_on;  // sent by begin, or null
};

TEST_F(TermSetupTest, KeysOfRealTerminals) {
  const TerminalCase cases[] = {
      {"xterm-256color", &kXtermKeys, "\x1b[?1h\x1b="},
      {"xterm", &kXtermKeys, "\x1b[?1h\x1b="},
      {"screen", &kXtermKeys, "\x1b[?1h\x1b="},
      {"linux", &kLinuxKeys, nullptr},
      {"ansi.sys", &kAnsiSysKeys, nullptr},
      {"nansi.sys", &kAnsiSysKeys, nullptr},
  };
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(c.term);
    table_ = KeyTable();
    fresh_screen();
    ASSERT_TRUE(setup(c.term));
    for (const KeyPress& press : *c.keys) {
      EXPECT_EQ(decode(press.bytes), std::vector<int>{press.code}) << press.key;
    }
    // Two keys in one burst still come apart.
    EXPECT_EQ(decode((*c.keys)[0].bytes + (*c.keys)[1].bytes),
              (std::vector<int>{(*c.keys)[0].code, (*c.keys)[1].code}));
    console_.clear_output();
    screen().begin();
    screen().end();
    EXPECT_EQ(console_.output().find("\x1b[?1h\x1b=") != std::string::npos, c.keypad_on != nullptr)
        << "keypad transmit mode while the menu screen is up";
  }
  EXPECT_EQ(captured_errors, "");
}

// Home, End, Insert, F11 and F12 from kh, @7, kI, F1 and F2 of the entry.
TEST_F(TermSetupTest, KeysWithoutASlotComeFromTheEntry) {
  struct Case {
    const char* term;
    std::vector<std::pair<std::string, int>> keys;  // bytes, code
  };
  const Case cases[] = {
      {"xterm-256color",
       {{"\x1bOH", kKeyHome},
        {"\x1bOF", kKeyEnd},
        {"\x1b[2~", kKeyInsert},
        {"\x1b[23~", kKeyF11},
        {"\x1b[24~", kKeyF12},
        {"\x1b[4~", kKeyUnknown}}},  // the Linux console's End: not xterm's
      {"screen", {{"\x1b[1~", kKeyHome}, {"\x1b[4~", kKeyEnd}, {"\x1b[2~", kKeyInsert}}},
      {"linux", {{"\x1b[1~", kKeyHome}, {"\x1b[4~", kKeyEnd}, {"\x1bOP", kKeyUnknown}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    table_ = KeyTable();
    ASSERT_TRUE(setup(c.term));
    for (const auto& [bytes, code] : c.keys) {
      EXPECT_EQ(decode(bytes), std::vector<int>{code}) << bytes.substr(1);
    }
  }
}

TEST_F(TermSetupTest, XtermDisplayStrings) {
  ASSERT_TRUE(setup("xterm-256color"));
  screen().move(5, 10);
  screen().clear();
  screen().cursor(false);
  screen().cursor(true);
  screen().save_cursor();
  screen().restore_cursor();
  EXPECT_EQ(console_.output(),
            "\x1b[10;5H\x1b[H\x1b[2J\x1b[?25l\x1b[?12l\x1b[?25h\x1b"
            "7\x1b"
            "8");
  screen().begin();
  screen().end();
  EXPECT_NE(console_.output().find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(console_.output().find("\x1b[?1l\x1b>\x1b[?1049l"), std::string::npos);
}

TEST_F(TermSetupTest, EntriesWithoutScAndRc) {
  for (const char* term : {"pcansi", "dumb"}) {
    SCOPED_TRACE(term);
    captured_errors.clear();
    fresh_screen();
    table_ = KeyTable();
    EXPECT_FALSE(setup(term));
    EXPECT_EQ(captured_errors, std::string("termcap sc,rc not defined.(term=") + term + ")\a\n");
    EXPECT_EQ(table_.longest(), 0) << "keys stay built-in";
    EXPECT_EQ(table_.first_byte_count(), 0);
  }
  // dumb has no cursor addressing and no clear: nothing is sent.
  console_.clear_output();
  screen().move(3, 3);
  screen().clear();
  screen().attr_off();
  EXPECT_EQ(console_.output(), "");
}

TEST_F(TermSetupTest, PcansiKeepsItsDisplayStringsAfterTheFailure) {
  EXPECT_FALSE(setup("pcansi"));
  screen().clear();
  screen().move(2, 3);
  EXPECT_EQ(console_.output(), "\x1b[H\x1b[J\x1b[3;2H");
}

TEST_F(TermSetupTest, Cons25) {
  ASSERT_TRUE(setup("cons25"));
  EXPECT_EQ(decode("\x1b[A"), std::vector<int>{kKeyUp});
  EXPECT_EQ(decode("\x7f"), std::vector<int>{kKeyDelete});
  EXPECT_EQ(decode("\x08"), std::vector<int>{kKeyBs}) << "kb and kl: backspace wins";
  EXPECT_EQ(decode("\x1b[M"), std::vector<int>{kKeyF1});
}

TEST_F(TermSetupTest, UnknownTerminalChangesNothing) {
  const TermStrings before = screen().strings();
  EXPECT_FALSE(setup("no-such-terminal"));
  EXPECT_FALSE(setup(std::string(5000, 'x').c_str()));
  EXPECT_FALSE(setup(""));
  EXPECT_EQ(captured_errors, "");
  EXPECT_EQ(screen().strings().cm, before.cm);
  EXPECT_EQ(screen().strings().me, before.me);
  EXPECT_EQ(table_.longest(), 0);
  screen().move(1, 23);
  EXPECT_EQ(console_.output(), "\x1b[23;1H");
}

TEST_F(TermSetupTest, GarbageTermcapVariableIsHarmless) {
  setenv("TERMCAP", std::string(100000, '\\').c_str(), 1);
  EXPECT_TRUE(setup("xterm"));
  setenv("TERMCAP", "xx|garbage:cm=%:sc=:rc=:ku=\\E", 1);
  EXPECT_FALSE(setup("xx"));
  EXPECT_TRUE(setup("xterm"));
}

// --- entries made for the test ---------------------------------------------

class CompiledEntryTest : public TermSetupTest {
 protected:
  void SetUp() override {
    TermSetupTest::SetUp();
    ASSERT_TRUE(temp_.made());
  }
  // Compiles a terminfo source with tic into the test's own database.
  void compile(const std::string& source) {
    std::ofstream(dir_ / "entries.ti") << source;
    std::string command =
        "tic -x -o '" + dir_.string() + "' '" + (dir_ / "entries.ti").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    setenv("TERMINFO", dir_.c_str(), 1);
  }
  TempDir temp_{"terminfo"};
  const std::filesystem::path dir_ = temp_.path();
};

TEST_F(CompiledEntryTest, EdgeEntries) {
  compile(
      "menu-a|backspace and left alike,\n"
      "\tclear=50\\E[H\\E[J, cup=\\E[%i%p1%d;%p2%dH, sc=\\E7, rc=\\E8,\n"
      "\tkbs=^H, kcub1=^H, kcud1=^J, kcuu1=\\EOA,\n"
      "menu-b|no rc,\n"
      "\tclear=$<50>\\E[2J, cup=\\E[%i%p1%d;%p2%dH, sc=\\E7, kcuu1=\\EOA,\n");

  ASSERT_TRUE(setup("menu-a"));
  EXPECT_EQ(decode("\x08"), std::vector<int>{kKeyBs});
  EXPECT_EQ(decode("\x0a"), std::vector<int>{kKeyDown});
  // 0A is a first byte now: bytes typed with it are gathered and matched.
  EXPECT_EQ(decode("\x0a\x1bOA"), (std::vector<int>{kKeyDown, kKeyUp}));
  EXPECT_EQ(screen().strings().vi, nullptr);
  screen().clear();
  screen().cursor(false);
  EXPECT_EQ(console_.output(), "\x1b[H\x1b[J") << "delay digits skipped, no cursor hiding";

  console_.clear_output();
  table_ = KeyTable();
  EXPECT_FALSE(setup("menu-b"));
  EXPECT_EQ(captured_errors, "termcap sc,rc not defined.(term=menu-b)\a\n");
  screen().clear();
  screen().move(1, 2);
  EXPECT_EQ(console_.output(), "\x1b[2J\x1b[2;1H");
  EXPECT_EQ(decode("\x1bOA"), (std::vector<int>{kKeyEsc, 'O', 'A'})) << "keys stay built-in";
}

TEST_F(CompiledEntryTest, StringsBeyondTheAreaAreAbsent) {
  std::string big(1000, 'x');
  std::string key(300, 'k');
  compile("menu-big|large strings,\n\tcup=" + big + "%p1%d, clear=" + big +
          ", sc=\\E7, rc=\\E8, kf1=\\E" + key + ",\n");
  ASSERT_TRUE(setup("menu-big"));
  ASSERT_NE(screen().strings().cm, nullptr);
  EXPECT_EQ(screen().strings().cl, nullptr) << "did not fit after cm";
  EXPECT_STREQ(screen().strings().sc,
               "\x1b"
               "7");
  EXPECT_EQ(table_.slot(10).length, 2) << "a key that does not fit keeps its slot";
  EXPECT_EQ(table_.slot(10).bytes[1], 0x53);
}

TEST_F(TermSetupTest, OutputSpeedIsZeroUnderATerminal) {
  // tgetent takes the speed from the terminal on standard output.
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int saved = ::dup(1);
  std::fflush(stdout);
  ::dup2(slave, 1);
  char buffer[1024];
  ASSERT_EQ(tgetent(buffer, "vt100"), 1);
  short speed_from_tty = ospeed;
  // wy50 has no sc or rc, and padding in its cl: the set-up fails, and the
  // speed is still 0 for the strings it replaced.
  EXPECT_FALSE(setup("wy50"));
  EXPECT_EQ(ospeed, 0);
  screen().clear();
  const bool found = setup("vt100");
  ::dup2(saved, 1);
  ::close(saved);
  ::close(slave);
  ::close(master);
  EXPECT_NE(speed_from_tty, 0) << "the library set a speed from the terminal";
  ASSERT_TRUE(found);
  EXPECT_EQ(ospeed, 0);
  screen().clear();
  screen().attr_off();
  EXPECT_EQ(console_.output(), "\x1b+\x1b[H\x1b[J\x1b[0m") << "no pad characters";
}

}  // namespace
