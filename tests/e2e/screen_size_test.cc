// Menus on screens of any size: the frame always lies inside the screen, a
// menu taller than the screen pages, one that would cross an edge moves in,
// one wider than the screen is cut, a resize repaints a clean screen; and
// file-fed menus at the end of their file.
#include <string>
#include <vector>

#include "tests/e2e/interaction_e2e.h"

namespace {

using xterm_key::kDown;
using xterm_key::kEnter;
using xterm_key::kEsc;
using xterm_key::kNext;

class ScreenSize : public InteractionRun {
 protected:
  PtyOptions sized(std::vector<std::string> args, int cols, int rows) {
    PtyOptions options = run(std::move(args));
    options.cols = cols;
    options.rows = rows;
    return options;
  }

  // The 200 items "Item 1" .. "Item 200" of a menu of automatic height;
  // each ends the run with its number.
  static std::string long_menu() {
    std::string text = "#big (5,2)[12]\n'Big', 0\n";
    for (int i = 1; i <= 200; ++i) {
      text += "'Item " + std::to_string(i) + "', " + std::to_string(i) + "\n";
    }
    return text;
  }
  // Item n's row of that menu.
  static std::string item_row(int n) {
    const std::string label = "Item " + std::to_string(n);
    return "    |" + label + std::string(12 - label.size(), ' ') + "|";
  }

  // Waits until the program has answered the keys and gone quiet.
  static void keys(PtyScreen& s, const std::string& bytes) {
    const size_t before = s.output().size();
    s.send(bytes);
    s.wait_until([&] { return s.output().size() > before; });
    s.settle(80);
  }
};

TEST_F(ScreenSize, ExampleMenusFitSmallMiddleAndLargeScreens) {
  // A menu's top and bottom lines: the screen rows and their text.
  struct Frame {
    int top_row;
    std::string top;
    int bottom_row;
    std::string bottom;
  };
  struct Case {
    int cols, rows;
    Frame main, notes;
  };
  const std::string rule_38 = "+" + std::string(38, '-') + "+";
  const Frame main_80 = {3, std::string(19, ' ') + "+---------------Main menu----------------+", 15,
                         std::string(19, ' ') + "+" + std::string(40, '-') + "+"};
  const Frame notes_80 = {
      5, "     +----------------Notes - Enter: next page  Esc: back-----------------+", 16,
      "     +" + std::string(68, '-') + "+"};
  const Case kCases[] = {
      // The 42 and 70 columns do not fit 40: cut to 40, at the left edge;
      // there the last row stays free, so 9 of the 10 rows show.
      {40,
       12,
       {1, "+--------------Main menu---------------+", 11, rule_38},
       {1, "+-Notes - Enter: next page  Esc: back--+", 11, rule_38}},
      {80, 25, main_80, notes_80},
      {200, 60, main_80, notes_80},
  };
  auto expect_frame = [](const PtyScreen& s, const Frame& f) {
    EXPECT_EQ(s.row(f.top_row), f.top) << s.text();
    EXPECT_EQ(s.row(f.bottom_row), f.bottom) << s.text();
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    PtyOptions options = sized({"main"}, c.cols, c.rows);
    options.cwd = EXAMPLES_DIR;
    PtyScreen s(options);
    ASSERT_TRUE(s.wait_for_text("Main menu"));
    s.settle();
    expect_frame(s, c.main);
    EXPECT_EQ(s.row(c.main.bottom_row + 1), "");
    keys(s, std::string(kDown) + kEnter);
    ASSERT_TRUE(s.wait_for_text("Notes - Enter"));
    s.settle();
    expect_frame(s, c.notes);
    EXPECT_EQ(s.row(c.rows), "");
    keys(s, kEsc);
    keys(s, kEsc);
    ASSERT_TRUE(s.wait_exit());
  }
}

TEST_F(ScreenSize, TallMenuPagesInsideTheFrameOnEveryScreen) {
  write_dos("big.m", long_menu());
  const struct { int cols, rows; } kSizes[] = {{40, 12}, {80, 25}, {200, 60}};
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    PtyScreen s(sized({"big"}, size.cols, size.rows));
    ASSERT_TRUE(s.wait_for_text("Item 1"));
    s.settle();
    const int window = size.rows - 2;  // moved up to row 1, frame on the last row
    const std::string bottom = "    +------------+";
    EXPECT_EQ(s.row(1), "    +----Big-----+");
    EXPECT_EQ(s.row(size.rows), bottom);
    EXPECT_EQ(s.row(size.rows - 1), item_row(window));
    // PgDn: the next window, the highlight on its first row.
    keys(s, kNext);
    EXPECT_EQ(s.row(2), item_row(window + 1));
    EXPECT_EQ(reversed_rows(s, 1, size.cols), std::vector<int>{2});
    // Down to the last row and one further: the window scrolls, the
    // highlight stays on the last row, the frame stays.
    std::string downs;
    for (int i = 0; i < window; ++i) downs += kDown;
    s.send(downs);
    ASSERT_TRUE(s.wait_until([&] { return s.row(2) == item_row(window + 2); })) << s.text();
    s.settle();
    EXPECT_EQ(reversed_rows(s, 1, size.cols), std::vector<int>{size.rows - 1});
    EXPECT_EQ(s.row(size.rows - 1), item_row(2 * window + 1));
    EXPECT_EQ(s.row(2), item_row(window + 2));
    EXPECT_EQ(s.row(size.rows), bottom);
    s.send(kEnter);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 2 * window + 1);
  }
}

TEST_F(ScreenSize, MenuAtTheEdgeMovesInAndWideMenuIsCut) {
  struct Case {
    const char* menus;
    int cols, rows;
    int top;                           // the screen row of the top line
    std::vector<std::string> picture;  // from that row on
    const char* shown;                 // a text that tells the menu is drawn
  };
  const Case kCases[] = {
      // Crossing the right and the bottom edge: in by 3 columns and up by 2
      // rows; it reaches the last column, so the last row stays free.
      {"#e (62,22)[20]\n'Edge', 0\n'One', 1\n'Two', 2\n'Three', 3\n",
       80,
       25,
       20,
       {std::string(58, ' ') + "+--------Edge--------+",
        std::string(58, ' ') + "|One                 |",
        std::string(58, ' ') + "|Two                 |",
        std::string(58, ' ') + "|Three               |",
        std::string(58, ' ') + "+--------------------+", ""},
       "Three"},
      // Crossing the bottom edge only: up by 2, down to the last row.
      {"#b (10,24)[10]\n'Low', 0\n'One', 1\n'Two', 2\n",
       80,
       25,
       22,
       {"         +---Low----+", "         |One       |", "         |Two       |",
        "         +----------+"},
       "Two"},
      // Far off the screen and wider than it: at the left edge, cut, and
      // up to the last row but one.
      {"#f (300,90)[500*300]\n'Far', 0\n'One', 1\n'Two', 2\n",
       80,
       25,
       21,
       {"+" + std::string(37, '-') + "Far" + std::string(38, '-') + "+",
        "|One" + std::string(75, ' ') + "|", "|Two" + std::string(75, ' ') + "|",
        "+" + std::string(78, '-') + "+", ""},
       "Two"},
      // Before the screen's first row and column: at its corner.
      {"#n (-5,0)[6]\n'Neg', 0\n'One', 1\n",
       80,
       25,
       1,
       {"+-Neg--+", "|One   |", "+------+", ""},
       "One"},
      // Wider than the screen: cut to it; the title is cut inside the
      // frame's corners.
      {"#w (5,2)[60]\n'A title of more than forty columns, cut to the frame', 0\n"
       "'A label that is much longer than the forty columns', 1\n",
       40,
       12,
       2,
       {"+A title of more than forty columns, cu+", "|A label that is much longer than the f|",
        "+--------------------------------------+", ""},
       "label"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.menus);
    write_dos("edge.m", c.menus);
    PtyScreen s(sized({"edge"}, c.cols, c.rows));
    ASSERT_TRUE(s.wait_for_text(c.shown));
    s.settle();
    for (size_t i = 0; i < c.picture.size(); ++i) {
      EXPECT_EQ(s.row(c.top + int(i)), c.picture[i]) << s.text();
    }
    s.send(kEsc);
    ASSERT_TRUE(s.wait_exit());
  }
}

// An input menu whose input item lies below the rows the screen has: the
// window shows that row, and the field is edited there, inside the frame.
TEST_F(ScreenSize, InputItemBelowTheScreenIsShownAndEdited) {
  std::string menus = "#in (1,1)[20]\n'Input', 0\n";
  for (int i = 1; i <= 14; ++i) menus += "'line " + std::to_string(i) + "', 0\n";
  menus += "'Name: ______', 5, >NAME.TXT\n'after', 0\n";
  write_dos("in.m", menus);
  PtyScreen s(sized({"in"}, 40, 12));
  ASSERT_TRUE(s.wait_for_text("Name"));
  s.settle();
  // Ten rows fit: items 6 to 15, the input item on the last of them.
  EXPECT_EQ(s.row(2), "|line 6              |") << s.text();
  EXPECT_EQ(s.row(11), "|Name: ______        |");
  EXPECT_EQ(s.row(12), "+--------------------+");
  EXPECT_EQ(s.cursor_row(), 11);
  keys(s, "abc");
  EXPECT_EQ(s.row(11), "|Name: abc___        |");
  // Six rows on a screen of 8: the window and the field move with it.
  const size_t before = s.output().size();
  s.resize(40, 8);
  ASSERT_TRUE(s.wait_until([&] { return s.output().size() > before; }));
  s.settle(150);
  EXPECT_EQ(s.row(2), "|line 10             |") << s.text();
  EXPECT_EQ(s.row(7), "|Name: abc___        |");
  EXPECT_EQ(s.row(8), "+--------------------+");
  keys(s, "d");
  EXPECT_EQ(s.row(7), "|Name: abcd__        |");
  EXPECT_EQ(s.cursor_row(), 7);
  s.send(kEnter);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 5);
  EXPECT_EQ(read_file("NAME.TXT"), "abcd\n");
}

TEST_F(ScreenSize, ResizeToASmallerScreenRepaintsWithoutFragments) {
  std::string sub = "#sub (70,25)[45*12]\n'Sub menu', #main\n";
  for (char c = 'A'; c <= 'L'; ++c) sub += "'" + std::string(1, c) + "', 1\n";
  write_dos("two.m",
            "#main (50,10)[40]\n'Main', 0\n'Open the sub menu', #sub\n'Second', 2\n'Third', 3\n"
            "\n" +
                sub);
  PtyScreen s(sized({"two"}, 120, 40));
  ASSERT_TRUE(s.wait_for_text("Second"));
  keys(s, kEnter);
  ASSERT_TRUE(s.wait_for_text("Sub menu"));
  keys(s, std::string(kDown) + kDown);
  EXPECT_EQ(reversed_rows(s, 92, 116), std::vector<int>{28});  // C, right of main
  const size_t before = s.output().size();
  s.resize(60, 20);
  ASSERT_TRUE(s.wait_until([&] { return s.output().size() > before; }));
  s.settle(150);
  // A terminal may keep, move or wrap the old picture when it shrinks (this
  // emulator drops what falls off it): the repaint begins with a clear.
  const std::string repaint = s.output().substr(before);
  ASSERT_NE(repaint.find("\x1b[2J"), std::string::npos);
  EXPECT_LT(repaint.find("\x1b[2J"), repaint.find("+-"));
  // The sub menu moved in by 57 columns and up by 19 rows and covers the
  // main menu, which moved in by 31 columns; nothing else is left.
  const std::string pad(13, ' ');
  std::string expected;
  for (int r = 1; r <= 5; ++r) expected += "\n";
  expected += pad + "+------------------Sub menu-------------------+\n";
  for (char c = 'A'; c <= 'L'; ++c) {
    expected += pad + "|" + std::string(1, c) + std::string(44, ' ') + "|\n";
  }
  expected += pad + "+---------------------------------------------+\n";
  EXPECT_EQ(s.text(), expected);
  EXPECT_EQ(reversed_rows(s, 1, 60), std::vector<int>{9});  // C, still highlighted
  // And back to the main menu, which is drawn at its fitted place.
  keys(s, kEsc);
  ASSERT_TRUE(s.wait_until([&] { return !s.contains("Sub menu"); }));
  s.settle();
  EXPECT_EQ(s.row(10), "                  +------------------Main------------------+");
  s.send(kEsc);
  ASSERT_TRUE(s.wait_exit());
}

// A file of exactly two pages (and one of two pages and a line): the page
// keys never go on to an empty page, and a "<<" menu opened again after its
// last page starts again at the first line.
TEST_F(ScreenSize, FileFedMenusStopAtTheLastPageAndStartAgain) {
  for (const int lines : {8, 9}) {
    SCOPED_TRACE(lines);
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
    write_dos("list.txt", text);
    write_dos("pick.m",
              "#pick (1,1)[12*4]\n'Pick', 0, <list.txt\n'a', 11, 1\n'b', 12, 2\n"
              "'c', 13, 3\n'd', 14, 4\n"
              "\n"
              "#more (20,1)[12*4]\n'More', 0, <<list.txt\n, #more\n, #more\n, #more\n, #more\n");
    {
      PtyScreen s(run({"pick.m"}));
      ASSERT_TRUE(s.wait_for_text("line 4"));
      keys(s, kNext);
      EXPECT_EQ(s.row(2), "|line 5      |");
      if (lines == 9) {
        keys(s, kNext);
        EXPECT_EQ(s.row(2), "|line 9      |");
        EXPECT_EQ(s.row(3), "|            |") << s.text();  // the rows stay
      }
      // Next on the last page leaves it as it is, and sends nothing.
      const std::string page = s.text();
      const size_t before = s.output().size();
      s.send(std::string(kNext) + kNext);
      s.settle(150);
      EXPECT_EQ(s.text(), page);
      EXPECT_EQ(s.output().size(), before);
      s.send("1");
      ASSERT_TRUE(s.wait_exit());
      EXPECT_EQ(s.exit_code(), 11);
    }
    PtyScreen s(run({"pick.m", "#more"}));
    ASSERT_TRUE(s.wait_for_text("line 4"));
    const std::vector<std::string> firsts =
        lines == 8 ? std::vector<std::string>{"line 5", "line 1", "line 5"}
                   : std::vector<std::string>{"line 5", "line 9", "line 1"};
    for (const std::string& first : firsts) {
      s.send(kEnter);
      ASSERT_TRUE(s.wait_until([&] { return s.row(2).find(first + " ") != std::string::npos; }))
          << first << "\n"
          << s.text();
      if (first == "line 9") {
        // One row: the frame shrinks, and the rows it left are blank.
        s.settle();
        EXPECT_EQ(s.row(3), "                   +------------+");
        EXPECT_EQ(s.row(4), "");
        EXPECT_EQ(s.row(6), "");
      }
    }
    s.send(kEsc);
    ASSERT_TRUE(s.wait_exit());
  }
}

// A hot-key menu shows its file a window at a time: on a screen with rows
// for 4 of its 8, a page is 4 lines, and no line is passed over.
TEST_F(ScreenSize, HotKeyFilePagesAreAsLongAsTheWindow) {
  std::string text;
  for (int i = 1; i <= 20; ++i) text += "line " + std::to_string(i) + "\n";
  write_dos("list.txt", text);
  std::string menus = "#pick (1,1)[12*8]\n'Pick', 0, <list.txt\n";
  for (int i = 1; i <= 8; ++i)
    menus += "'x', " + std::to_string(10 + i) + ", " + std::to_string(i) + "\n";
  write_dos("pick.m", menus);
  PtyScreen s(sized({"pick.m"}, 40, 6));
  ASSERT_TRUE(s.wait_for_text("line 4"));
  s.settle();
  EXPECT_EQ(s.row(6), "+------------+");
  keys(s, kNext);
  EXPECT_EQ(s.row(2), "|line 5      |");
  EXPECT_EQ(s.row(5), "|line 8      |");
  // A taller screen: the page is read again from its first line, longer.
  const size_t before = s.output().size();
  s.resize(40, 12);
  ASSERT_TRUE(s.wait_until([&] { return s.output().size() > before; }));
  s.settle(150);
  EXPECT_EQ(s.row(2), "|line 5      |") << s.text();
  EXPECT_EQ(s.row(9), "|line 12     |");
  EXPECT_EQ(s.row(10), "+------------+");
  keys(s, kNext);
  EXPECT_EQ(s.row(2), "|line 13     |");
  s.send("2");  // the second row
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 12);
}

}  // namespace
