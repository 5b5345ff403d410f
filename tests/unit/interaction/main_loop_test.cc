// The main loop against the scripted console: the end of the key input,
// and the terminal handed to a command while it runs.
#include "menu/interaction/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exit_status.h"
#include "tests/unit/interaction/interaction_fixture.h"

namespace {

class MainLoopTest : public InteractionTest {};

// The end of the key input comes back from whichever loop waits: the run
// ends with its message and 255, tells no return code, runs no command of
// the menu, and the terminal is given back.
TEST_F(MainLoopTest, TheEndOfKeyInputEndsTheRunFromEveryLoop) {
  struct Case {
    const char* name;
    const char* menus;
    MenuKind kind;
    const char* keys;
  };
  const Case cases[] = {
      {"standard", "#1 (1,1)[12]\n'T', 0\n'Run', #1, !'echo ran > ran'\n", kStandardMenu, ""},
      {"standard, after a key", "#1 (1,1)[12]\n'T', 0\n'a', 1\n'Run', #1, !'echo ran > ran'\n",
       kStandardMenu, "\x0a"},
      {"hot-key", "#1 (1,1)[12]\n'T', 0\n'a', 11, 1\n'b', 12, 2\n", kHotKeyMenu, "z"},
      {"input", "#1 (1,1)[20]\n'T', 0\n'Name ______', 1, %NAME\n", kInputMenu, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    captured_errors.clear();
    Menu* menu = read_menus(c.menus);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->kind, c.kind);
    if (c.kind == kInputMenu) menu->current = 1;
    session().options.show_return_code = true;
    term().strings().ti = "<ti>";
    term().strings().te = "<te>";
    if (c.keys[0] != '\0') console_.burst(c.keys);
    EXPECT_EQ(run_menus(session(), menu), kExitError);
    EXPECT_EQ(captured_errors, kMsgEndOfInput);
    EXPECT_TRUE(session().input_ended);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ran"));
    const std::string out = console_.flushed();
    EXPECT_EQ(out.rfind("<te>"), out.size() - 4) << "the menu screen is left last";
  }
}

// The command's messages come while the terminal is the user's: it is
// handed over before the command and taken back after it.
std::vector<std::string>* log_of_hand_over = nullptr;
const FakeConsole* console_of_hand_over = nullptr;
void log_message(const char* bytes, size_t length) {
  const std::string text(bytes, length);
  log_of_hand_over->push_back((console_of_hand_over->suspended() ? "user's: " : "menus': ") + text);
}

TEST_F(MainLoopTest, ACommandRunsWhileTheTerminalIsTheUsers) {
  Menu* menu = read_menus("#1 (1,1)[12]\n'T', 0\n'Missing', #1, !'nosuchprog'\n'Quit', 7\n");
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> log;
  log_of_hand_over = &log;
  console_of_hand_over = &console_;
  platform::set_error_sink(log_message);
  console_.burst("\r").burst("\x0a").burst("\r");
  EXPECT_EQ(run_menus(session(), menu), 7);
  platform::set_error_sink(nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"user's: menu: nosuchprog: command not found\n"});
  const std::vector<std::string> around = {"suspend", "resume"};
  std::vector<std::string> hand_overs;
  for (const std::string& event : console_.events()) {
    if (event != "flush") hand_overs.push_back(event);
  }
  EXPECT_EQ(hand_overs, around);
  EXPECT_FALSE(console_.suspended());
}

}  // namespace
