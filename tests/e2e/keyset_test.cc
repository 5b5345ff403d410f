// keyset on a pseudo-terminal, and the round trip of its file through menu.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/pty_screen.h"
#include "tests/support/temp_dir.h"

namespace {

// "を押してください。>" as the UTF-8 terminal shows the end of each prompt
// (the runs are Japanese ones).
constexpr char kPromptEnd[] = "\xe3\x82\x92\xe6\x8a\xbc\xe3\x81\x97\xe3\x81\xa6";

struct Key {
  const char* name;
  std::string bytes;  // what the keyboard sends
  const char* code;   // as written into menu!.key
};

// A keyboard whose special keys send one or two bytes: extended keys as 00
// and a scan code, BS as 08, the function keys as ESC and a letter.
const std::vector<Key> kKeys = {
    {"up", std::string("\x00\x48", 2), "4800"},
    {"down", std::string("\x00\x50", 2), "5000"},
    {"right", std::string("\x00\x4d", 2), "4D00"},
    {"left", std::string("\x00\x4b", 2), "4B00"},
    {"next", std::string("\x00\x51", 2), "5100"},
    {"prev", std::string("\x00\x49", 2), "4900"},
    {"delete", "\x7f", "007F"},
    {"bs", "\x08", "0008"},
    {"f1", "\x1bS", "531B"},
    {"f2", "\x1bT", "541B"},
    {"f3", "\x1bU", "551B"},
    {"f4", "\x1bV", "561B"},
    {"f5", "\x1bW", "571B"},
    {"f6",
     "\x1b"
     "E",
     "451B"},
    {"f7", "\x1bJ", "4A1B"},
    {"f8", "\x1bP", "501B"},
    {"f9", "\x1bQ", "511B"},
    {"f10", "\x1b!", "211B"},
};

class KeysetRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.made()); }

  PtyOptions options(std::vector<std::string> argv) {
    const char* path = std::getenv("PATH");
    return {.argv = std::move(argv),
            .env = {"LC_ALL=ja_JP.UTF-8", std::string("PATH=") + (path ? path : "/usr/bin:/bin")},
            .cwd = dir_};
  }
  std::string read(const std::string& name) { return temp_.read_file(name); }
  int prompts(const PtyScreen& screen) {
    int n = 0;
    std::string text = screen.text();
    for (size_t at = text.find(kPromptEnd); at != std::string::npos;
         at = text.find(kPromptEnd, at + 1)) {
      ++n;
    }
    return n;
  }
  // Runs keyset, answering prompt after prompt with the keys' bytes.
  void record(const std::vector<std::string>& presses) {
    PtyScreen screen(options({KEYSET_BIN}));
    ASSERT_TRUE(screen.started());
    for (size_t i = 0; i < presses.size(); ++i) {
      ASSERT_TRUE(screen.wait_until([&] { return prompts(screen) >= static_cast<int>(i) + 1; }))
          << "prompt " << i + 1 << "\n"
          << screen.text();
      screen.send(presses[i]);
    }
    ASSERT_TRUE(screen.wait_exit());
    EXPECT_EQ(screen.exit_code(), 0) << screen.text();
  }
  TempDir temp_{"keyset_e2e"};
  const std::string dir_ = temp_.path();
};

// The names in the test's directory.
std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

const char kOldKeyLine[] = "#KEY 4800 5000 4D00 4B00 5100 4900 007F 0008\r\n";

TEST_F(KeysetRunTest, WritesTheKeyLine) {
  std::vector<std::string> presses;
  std::string line = "#KEY";
  for (const Key& k : kKeys) {
    presses.push_back(k.bytes);
    line += std::string(" ") + k.code;
  }
  record(presses);
  EXPECT_EQ(read("menu!.key"), line + "\r\n");
}

TEST_F(KeysetRunTest, ShowsEachCodeAfterItsPrompt) {
  PtyScreen screen(options({KEYSET_BIN}));
  ASSERT_TRUE(screen.wait_for_text(kPromptEnd));
  // The intro line, then the prompt for up (上↑) on the terminal in UTF-8.
  EXPECT_NE(screen.row(1).find("menu!.key"), std::string::npos);
  EXPECT_NE(screen.row(2).find("\xe4\xb8\x8a\xe2\x86\x91"), std::string::npos) << screen.text();
  screen.send("\x0b");
  ASSERT_TRUE(screen.wait_for_text("000B"));
  EXPECT_NE(screen.row(2).find(">000B"), std::string::npos) << screen.text();
  EXPECT_TRUE(screen.cursor_visible()) << "keyset leaves the cursor alone";
}

// What today's terminals send for the eighteen keys (cursor keys in their
// normal mode, as keyset leaves the terminal), and the KEY line that keeps
// each key whole.
struct TerminalKeys {
  const char* term;
  std::vector<std::string> presses;
  const char* line;
  // Down, F1 and F5 as the terminal sends them while menu runs (in keypad
  // mode when its entry has one).
  const char* down;
  const char* f1;
  const char* f5;
};

const std::vector<TerminalKeys>& terminal_keys() {
  static const std::vector<std::string> xterm = {
      "\x1b[A",   "\x1b[B",   "\x1b[C",   "\x1b[D",   "\x1b[6~",  "\x1b[5~",
      "\x1b[3~",  "\x7f",     "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
      "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~"};
  static const char* const xterm_line =
      "#KEY 415B1B 425B1B 435B1B 445B1B 7E365B1B 7E355B1B 7E335B1B 007F 504F1B 514F1B 524F1B "
      "534F1B 7E35315B1B 7E37315B1B 7E38315B1B 7E39315B1B 7E30325B1B 7E31325B1B";
  static const std::vector<TerminalKeys> all = {
      {"xterm-256color", xterm, xterm_line, "\x1bOB", "\x1bOP", "\x1b[15~"},
      {"screen", xterm, xterm_line, "\x1bOB", "\x1bOP", "\x1b[15~"},
      {"linux",
       {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[6~", "\x1b[5~", "\x1b[3~", "\x7f", "\x1b[[A",
        "\x1b[[B", "\x1b[[C", "\x1b[[D", "\x1b[[E", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~",
        "\x1b[21~"},
       "#KEY 415B1B 425B1B 435B1B 445B1B 7E365B1B 7E355B1B 7E335B1B 007F 415B5B1B 425B5B1B "
       "435B5B1B 445B5B1B 455B5B1B 7E37315B1B 7E38315B1B 7E39315B1B 7E30325B1B 7E31325B1B",
       "\x1b[B",
       "\x1b[[A",
       "\x1b[[E"},
  };
  return all;
}

// keyset records each key whole under the terminal, and menu, reading the
// file under the same terminal, moves down with Down (which opened the F1
// item when two-byte codes made all these keys alike) and chooses items 5
// and 1 with F5 and F1.
TEST_F(KeysetRunTest, RoundTripUnderTodaysTerminals) {
  std::ofstream(dir_ + "/main.m", std::ios::binary)
      << "#1 (1,1)\r\n'Main', 0\r\n'One', 1\r\n'Two', 2\r\n'Three', 3\r\n'Four', 4\r\n"
         "'Five', 5\r\n";
  for (const TerminalKeys& t : terminal_keys()) {
    SCOPED_TRACE(t.term);
    record(t.presses);
    EXPECT_EQ(read("menu!.key"), std::string(t.line) + "\r\n");
    PtyOptions o = options({MENU_BIN, "menu!.key", "main.m"});
    o.env.push_back(std::string("TERM=") + t.term);
    PtyScreen screen(o);
    ASSERT_TRUE(screen.wait_for_text("Five")) << screen.text();
    screen.send(t.down);
    // The highlight moves to Two, on row 3.
    ASSERT_TRUE(screen.wait_until([&] { return screen.reverse(3, 3); })) << screen.text();
    EXPECT_FALSE(screen.reverse(3, 2));
    EXPECT_FALSE(screen.exited());
    screen.send(t.f5);
    ASSERT_TRUE(screen.wait_exit()) << screen.text();
    EXPECT_EQ(screen.exit_code(), 5);
    PtyScreen again(o);
    ASSERT_TRUE(again.wait_for_text("Five")) << again.text();
    again.send(t.f1);
    ASSERT_TRUE(again.wait_exit()) << again.text();
    EXPECT_EQ(again.exit_code(), 1);
  }
}

TEST_F(KeysetRunTest, KeyOfMoreThanSixteenBytesIsCutAndWarned) {
  PtyScreen screen(options({KEYSET_BIN}));
  ASSERT_TRUE(screen.wait_for_text(kPromptEnd));
  screen.send(std::string(20, 'z'));
  ASSERT_TRUE(screen.wait_until([&] { return prompts(screen) >= 2; }));
  screen.settle(200);
  std::string sixteen_z;
  for (int i = 0; i < 16; ++i) sixteen_z += "7A";
  EXPECT_TRUE(screen.contains(">" + sixteen_z)) << screen.text();
  EXPECT_FALSE(screen.contains(sixteen_z + "7A"));
  EXPECT_EQ(prompts(screen), 2) << "the rest answered no prompt";
  // The warning line names the sixteen bytes ("16 バイト").
  EXPECT_TRUE(screen.contains("16 \xe3\x83\x90\xe3\x82\xa4\xe3\x83\x88")) << screen.text();
}

TEST_F(KeysetRunTest, CannotCreateTheFile) {
  std::filesystem::create_directory(dir_ + "/menu!.key");  // a directory in the way
  PtyScreen screen(options({KEYSET_BIN}));
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 1);
  EXPECT_TRUE(screen.contains("menu!.key")) << screen.text();
  EXPECT_EQ(prompts(screen), 0);
}

TEST_F(KeysetRunTest, EndOfPipedKeysEndsTheRun) {
  PtyScreen screen(options(
      {"/bin/sh", "-c", "printf '\\013' | " + std::string(KEYSET_BIN) + "; echo status=$?"}));
  ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
  EXPECT_TRUE(screen.contains("status=255"));
  EXPECT_TRUE(screen.contains("000B"));
  EXPECT_TRUE(screen.contains("end of key input")) << screen.text();
  EXPECT_TRUE(names_in(dir_).empty()) << "no half line, no empty file";
}

// A run that ends before the last key leaves the file of an earlier run
// byte for byte, and no part of a new one.
TEST_F(KeysetRunTest, RunCutShortLeavesTheOldFile) {
  const std::string keyset = KEYSET_BIN;
  for (const std::string& line : {"echo | " + keyset, keyset + " </dev/null"}) {
    SCOPED_TRACE(line);
    temp_.write_file("menu!.key", kOldKeyLine);
    PtyScreen screen(options({"/bin/sh", "-c", line + "; echo status=$?"}));
    ASSERT_TRUE(screen.wait_for_text("status=")) << screen.text();
    EXPECT_TRUE(screen.contains("status=255")) << screen.text();
    EXPECT_EQ(read("menu!.key"), kOldKeyLine);
    EXPECT_EQ(names_in(dir_), std::set<std::string>{"menu!.key"});
  }
}

// The new file replaces a link at the name rather than writing through it,
// wherever the link leads (a device included), with the permissions of any
// file the user creates.
TEST_F(KeysetRunTest, NewFileReplacesALinkWithOrdinaryPermissions) {
  temp_.write_file("elsewhere", kOldKeyLine);
  std::vector<std::string> presses;
  for (const Key& k : kKeys) presses.push_back(k.bytes);
  for (const std::string& leads_to : {dir_ + "/elsewhere", std::string("/dev/null")}) {
    SCOPED_TRACE(leads_to);
    std::filesystem::remove(dir_ + "/menu!.key");
    std::filesystem::create_symlink(leads_to, dir_ + "/menu!.key");
    mode_t old_mask = ::umask(027);
    record(presses);
    ::umask(old_mask);
    struct stat info;
    ASSERT_EQ(::lstat((dir_ + "/menu!.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode, S_IFREG | 0640);
    EXPECT_EQ(read("menu!.key").substr(0, 10), "#KEY 4800 ");
    EXPECT_EQ(read("elsewhere"), kOldKeyLine);
    EXPECT_EQ(names_in(dir_), (std::set<std::string>{"elsewhere", "menu!.key"}));
  }
}

TEST_F(KeysetRunTest, TerminationRestoresTheTerminal) {
  temp_.write_file("menu!.key", kOldKeyLine);
  PtyScreen screen(options({"/bin/sh", "-c",
                            std::string(KEYSET_BIN) +
                                " </dev/tty & echo pid=$!; wait $!; echo status=$?; "
                                "stty -a | tr ' ' '\\n' | grep -x -e '-*icanon' -e '-*echo'"}));
  ASSERT_TRUE(screen.wait_for_text(kPromptEnd));
  std::string first = screen.row(1);
  ASSERT_EQ(first.rfind("pid=", 0), 0u) << screen.text();
  pid_t pid = std::stoi(first.substr(4));
  ASSERT_GT(pid, 1);
  ::kill(pid, SIGTERM);
  ASSERT_TRUE(screen.wait_exit()) << screen.text();
  EXPECT_TRUE(screen.contains("status=143")) << screen.text();
  std::string text = screen.text();
  EXPECT_NE(text.find("\nicanon"), std::string::npos) << text;
  EXPECT_NE(text.find("\necho"), std::string::npos) << text;
  EXPECT_EQ(read("menu!.key"), kOldKeyLine);
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"menu!.key"});
}

// The file keyset wrote teaches menu the same keys: each key, pressed in a
// hot-key menu whose items are bound to the key names, ends menu with the
// item's return code.
TEST_F(KeysetRunTest, MenuDecodesTheRecordedKeys) {
  std::vector<std::string> presses;
  for (const Key& k : kKeys) presses.push_back(k.bytes);
  record(presses);
  std::string menu_file = "#1 (1,1)\r\n'Keys', 0\r\n";
  for (size_t i = 0; i < kKeys.size(); ++i) {
    menu_file += std::string("'") + kKeys[i].name + "', " + std::to_string(i + 2) + ", " +
                 kKeys[i].name + "\r\n";
  }
  std::ofstream(dir_ + "/keys.m", std::ios::binary) << menu_file;
  for (size_t i = 0; i < kKeys.size(); ++i) {
    SCOPED_TRACE(kKeys[i].name);
    PtyScreen screen(options({MENU_BIN, "menu!.key", "keys.m"}));
    ASSERT_TRUE(screen.wait_for_text("Keys")) << screen.text();
    screen.send(kKeys[i].bytes);
    ASSERT_TRUE(screen.wait_exit()) << screen.text();
    EXPECT_EQ(screen.exit_code(), static_cast<int>(i) + 2);
  }
}

}  // namespace
