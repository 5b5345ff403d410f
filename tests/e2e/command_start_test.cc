// Commands of menu items as the real program starts them: the words a
// program gets (wildcards matched, argv[0] as written) and the message of
// a command that cannot start, on the terminal while the command's turn
// lasts.
#include <string>

#include "tests/e2e/interaction_e2e.h"

namespace {

using CommandStart = InteractionRun;

constexpr char kMenu[] =
    "#main (10,5)[30]\n"
    "'Commands', 0\n"
    "'Words', #main, !'argv_probe *.m \"*.m\" [b]* .* none* > out'\n"
    "'Missing', #main, !'nosuchprog'\n"
    "'Denied', #main, !'./plain'\n";

TEST_F(CommandStart, ProgramsGetTheirWordsAsAShellGivesThem) {
  write_dos("c.m", kMenu);
  write_file("a.m", "");
  write_file("b.txt", "");
  write_file(".dot", "");
  PtyScreen s(menu_options({"c"}, {"TERM=vt100", "LC_ALL=C.UTF-8"}, TEST_PROGRAMS_DIR));
  ASSERT_TRUE(s.wait_for_text("Denied"));
  s.settle();
  s.send(xterm_key::kEnter);
  ASSERT_TRUE(s.wait_until([&] { return read_file("out").find("extra=") != std::string::npos; }));
  const std::string out = read_file("out");
  EXPECT_NE(out.find("argv[0]=argv_probe\n"
                     "argv[1]=a.m\n"
                     "argv[2]=c.m\n"
                     "argv[3]=*.m\n"
                     "argv[4]=b.txt\n"
                     "argv[5]=.dot\n"
                     "argv[6]=none*\n"
                     "fd0="),
            std::string::npos)
      << out;
  s.send(xterm_key::kEsc);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 0);
}

TEST_F(CommandStart, ACommandThatCannotStartIsToldOnTheTerminal) {
  write_dos("c.m", kMenu);
  write_file("plain", "#!/bin/sh\n");  // not executable
  struct {
    int downs;
    const char* message;
  } cases[] = {
      {1, "menu: nosuchprog: command not found"},
      {2, "menu: ./plain: Permission denied"},
  };
  for (const auto& c : cases) {
    PtyScreen s(run({"c"}, "vt100"));
    ASSERT_TRUE(s.wait_for_text("Denied"));
    s.settle();
    for (int i = 0; i < c.downs; ++i) s.send(xterm_key::kDown);
    s.send(xterm_key::kEnter);
    // Written from the top-left corner, where the command's own output
    // would start; the menu goes on.
    ASSERT_TRUE(s.wait_until([&] { return s.row(1) == c.message; })) << s.text();
    s.settle();
    EXPECT_NE(s.row(5).find("Commands"), std::string::npos) << s.text();
    EXPECT_EQ(s.row(1), c.message);
    s.send(xterm_key::kEsc);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 0);
  }
}

TEST_F(CommandStart, ACommandTooLongIsToldOnTheUsersScreen) {
  // As the message of a command that cannot start, it goes where the
  // command's output would, on the screen the user keeps after the run,
  // not on the menu screen that the repaint clears.  (A value of 131068
  // bytes makes a command past the longest one, 128 KiB.)
  write_dos("long.m", "#main (2,2)[30]\n'Commands', 0\n'Long', #main, !'rm -rf $(D)/cache'\n");
  PtyScreen s(menu_options(
      {"long"}, {"TERM=xterm-256color", "LC_ALL=C", "D=" + std::string(128 * 1024 - 4, 'd')}));
  ASSERT_TRUE(s.wait_for_text("Long"));
  s.settle();
  s.send(xterm_key::kEnter);
  s.settle();
  EXPECT_TRUE(s.contains("|Long  ")) << s.text();  // the menu is back
  s.send(xterm_key::kEsc);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 0);
  EXPECT_TRUE(s.contains("command too long. (Long)")) << s.text();
}

}  // namespace
