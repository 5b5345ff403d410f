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
  struct Case {
    int cols, rows;
    std::vector<std::string> main;  // screen rows 1 .. from the first frame line
    int main_top;                   // the row of the main menu's top line
    std::string notes_top;          // the top line of the notes menu
    int notes_row;
  };
  const std::string main_40 = "+--------------Main menu---------------+";
  const Case kCases[] = {
      // The 42 columns do not fit 40: cut to 40, at the left edge; at the
      // right edge the last row stays free, so 9 of the 10 rows show.
      {40, 12, {main_40, "|Tools                                 |"}, 1,
       "+-Notes - Enter: next page  Esc: back--+", 1},
      {80, 25, {"                   +---------------Main menu----------------+"}, 3,
       "     +----------------Notes - Enter: next page  Esc: back-----------------+", 5},
      {200, 60, {"                   +---------------Main menu----------------+"}, 3,
       "     +----------------Notes - Enter: next page  Esc: back-----------------+", 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    PtyOptions options = sized({"main"}, c.cols, c.rows);
    options.cwd = EXAMPLES_DIR;
    PtyScreen s(options);
    ASSERT_TRUE(s.wait_for_text("Main menu"));
    s.settle();
    for (size_t i = 0; i < c.main.size(); ++i) EXPECT_EQ(s.row(c.main_top + int(i)), c.main[i]);
    const int bottom = c.cols == 40 ? 11 : 14;
    EXPECT_EQ(s.row(bottom).find('+'), c.cols == 40 ? 0u : 19u) << s.text();
    EXPECT_EQ(s.row(bottom + 1), "") << s.text();
    EXPECT_EQ(s.row(c.rows), "");
    keys(s, std::string(kDown) + kEnter);
    ASSERT_TRUE(s.wait_for_text("Notes - Enter"));
    s.settle();
    EXPECT_EQ(s.row(c.notes_row), c.notes_top) << s.text();
    // Ten lines of notes; on 12 rows the window shows nine and scrolls.
    const int notes_bottom = c.cols == 40 ? 11 : 16;
    EXPECT_EQ(s.row(notes_bottom).substr(0, c.cols == 40 ? 2 : 7),
              c.cols == 40 ? "+-" : "     +-")
        << s.text();
    keys(s, kEsc);
    keys(s, kEsc);
    ASSERT_TRUE(s.wait_exit());
  }
}

TEST_F(ScreenSize, TallMenuPagesInsideTheFrameOnEveryScreen) {
  write_dos("big.m", long_menu());
  const struct {
    int cols, rows;
  } kSizes[] = {{40, 12}, {80, 25}, {200, 60}};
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
    keys(s, downs);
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
      {"#e (62,22)[20]\n'Edge', 0\n'One', 1\n'Two', 2\n'Three', 3\n", 80, 25, 20,
       {std::string(58, ' ') + "+--------Edge--------+",
        std::string(58, ' ') + "|One                 |",
        std::string(58, ' ') + "|Two                 |",
        std::string(58, ' ') + "|Three               |",
        std::string(58, ' ') + "+--------------------+", ""},
       "Three"},
      // Crossing the bottom edge only: up by 2, down to the last row.
      {"#b (10,24)[10]\n'Low', 0\n'One', 1\n'Two', 2\n", 80, 25, 22,
       {"         +---Low----+", "         |One       |", "         |Two       |",
        "         +----------+"},
       "Two"},
      // Wider than the screen: cut to it; the title is cut to the frame.
      {"#w (5,2)[60]\n'A title of more than forty columns, cut to the frame', 0\n"
       "'A label that is much longer than the forty columns', 1\n",
       40, 12, 2,
       {"A title of more than forty columns, cut",
        "|A label that is much longer than the f|",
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
    }
    s.send(kEsc);
    ASSERT_TRUE(s.wait_exit());
  }
}

}  // namespace
