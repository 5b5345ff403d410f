// How menu meets the terminal it is given: a terminal that cannot move the
// cursor is refused before anything is drawn, and scripts that redirect
// standard input or output hand menu the terminal with </dev/tty and
// >/dev/tty.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/menu_run_fixture.h"

namespace {

constexpr char kTools[] =
    "#tools (5,3)[20]\n"
    "'Tools', 0\n"
    "'Build', 3\n"
    "'Test', 4\n"
    "'Clean', 5\n";

// A terminal description with everything menu needs but cursor addressing.
constexpr char kNoCursorAddressing[] =
    "nocm|a terminal without cursor addressing,\n"
    "\tcols#80, lines#24,\n"
    "\tclear=\\E[H\\E[2J, sc=\\E7, rc=\\E8, cub1=^H, sgr0=\\E[m,\n";

class TerminalUse : public MenuRunFixture {
 protected:
  // A shell on the pseudo-terminal running `script`, with MENU the program.
  PtyOptions shell(const std::string& script, std::vector<std::string> env) const {
    const char* path = std::getenv("PATH");
    env.push_back("LC_ALL=C.UTF-8");
    env.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
    env.push_back(std::string("MENU=") + MENU_BIN);
    return {.argv = {"/bin/sh", "-c", script}, .env = env, .cwd = dir_};
  }
  // Waits until the program has answered a key and gone quiet.
  static void key(PtyScreen& s, const std::string& bytes) {
    const size_t before = s.output().size();
    s.send(bytes);
    s.wait_until([&] { return s.output().size() > before; });
    s.settle(80);
  }
};

TEST_F(TerminalUse, ATerminalThatCannotMoveTheCursorIsRefusedUntouched) {
  write_dos("tools.m", kTools);
  write_file("nocm.src", kNoCursorAddressing);
  const bool have_tic =
      std::system(("cd '" + dir_ + "' && tic -o terminfo nocm.src 2>/dev/null").c_str()) == 0;
  struct Case {
    std::string term;
    std::string message;  // standard error, as the terminal shows it
  };
  std::vector<Case> cases = {
      {"dumb",
       "termcap sc,rc not defined.(term=dumb)\a\r\n"
       "menu: the terminal (dumb) cannot move the cursor\r\n"},
  };
  // Without tic (ncurses' compiler) only dumb is tried.
  if (have_tic) cases.push_back({"nocm", "menu: the terminal (nocm) cannot move the cursor\r\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE("TERM=" + c.term);
    // The terminal's modes before and after, compared by the shell.
    PtyScreen s(
        shell("stty -g >before; echo go; $MENU tools; echo status=$?; stty -g | cmp -s - before "
              "&& echo modes kept",
              {"TERM=" + c.term, "TERMINFO=" + dir_ + "/terminfo"}));
    ASSERT_TRUE(s.wait_for_text("modes kept")) << s.output();
    const std::string& out = s.output();
    const size_t from = out.find("go\r\n") + 4;
    EXPECT_EQ(out.substr(from, out.find("status=") - from), c.message);
    EXPECT_TRUE(s.contains("status=255"));
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "nothing drawn, nothing sent";
  }
}

// Keys from the terminal while standard input is a pipe that a loop reads.
TEST_F(TerminalUse, ALoopThatReadsAPipeGivesMenuTheTerminal) {
  write_dos("tools.m", kTools);
  PtyScreen s(
      shell("printf 'h1\\nh2\\n' | while read h; do $MENU tools </dev/tty; echo \"$h:$?\"; done; "
            "echo loop done",
            {"TERM=xterm-256color"}));
  ASSERT_TRUE(s.wait_for_text("Build")) << s.text();
  s.settle();
  key(s, "\x1bOB");
  s.send("\r");
  // The line goes to the shell's screen, which the next run may cover
  // before the screen is looked at: it is looked for in what was sent.
  ASSERT_TRUE(s.wait_until([&] { return s.output().find("h1:4") != std::string::npos; }))
      << s.text();
  const size_t second_run = s.output().find("h1:4");
  ASSERT_TRUE(s.wait_until([&] {
    return s.output().find("Build", second_run) != std::string::npos;
  })) << s.text();
  s.settle();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text("loop done")) << s.text();
  EXPECT_TRUE(s.contains("h2:3")) << s.text();
}

// The screen on the terminal, opened anew, while the output is captured.
TEST_F(TerminalUse, CapturedOutputWithTheScreenOnDevTty) {
  write_dos("tools.m", kTools);
  for (const std::string term : {"xterm-256color", "linux"}) {
    SCOPED_TRACE("TERM=" + term);
    PtyScreen s(
        shell("x=$($MENU tools >/dev/tty); echo \"status=$? captured=[$x]\"", {"TERM=" + term}));
    ASSERT_TRUE(s.wait_for_text("Build")) << s.text();
    s.settle();
    EXPECT_EQ(s.row(3), "    +-------Tools--------+");
    EXPECT_TRUE(s.reverse(6, 4)) << "the highlight on Build";
    key(s, "\x1b[B");
    EXPECT_TRUE(s.reverse(6, 5)) << "Down moved it to Test";
    s.send("\x1b[B\r");
    ASSERT_TRUE(s.wait_for_text("status=")) << s.text();
    s.settle();
    EXPECT_TRUE(s.contains("status=5 captured=[]")) << s.text();
  }
}

}  // namespace
