// The terminal is the user's whenever something else has it: commands run
// on the user's own screen and the menus come back whole afterwards, what
// ends the run (a command's output, a fatal message) stays on that screen,
// a store's message stays until its key, and a stop gives the terminal
// back until the program is continued.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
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

// The command of the sub-menu's item Alt, what it writes, and what is left
// of it beside the menus afterwards (the first row).
struct CommandCase {
  const char* name;
  const char* term;
  const char* program;
  const char* written;
  const char* row1_after;
  bool menu_screen;  // the terminal has ti and te
};
const CommandCase kCommands[] = {
    // A full-screen program in miniature: it draws on the alternate screen
    // and leaves it when it ends.  The menu screen comes back with the
    // menus and nothing else.
    {"FullScreenProgram", "xterm-256color",
     "#!/bin/sh\nprintf '\\033[?1049hALT SCREEN\\033[?1049l'\n", "ALT SCREEN", "", true},
    // Without a menu screen the output lands on the menus themselves; they
    // are painted back whole, and the output beside them stays.
    {"LinesOverTheMenus", "vt100",
     "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10; do echo OUTPUT LINE $i; done\n", "OUTPUT LINE 10",
     "OUTPUT LINE 1", false},
};

// The cells of the two menus' frames: main at (10,3) 22 x 6, sub at (25,6)
// 14 x 4.
std::string menu_cells(const PtyScreen& s) {
  std::string cells;
  for (int r = 3; r <= 9; ++r) {
    for (int c = 10; c <= 38; ++c) {
      const bool in_main = r <= 8 && c <= 31;
      const bool in_sub = r >= 6 && c >= 25;
      if (in_main || in_sub) cells += s.cell_text(c, r);
    }
    cells += '\n';
  }
  return cells;
}

class AfterACommand : public UserScreen, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(AfterACommand, EveryOpenMenuIsBackWhole) {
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
  const std::string menus = menu_cells(s);
  s.send(xterm_key::kEnter);  // Alt: the command, then the sub-menu again
  ASSERT_TRUE(
      s.wait_until([&] { return s.output().find(GetParam().written) != std::string::npos; }));
  s.wait_until([&] { return menu_cells(s) == menus; });
  s.settle();
  EXPECT_EQ(menu_cells(s), menus) << s.text();
  EXPECT_EQ(s.row(1), GetParam().row1_after) << s.text();
  if (GetParam().menu_screen) {
    EXPECT_EQ(s.text(), both) << "nothing but the menus";
  }
  EXPECT_TRUE(s.reverse(26, 7)) << "the sub-menu's highlight is painted again";
  EXPECT_EQ(s.alt_screen(), GetParam().menu_screen);
  EXPECT_FALSE(s.contains("SHELL TEXT"));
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
  struct Case {
    const char* name;
    const char* store;    // the title's store option
    const char* message;  // on the screen until the key
  };
  const Case cases[] = {
      // NAME=value does not fit the store's buffer (in a UTF-8 run the
      // room of 127 bytes of code page 932 in UTF-8): the environment-full
      // message (in English under C.UTF-8).
      {"variable", "%CHOICE", "Out of environment space"},
      // A file that cannot be made: the run goes on, and its drawing
      // would paint over the message at once.
      {"file", ">nodir/x.txt", "nodir/x.txt: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_dos("s.m",
              std::string("#s (10,3)[30]\n'Store', 0, ") + c.store + "\n'$(LONG)', #s\n'Two', 2\n");
    PtyOptions options = menu_options(
        {"s"}, {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "LONG=" + std::string(400, 'x')});
    PtyScreen s(options);
    ASSERT_TRUE(s.wait_for_text("Two"));
    s.settle();
    s.send(xterm_key::kEnter);
    ASSERT_TRUE(s.wait_for_text(c.message)) << s.text();
    s.settle(300);
    EXPECT_TRUE(s.contains(c.message)) << s.text();
    EXPECT_FALSE(s.exited());
    s.send("k");
    // The run goes on (the item opens its menu again), and nothing of the
    // message is left beside the menu.
    ASSERT_TRUE(s.wait_until([&] { return !s.contains(c.message); })) << s.text();
    s.settle();
    const std::string pad(9, ' ');
    EXPECT_EQ(s.text(), "\n\n" + pad + "+------------Store-------------+\n" + pad + "|" +
                            std::string(30, 'x') + "|\n" + pad + "|Two" + std::string(27, ' ') +
                            "|\n" + pad + "+------------------------------+\n" +
                            std::string(18, '\n'))
        << "the menu and nothing else";
    s.send("\x1bOQ");         // F2 chooses Two
    if (c.store[0] == '>') {  // whose text the file does not take either
      ASSERT_TRUE(s.wait_for_text(c.message)) << s.text();
      s.send("k");
    }
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 2);
  }
}

// --- Ctrl-O: the user's screen between two keys ----------------------------

constexpr char kCtrlOMenus[] =
    "#main (10,3)[20]\n"
    "'Main', 0\n"
    "'Run', #main, !'./out'\n"
    "'Field', #field\n"
    "'Keys', #keys\n"
    "'Bound', #bound\n"
    "\n"
    "#field (12,9)[20]\n"
    "'Field', #main\n"
    "'Name ____', 3, %NAME\n"
    "\n"
    "#keys (12,9)[16]\n"
    "'Keys', #main\n"
    "'Seven', 7, s\n"
    "\n"
    "#bound (12,9)[16]\n"
    "'Bound', #main\n"
    "'Other', 9, ^O\n";

// Where the screen shows reverse video, row by row from row `from`.
std::string reverse_cells(const PtyScreen& s, int from = 1) {
  std::string cells;
  for (int r = from; r <= s.rows(); ++r) {
    for (int c = 1; c <= s.cols(); ++c) cells += s.reverse(c, r) ? 'R' : '.';
    cells += '\n';
  }
  return cells;
}

class CtrlOTest : public UserScreen {
 protected:
  // menu started by a shell that wrote a line first, on `term`; the item
  // Run has printed its lines, and the main menu is back.
  std::unique_ptr<PtyScreen> after_a_command(const std::string& term = "xterm-256color") {
    write_dos("o.m", kCtrlOMenus);
    write_file("out", "#!/bin/sh\necho OUTPUT LINE 1; echo OUTPUT LINE 2; nosuchprogram\n");
    fs::permissions(dir_ + "/out", fs::perms::owner_all);
    PtyOptions options = run({"o"}, term);
    options.argv = {"/bin/sh", "-c", "echo SHELL TEXT; exec \"$0\" \"$@\"", MENU_BIN, "o"};
    auto s = std::make_unique<PtyScreen>(options);
    EXPECT_TRUE(s->wait_for_text("Bound")) << s->text();
    s->settle();
    s->send(xterm_key::kEnter);  // Run
    EXPECT_TRUE(s->wait_until([&] {
      return s->output().find("not found") != std::string::npos && s->contains("Bound");
    })) << s->text();
    s->settle();
    return s;
  }
};

// Shown in every kind of menu: the key that brings the menus back would
// change the picture if it acted.
struct ShownCase {
  const char* name;
  const char* keys;      // from the main menu after the command
  const char* shown;     // once there
  const char* key_back;  // the key that brings the menus back
  const char* then;      // typed afterwards, and what it shows
  const char* then_shows;
  const char* last;  // ends the run with `status`
  int status;
  // The first row of the menu that waits: its highlight is painted again
  // (the highlights of the menus beneath it are the repaint's business).
  int top;
};
const ShownCase kShown[] = {
    {"StandardMenu", "", "Bound", xterm_key::kEsc, nullptr, nullptr, xterm_key::kEsc, 0, 1},
    {"InputField", "F\rab", "Name ab__", "z", "c", "Name abc_", "\r", 3, 9},
    {"HotKeyMenu", "K\r", "Seven", "s", nullptr, nullptr, "s", 7, 9},
};

class CtrlOShows : public CtrlOTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(CtrlOShows, TheUsersScreenUntilTheNextKey) {
  const ShownCase& c = GetParam();
  auto s = after_a_command();
  if (c.keys[0] != '\0') type(*s, {c.keys});
  ASSERT_TRUE(s->wait_for_text(c.shown)) << s->text();
  s->settle();
  const std::string menus = s->text();
  const std::string highlight = reverse_cells(*s, c.top);
  const int col = s->cursor_col();
  const int row = s->cursor_row();
  const bool cursor = s->cursor_visible();

  s->send("\x0f");
  ASSERT_TRUE(s->wait_until([&] { return !s->alt_screen(); })) << "the user's screen";
  s->settle();
  const std::string user = s->text();
  EXPECT_NE(user.find("SHELL TEXT\nOUTPUT LINE 1\nOUTPUT LINE 2\n"), std::string::npos) << user;
  EXPECT_NE(user.find("nosuchprogram: not found"), std::string::npos) << user;
  EXPECT_EQ(user.find("Bound"), std::string::npos) << user;
  EXPECT_TRUE(s->cursor_visible());
  EXPECT_GT(s->output().rfind(terminal_check::kKeypadOff),
            s->output().rfind(terminal_check::kKeypadOn));

  s->send(c.key_back);  // taken, and nothing else
  ASSERT_TRUE(s->wait_until([&] { return s->alt_screen() && s->text() == menus; })) << s->text();
  s->settle();
  EXPECT_EQ(s->text(), menus);
  EXPECT_EQ(reverse_cells(*s, c.top), highlight);
  EXPECT_EQ(s->cursor_visible(), cursor);
  if (cursor) {
    EXPECT_EQ(s->cursor_col(), col);
    EXPECT_EQ(s->cursor_row(), row);
  }
  EXPECT_FALSE(s->exited());
  if (c.then != nullptr) {
    s->send(c.then);
    EXPECT_TRUE(s->wait_for_text(c.then_shows)) << s->text();
  }
  s->send(c.last);
  ASSERT_TRUE(s->wait_exit());
  EXPECT_EQ(s->exit_code(), c.status);
}

INSTANTIATE_TEST_SUITE_P(Menus, CtrlOShows, ::testing::ValuesIn(kShown),
                         [](const auto& info) { return std::string(info.param.name); });

// Where Ctrl-O does not show the user's screen, it is a key like any
// other: an item bound to it is chosen, and a terminal without a menu
// screen of its own (vt100 has no ti and te) has the output beside the
// menus already.
TEST_F(CtrlOTest, ABindingKeepsItAndWithoutAMenuScreenItIsAnOrdinaryKey) {
  {
    SCOPED_TRACE("bound");
    auto s = after_a_command();
    type(*s, {"B\r"});
    ASSERT_TRUE(s->wait_for_text("Other")) << s->text();
    s->settle();
    s->send("\x0f");
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_code(), 9);
  }
  {
    SCOPED_TRACE("vt100");
    auto s = after_a_command("vt100");
    const std::string screen = s->text();
    ASSERT_NE(screen.find("OUTPUT LINE 2"), std::string::npos) << screen;
    const std::string highlight = reverse_cells(*s);
    s->send("\x0f");
    s->settle(300);
    EXPECT_EQ(s->text(), screen);
    EXPECT_EQ(reverse_cells(*s), highlight);
    s->send(xterm_key::kDown);  // the menu goes on at once
    ASSERT_TRUE(s->wait_until([&] { return reverse_cells(*s) != highlight; }));
    s->send(xterm_key::kEsc);
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_code(), 0);
  }
}

// The menu's time-out waits while the user's screen is shown, and the
// time it was shown does not count.
TEST_F(UserScreen, TheTimeOutWaitsWhileTheUsersScreenIsShown) {
  write_dos("t.m", "#t (1,1)[20]\n'Wait', 0\n'Later', 4, \"2\n");
  PtyScreen s(run({"t"}));
  ASSERT_TRUE(s.wait_for_text("Later"));
  s.send("\x0f");
  ASSERT_TRUE(s.wait_until([&] { return !s.alt_screen(); }, 1000));
  s.settle(3000, 3000);
  EXPECT_FALSE(s.exited()) << "no time-out on the user's screen";
  EXPECT_FALSE(s.alt_screen());
  s.send("x");
  ASSERT_TRUE(s.wait_until([&] { return s.alt_screen() && s.contains("Later"); }));
  const auto back = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.wait_exit(5000));
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - back)
          .count();
  EXPECT_EQ(s.exit_code(), 4);
  EXPECT_GE(waited, 1000);
  EXPECT_LE(waited, 3000);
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

// The terminal of the process (its standard input).
std::string tty_of(pid_t pid) {
  std::error_code error;
  const fs::path tty = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/0", error);
  return error ? "" : tty.string();
}

// Runs a shell command with the process's terminal as standard input and
// gives its output: `stty -g` is the mode as the recording shell writes it.
std::string on_terminal_of(pid_t pid, const std::string& command) {
  std::FILE* pipe = popen(("{ " + command + "; } <> " + tty_of(pid)).c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

std::string terminal_mode(pid_t pid) { return on_terminal_of(pid, "stty -g"); }

class StopTest : public TerminalCheckTest {
 protected:
  void TearDown() override {
    screen_.reset();  // the recording shell ends before its directory goes
    TerminalCheckTest::TearDown();
  }

  // menu as a shell's foreground job, with a sub-menu open over its start
  // menu; keeps the screen of the two menus.
  void start_two_menus() {
    write_menu("s.m",
               "#1 (10,3)[20]\n'Stop', 0\n'Sub', #sub\n'Quit', 7\n\n"
               "#sub (20,6)[12]\n'Sub', #1\n'Seven', 7\n");
    screen_ = start({"s"}, {}, "", kJob);
    const pid_t job = child_running(screen_->pid(), kJob);
    ASSERT_GT(job, 0);
    menu_ = child_running(job, MENU_BIN);
    ASSERT_GT(menu_, 0);
    // A test that fails while menu is stopped leaves no stopped job behind.
    strays_ = {menu_, job};
    ASSERT_TRUE(screen_->wait_for_text("Quit")) << screen_->text();
    screen_->settle();
    screen_->send("\r");
    ASSERT_TRUE(screen_->wait_for_text("Seven"));
    screen_->settle();
    menus_ = screen_->text();
    before_ = read_text(dir_ / "before");
    ASSERT_FALSE(before_.empty());
  }

  // After a continue: both menus exactly, raw mode; then the run ends
  // through Seven with the terminal as it was.
  void expect_taken_again() {
    ASSERT_TRUE(screen_->wait_until([&] {
      return screen_->alt_screen() && screen_->text() == menus_;
    })) << screen_->text();
    EXPECT_NE(terminal_mode(menu_), before_) << "raw mode again";
    EXPECT_FALSE(screen_->cursor_visible());
    screen_->send("\r");  // Seven
    expect_restored(*screen_, 7);
    if (screen_->contains(kDone)) strays_.clear();  // both have ended
  }

  std::unique_ptr<PtyScreen> screen_;
  pid_t menu_ = 0;
  std::string menus_;
  std::string before_;
};

TEST_F(StopTest, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  ASSERT_NO_FATAL_FAILURE(start_two_menus());
  kill(menu_, SIGTSTP);
  ASSERT_TRUE(screen_->wait_until([&] { return stopped(menu_) && !screen_->alt_screen(); }))
      << tail_of(screen_->output());
  screen_->settle();
  EXPECT_EQ(terminal_mode(menu_), before_) << "the terminal is in its normal mode while stopped";
  EXPECT_TRUE(screen_->cursor_visible());
  EXPECT_GT(screen_->output().rfind(kKeypadOff), screen_->output().rfind(kKeypadOn));
  kill(menu_, SIGCONT);
  expect_taken_again();
}

// A stop menu cannot see: meanwhile a shell writes on the screen and puts
// its own mode on the terminal.
TEST_F(StopTest, AnyContinueSetsRawModeAgainAndRepaints) {
  ASSERT_NO_FATAL_FAILURE(start_two_menus());
  kill(menu_, SIGSTOP);
  ASSERT_TRUE(screen_->wait_until([&] { return stopped(menu_); }));
  on_terminal_of(menu_, "stty " + before_.substr(0, before_.find('\n')) + "; echo SHELL SAYS >&0");
  ASSERT_TRUE(screen_->wait_for_text("SHELL SAYS"));
  kill(menu_, SIGCONT);
  expect_taken_again();
}

}  // namespace
