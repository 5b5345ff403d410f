// The terminal is the user's whenever something else has it: commands run
// on the user's own screen and the menus come back whole afterwards, what
// ends the run (a command's output, a fatal message) stays on that screen,
// a store's message stays until its key, and a stop gives the terminal
// back until the program is continued.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/interaction_e2e.h"
#include "tests/e2e/terminal_check.h"

namespace {

namespace fs = std::filesystem;

constexpr char kMenus[] =
    "#main (10,3)[20]\n"
    "'Main', 0\n"
    "'Sub', #sub\n"
    "'Lost', #nowhere\n"
    "'Narrow', #zero\n"
    "'Echo', !'echo hello'\n"
    "'Ghost', #ghostly\n"
    "\n"
    "#sub (25,6)[12]\n"
    "'Sub', #main\n"
    "'Alt', #sub, !'./alt'\n"
    "'Quit', 7\n"
    "\n"
    "#zero (1,1)\n"
    "'', 0\n"
    "\n"
    "#ghostly (30,10)[10]\n"
    "'Ghostly', #main\n"
    "+, #nobody\n"
    "'x', 1\n";

using UserScreen = InteractionRun;

// The command of the sub-menu's item Alt, and what it writes.
struct CommandCase {
  const char* name;
  const char* term;
  const char* program;
  const char* written;
  bool menu_screen;  // the terminal has ti and te
};
const CommandCase kCommands[] = {
    // A full-screen program in miniature: it draws on the alternate screen
    // and leaves it when it ends.
    {"FullScreenProgram", "xterm-256color",
     "#!/bin/sh\nprintf '\\033[?1049hALT SCREEN\\033[?1049l'\n", "ALT SCREEN", true},
    // Without a menu screen the output lands on the menus themselves.
    {"LinesOverTheMenus", "vt100",
     "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10; do echo OUTPUT LINE $i; done\n", "OUTPUT LINE 10",
     false},
};

class AfterACommand : public UserScreen, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(AfterACommand, EveryOpenMenuIsBackAndNothingElse) {
  write_dos("a.m", kMenus);
  write_file("alt", GetParam().program);
  fs::permissions(dir_ + "/alt", fs::perms::owner_all);
  PtyOptions options = run({"a"}, GetParam().term);
  options.argv = {"/bin/sh", "-c", "echo SHELL TEXT; exec \"$0\" \"$@\"", MENU_BIN, "a"};
  PtyScreen s(options);
  ASSERT_TRUE(s.wait_for_text("Echo")) << s.text();
  s.settle();
  s.send(xterm_key::kEnter);  // Sub
  ASSERT_TRUE(s.wait_for_text("Alt")) << s.text();
  s.settle();
  const std::string both = s.text();
  ASSERT_NE(both.find("+--------Main--------+"), std::string::npos) << both;
  ASSERT_NE(both.find("+----Sub-----+"), std::string::npos) << both;
  s.send(xterm_key::kEnter);  // Alt: the command, then the sub-menu again
  ASSERT_TRUE(
      s.wait_until([&] { return s.output().find(GetParam().written) != std::string::npos; }));
  s.wait_until([&] { return s.text() == both; });
  s.settle();
  EXPECT_EQ(s.text(), both);
  EXPECT_EQ(s.alt_screen(), GetParam().menu_screen);
  EXPECT_FALSE(s.contains("SHELL TEXT"));
  EXPECT_TRUE(s.reverse(26, 7)) << "the sub-menu's highlight is painted again";
  s.send("Q\r");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 7);
}

INSTANTIATE_TEST_SUITE_P(Commands, AfterACommand, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// What the run ends with stays on the screen the user goes back to.
struct EndCase {
  const char* name;
  const char* keys;
  const char* shown;
  int status;
};
const EndCase kEnds[] = {
    {"RunAndEndOutput", "E\r", "hello", 0},
    {"JumpToAMissingMenu", "L\r", "Invalid menu name. a.m (#main->#nowhere)", 255},
    {"MenuThatCannotOpen", "N\r", "mopen error. (zero)", 255},
    {"MissingCompanion", "G\r", "Invalid menu name (nobody).", 255},
};

class RunEnd : public UserScreen, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RunEnd, StaysOnTheUsersScreen) {
  write_dos("a.m", kMenus);
  PtyScreen s(run({"a"}));
  ASSERT_TRUE(s.wait_for_text("Echo"));
  s.settle();
  s.send(GetParam().keys);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), GetParam().status);
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.contains(GetParam().shown)) << s.text();
  EXPECT_FALSE(s.contains("Main")) << "the menus went with the menu screen\n" << s.text();
}

INSTANTIATE_TEST_SUITE_P(Ends, RunEnd, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserScreen, AStoreMessageStaysUntilItsKey) {
  // NAME=value does not fit the store's buffer: the environment-full
  // message and its key wait.
  write_dos("s.m", "#s (10,3)[30]\n'Store', 0, %CHOICE\n'$(LONG)', 1\n'Two', 2\n");
  PtyOptions options = menu_options(
      {"s"}, {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "LONG=" + std::string(140, 'x')});
  PtyScreen s(options);
  ASSERT_TRUE(s.wait_for_text("Two"));
  s.settle();
  s.send(xterm_key::kEnter);
  ASSERT_TRUE(s.wait_for_text("環境変数領域が足りません")) << s.text();
  s.settle(300);
  EXPECT_TRUE(s.contains("環境変数領域が足りません")) << s.text();
  EXPECT_FALSE(s.exited());
  s.send("k");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 1);
}

// --- stop and continue -----------------------------------------------------

using namespace terminal_check;

const std::string kJob = std::string(TEST_PROGRAMS_DIR) + "/foreground_job";

bool stopped(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
}

// `stty -g` of the process's terminal, as the recording shell writes it.
std::string terminal_mode(pid_t pid) {
  std::error_code error;
  const fs::path tty = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/0", error);
  if (error) return "";
  std::string command = "stty -g < " + tty.string();
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

using StopTest = TerminalCheckTest;

TEST_F(StopTest, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  write_menu("s.m",
             "#1 (10,3)[20]\n'Stop', 0\n'Sub', #sub\n'Quit', 7\n\n"
             "#sub (20,6)[12]\n'Sub', #1\n'Seven', 7\n");
  auto screen = start({"s"}, {}, "", kJob);
  const pid_t job = child_running(screen->pid(), kJob);
  ASSERT_GT(job, 0);
  const pid_t menu = child_running(job, MENU_BIN);
  ASSERT_GT(menu, 0);
  // A test that fails while menu is stopped leaves no stopped job behind.
  strays_ = {menu, job};
  ASSERT_TRUE(screen->wait_for_text("Quit")) << screen->text();
  screen->settle();
  screen->send("\r");
  ASSERT_TRUE(screen->wait_for_text("Seven"));
  screen->settle();
  const std::string menus = screen->text();
  const std::string before = read_text(dir_ / "before");
  ASSERT_FALSE(before.empty());

  kill(menu, SIGTSTP);
  ASSERT_TRUE(screen->wait_until([&] { return stopped(menu) && !screen->alt_screen(); }))
      << tail_of(screen->output());
  screen->settle();
  EXPECT_EQ(terminal_mode(menu), before) << "the terminal is in its normal mode while stopped";
  EXPECT_TRUE(screen->cursor_visible());
  EXPECT_GT(screen->output().rfind(kKeypadOff), screen->output().rfind(kKeypadOn));

  kill(menu, SIGCONT);
  ASSERT_TRUE(screen->wait_until([&] { return screen->alt_screen() && screen->text() == menus; }))
      << screen->text();
  EXPECT_NE(terminal_mode(menu), before) << "raw mode again";
  EXPECT_FALSE(screen->cursor_visible());
  screen->send("\r");  // Seven
  expect_restored(*screen, 7);
  if (screen->contains(kDone)) strays_.clear();  // both have ended
}

}  // namespace
