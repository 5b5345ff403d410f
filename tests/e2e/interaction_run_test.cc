// How a run ends: exit codes, what is left on the screen, the cursor, the
// messages of the main loop, commands, time-outs.
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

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

// One item of kMenus chosen, the run ends: its exit code, then what the
// case names of the screen, the cursor and the output (0 and null: not
// checked).
struct RowText {
  int row;
  const char* text;
};

struct EndCase {
  const char* name;
  int downs;
  bool verbose;  // -V before the menu file
  const char* term;
  int exit_code;
  RowText rows[2];
  int blank_from, blank_to;
  int cursor_row, cursor_col;
  const char* screen_has;
  const char* output_has;
};

constexpr char kVt[] = "vt100";
constexpr char kXterm[] = "xterm-256color";

// clang-format off
constexpr EndCase kEndCases[] = {
    // name  downs  -V  term  exit  rows  blank rows  cursor  screen has  output has
    {"ReturnCodeErasesEveryMenuAndLeavesTheCursorOnRow23", 0, false, kVt, 7, {}, 1, 25, 23, 1,
     nullptr, nullptr},
    // The cursor: a carriage return on the row of the highlight.
    {"StayOnTheLastItemKeepsTheMenusOnTheScreen", 1, false, kVt, 7,
     {{3, "         +--------Main--------+"}, {5, "         |Seven stay          |"}}, 0, 0, 5, 1,
     nullptr, nullptr},
    {"ReturnCode255CleansNothingUp", 2, false, kVt, 255, {{6, "         |Fatal               |"}},
     0, 0, 6, 12, nullptr, nullptr},
    // The terminal turns each line feed into CR LF.
    {"JumpToAMissingMenuNamesFileAndMenus", 5, false, kXterm, 255, {}, 0, 0, 0, 0, nullptr,
     "\r\nInvalid menu name. a.m (#main->#nowhere)\a\r\n"},
    {"MenuOfWidthZeroCannotBeOpened", 6, false, kXterm, 255, {}, 0, 0, 0, 0, nullptr,
     "\r\nmopen error. (zero)\a  \r\n"},
    // Command items write from the top left and give the exit code.
    {"CommandWritesFromTheTopLeft", 7, false, kVt, 0, {{1, "hello"}}, 3, 14, 0, 0, nullptr,
     nullptr},
    {"CommandGivesTheExitCode", 8, true, kVt, 3, {}, 0, 0, 0, 0, "return code 3", nullptr},
};
// clang-format on

class InteractionEndCase : public InteractionRun, public ::testing::WithParamInterface<EndCase> {};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

TEST_P(InteractionEndCase, ChosenItemEndsTheRun) {
  const EndCase& c = GetParam();
  write_dos("a.m", kMenus);
  std::vector<std::string> args = {"a"};
  if (c.verbose) args.insert(args.begin(), "-V");
  PtyScreen s(run(args, c.term));
  choose(s, c.downs);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), c.exit_code);
  for (const RowText& row : c.rows) {
    if (row.text != nullptr) {
      EXPECT_EQ(s.row(row.row), row.text);
    }
  }
  if (c.blank_from != 0) {
    EXPECT_TRUE(blank_rows(s, c.blank_from, c.blank_to)) << s.text();
  }
  if (c.cursor_row != 0) {
    EXPECT_EQ(s.cursor_row(), c.cursor_row);
    EXPECT_EQ(s.cursor_col(), c.cursor_col);
  }
  if (c.screen_has != nullptr) {
    EXPECT_TRUE(s.contains(c.screen_has));
  }
  if (c.output_has != nullptr) {
    EXPECT_NE(s.output().find(c.output_has), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Items, InteractionEndCase, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.name);
                         });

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

TEST_F(InteractionEnd, MissingCompanionEndsTheRun) {
  write_dos("c.m", "#main (1,1)[10]\n'Main', 0\n'x', 1\n+, #ghost\n");
  PtyScreen s(run({"c"}));
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 255);
  EXPECT_NE(s.output().find("\r Invalid menu name (ghost).\r\r\n"), std::string::npos);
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
