// How a run ends: exit codes, what is left on the screen, the cursor, the
// messages of the main loop, commands, time-outs.
#include <chrono>
#include <string>

#include "tests/e2e/interaction_e2e.h"

namespace {

using xterm_key::kDown;
using xterm_key::kEnter;
using xterm_key::kEsc;

constexpr char kMenus[] =
    "#main (10,3)[20]\n"
    "'Main', 0\n"
    "'Seven', 7\n"
    "'Seven stay', 7!\n"
    "'Fatal', 255\n"
    "'Sub', #sub\n"
    "'Sub closing', #sub!\n"
    "'Lost', #nowhere\n"
    "'Narrow', #zero\n"
    "'Echo', !'echo hello'\n"
    "'Three', !'exit 3'\n"
    "\n"
    "#sub (25,6)[10]\n"
    "'Sub', #main\n"
    "'Up', #main\n"
    "'Up stay', #main!\n"
    "\n"
    "#zero (1,1)\n"
    "'', 0\n";

using InteractionEnd = InteractionRun;

// Runs the menus, moves down `downs` times and presses Enter.
void choose(PtyScreen& s, int downs) {
  ASSERT_TRUE(s.wait_for_text("Seven"));
  s.settle();
  for (int i = 0; i < downs; ++i) s.send(kDown);
  s.send(kEnter);
}

bool blank_rows(const PtyScreen& s, int from, int to) {
  for (int r = from; r <= to; ++r) {
    if (!s.row(r).empty()) return false;
  }
  return true;
}

TEST_F(InteractionEnd, ReturnCodeErasesEveryMenuAndLeavesTheCursorOnRow23) {
  write_dos("a.m", kMenus);
  PtyScreen s(run({"a"}, "vt100"));
  choose(s, 0);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 7);
  EXPECT_TRUE(blank_rows(s, 1, 25)) << s.text();
  EXPECT_EQ(s.cursor_row(), 23);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST_F(InteractionEnd, StayOnTheLastItemKeepsTheMenusOnTheScreen) {
  write_dos("a.m", kMenus);
  PtyScreen s(run({"a"}, "vt100"));
  choose(s, 1);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 7);
  EXPECT_EQ(s.row(3), "         +--------Main--------+");
  EXPECT_EQ(s.row(5), "         |Seven stay          |");
  // A carriage return on the row of the highlight.
  EXPECT_EQ(s.cursor_row(), 5);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST_F(InteractionEnd, ReturnCode255CleansNothingUp) {
  write_dos("a.m", kMenus);
  PtyScreen s(run({"a"}, "vt100"));
  choose(s, 2);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 255);
  EXPECT_EQ(s.row(6), "         |Fatal               |");
  EXPECT_EQ(s.cursor_row(), 6);
  EXPECT_EQ(s.cursor_col(), 12);
}

TEST_F(InteractionEnd, EscOnATitleWithCode255LeavesTheCursorOnTheRowItRepainted) {
  write_dos("e.m", "#e (10,3)[20]\n'Main', 255\n'One', 1\n'Two', 2\n");
  PtyScreen s(run({"e"}, "vt100"));
  ASSERT_TRUE(s.wait_for_text("Two"));
  s.settle();
  type(s, {kDown});
  s.send(kEsc);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 255);
  EXPECT_EQ(s.row(5), "         |Two                 |");
  EXPECT_FALSE(s.reverse(11, 5));
  // The row painted back in the normal attribute: the cursor on its second
  // text column.
  EXPECT_EQ(s.cursor_row(), 5);
  EXPECT_EQ(s.cursor_col(), 12);
}

TEST_F(InteractionEnd, JumpsKeepOrCloseMenusByNumberAndStay) {
  write_dos("a.m", kMenus);
  {
    // Down to a later menu keeps main beneath; up again closes the sub-menu.
    PtyScreen s(run({"a"}, "vt100"));
    choose(s, 3);
    ASSERT_TRUE(s.wait_for_text("Up stay"));
    s.settle();
    EXPECT_EQ(s.row(3), "         +--------Main--------+");
    EXPECT_EQ(s.row(6), "         |Fatal         +---Sub----+");
    s.send(kEnter);  // Up: back to main
    ASSERT_TRUE(s.wait_until([&] { return s.row(6) == "         |Fatal               |"; }));
    s.send(kEsc);
    ASSERT_TRUE(s.wait_exit());
  }
  {
    // With '!' the rule turns round: going down closes main first, going
    // up keeps the sub-menu beneath.
    PtyScreen s(run({"a"}, "vt100"));
    choose(s, 4);
    ASSERT_TRUE(s.wait_for_text("Up stay"));
    s.settle();
    EXPECT_EQ(s.row(3), "");
    EXPECT_EQ(s.row(6), "                        +---Sub----+");
    type(s, {kDown, kEnter});
    s.settle();
    EXPECT_EQ(s.row(3), "         +--------Main--------+");
    EXPECT_EQ(s.row(6), "         |Fatal               |----+");
    EXPECT_EQ(s.row(8), "         |Sub closing         |y   |");
    s.send(kEsc);
    ASSERT_TRUE(s.wait_exit());
  }
}

TEST_F(InteractionEnd, JumpToAMissingMenuNamesFileAndMenus) {
  const std::string path = write_dos("a.m", kMenus);
  PtyScreen s(run({"a"}));
  choose(s, 5);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 255);
  // The terminal turns each line feed into CR LF.
  EXPECT_NE(s.output().find("\r\nInvalid menu name. a.m (#main->#nowhere)\a\r\n"),
            std::string::npos);
}

TEST_F(InteractionEnd, MenuOfWidthZeroCannotBeOpened) {
  write_dos("a.m", kMenus);
  PtyScreen s(run({"a"}));
  choose(s, 6);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 255);
  EXPECT_NE(s.output().find("\r\nmopen error. (zero)\a  \r\n"), std::string::npos);
}

TEST_F(InteractionEnd, MissingCompanionEndsTheRun) {
  write_dos("c.m", "#main (1,1)[10]\n'Main', 0\n'x', 1\n+, #ghost\n");
  PtyScreen s(run({"c"}));
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 255);
  EXPECT_NE(s.output().find("\r Invalid menu name (ghost).\r\r\n"), std::string::npos);
}

TEST_F(InteractionEnd, CommandItemsWriteFromTheTopLeftAndGiveTheExitCode) {
  write_dos("a.m", kMenus);
  {
    PtyScreen s(run({"a"}, "vt100"));
    choose(s, 7);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.row(1), "hello");
    EXPECT_TRUE(blank_rows(s, 3, 14)) << s.text();
  }
  {
    PtyScreen s(run({"-V", "a"}, "vt100"));
    choose(s, 8);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 3);
    EXPECT_TRUE(s.contains("return code 3"));
  }
}

TEST_F(InteractionEnd, FailedStoreOfAnInputMenuCountsAsTheTitle) {
  // The store target's directory does not exist: the input loop reports
  // -1, which names no item; the run goes on as if the title was chosen.
  write_dos("i.m", "#in (1,1)[20]\n'Type', 6\n'Name ____', 1, >nodir/x.txt\n");
  PtyScreen s(run({"i"}));
  ASSERT_TRUE(s.wait_for_text("Name"));
  s.settle();
  s.send("ab\r");
  ASSERT_TRUE(s.wait_for_text("nodir/x.txt: No such file or directory")) << s.text();
  s.send("k");  // the message waits for a key
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 6);
}

TEST_F(InteractionEnd, TimeOutChoosesItsItemWithinASecondOfTheTime) {
  write_dos("t.m", "#t (1,1)[20]\n'Wait', 0\n'Now', 1\n'Later', 4, \"2\n");
  PtyScreen s(run({"t"}));
  ASSERT_TRUE(s.wait_for_text("Later"));
  const auto shown = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.wait_exit(5000));
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - shown)
                          .count();
  EXPECT_EQ(s.exit_code(), 4);
  EXPECT_GE(waited, 1000);
  EXPECT_LE(waited, 3000);
}

}  // namespace
