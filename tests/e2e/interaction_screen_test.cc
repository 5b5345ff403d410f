// What the user sees of standard menus: the frame, the title, the
// highlight, sub-menus over their parents, scrolling and the keys that
// move, a resized terminal, Japanese labels.
#include <string>

#include "tests/e2e/interaction_e2e.h"

namespace {

using xterm_key::kDown;
using xterm_key::kEnter;
using xterm_key::kEsc;
using xterm_key::kF3;
using xterm_key::kNext;
using xterm_key::kPrev;
using xterm_key::kUp;

constexpr char kMenus[] =
    "#main (10,3)[20]\n"
    "'Main', 0\n"
    "'Edit', 7\n"
    "'Sub menu', #sub\n"
    "'Stay', 7!\n"
    "-\n"
    "'Fatal', 255\n"
    "\n"
    "#sub (20,6)[16]\n"
    "'Sub', #main\n"
    "'Back', #main\n"
    "'Quit', 9\n";

using InteractionScreen = InteractionRun;

TEST_F(InteractionScreen, FrameCentredTitleAndHighlightOnTheRightRow) {
  write_dos("a.m", kMenus);
  PtyScreen s(run({"a"}));
  ASSERT_TRUE(s.wait_for_text("Edit"));
  s.settle();
  EXPECT_EQ(s.row(3), "         +--------Main--------+");
  EXPECT_EQ(s.row(4), "         |Edit                |");
  EXPECT_EQ(s.row(7), "         |--------------------|");
  EXPECT_EQ(s.row(9), "         +--------------------+");
  EXPECT_EQ(reversed_rows(s, 1, 80), std::vector<int>{4});
  EXPECT_TRUE(s.reverse(11, 4));
  EXPECT_TRUE(s.reverse(30, 4));
  EXPECT_FALSE(s.reverse(10, 4));
  EXPECT_FALSE(s.reverse(31, 4));
  EXPECT_FALSE(s.cursor_visible());
  type(s, {kDown});
  EXPECT_EQ(reversed_rows(s, 1, 80), std::vector<int>{5});
  // Down skips the separator: Stay, then Fatal.
  type(s, {kDown, kDown});
  EXPECT_EQ(reversed_rows(s, 1, 80), std::vector<int>{8});
  s.send(kEsc);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 0);
}

TEST_F(InteractionScreen, SubMenuIsDrawnOverItsParentAndErasedOnTheWayBack) {
  write_dos("a.m", kMenus);
  PtyScreen s(run({"a"}));
  ASSERT_TRUE(s.wait_for_text("Edit"));
  type(s, {kDown, kEnter});
  ASSERT_TRUE(s.wait_for_text("Back"));
  s.settle();
  EXPECT_EQ(s.row(5), "         |Sub menu            |");
  EXPECT_EQ(s.row(6), "         |Stay     +------Sub-------+");
  EXPECT_EQ(s.row(7), "         |---------|Back            |");
  EXPECT_EQ(s.row(8), "         |Fatal    |Quit            |");
  EXPECT_EQ(s.row(9), "         +---------+----------------+");
  // Enter leaves the parent's highlight where it was.
  EXPECT_EQ(reversed_rows(s, 1, 80), (std::vector<int>{5, 7}));
  EXPECT_EQ(reversed_rows(s, 32, 36), std::vector<int>{7});
  s.send(kEsc);  // the title: back to main, which comes first
  ASSERT_TRUE(s.wait_until([&] { return s.row(6) == "         |Stay                |"; }));
  s.settle();
  EXPECT_EQ(s.row(7), "         |--------------------|");
  EXPECT_EQ(s.row(9), "         +--------------------+");
  EXPECT_EQ(s.row(10), "");
  // The highlight starts again on the item chosen last.
  EXPECT_EQ(reversed_rows(s, 1, 80), std::vector<int>{5});
  s.send(kEsc);
  ASSERT_TRUE(s.wait_exit());
}

TEST_F(InteractionScreen, KeysMoveScrollPageAndChooseInALongList) {
  write_dos("list.m",
            "#list (5,2)[12*3]\n'List', 0\n'Apple', 1\n'Banana', 2\n'Cherry', 3\n"
            "'Date', 4\n'Elder', 5\n'Fig', 6\n'Grape', 7\n'-', 0\n");
  PtyScreen s(run({"list"}));
  ASSERT_TRUE(s.wait_for_text("Cherry"));
  s.settle();
  auto window = [&] { return s.row(3) + "/" + s.row(4) + "/" + s.row(5); };
  // Up wraps to the last item, which has no action: the highlight goes on
  // up to Grape, the window at the end.
  type(s, {kUp});
  EXPECT_EQ(window(), "    |Fig         |/    |Grape       |/    |-           |");
  EXPECT_EQ(reversed_rows(s, 1, 80), std::vector<int>{4});
  type(s, {kDown});  // and back to the first
  EXPECT_EQ(window(), "    |Apple       |/    |Banana      |/    |Cherry      |");
  type(s, {kNext});
  EXPECT_EQ(window(), "    |Date        |/    |Elder       |/    |Fig         |");
  EXPECT_EQ(reversed_rows(s, 1, 80), std::vector<int>{3});
  type(s, {kPrev});
  EXPECT_EQ(reversed_rows(s, 1, 80), std::vector<int>{3});
  EXPECT_EQ(s.row(3), "    |Apple       |");
  type(s, {"g"});  // the hot key G, outside the window
  EXPECT_EQ(s.row(5), "    |Grape       |");
  EXPECT_EQ(reversed_rows(s, 1, 80), std::vector<int>{5});
  s.send(kF3);  // by number, whatever the window shows
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 3);
}

TEST_F(InteractionScreen, ShiftJisLabelsAreCutAtACharacterBoundary) {
  // 日本語のラベル: the 9th byte is the lead byte of ラ.
  write_dos("jp.m",
            "#jp (3,2)[9]\n'\x83\x81\x83\x6a\x83\x85\x81\x5b', 0\n"
            "'\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x89\x83\x78\x83\x8b', 1\n'ok', 2\n");
  PtyScreen s(run({"jp"}));
  ASSERT_TRUE(s.wait_for_text("ok"));
  s.settle();
  EXPECT_EQ(s.row(2), "  +\xe3\x83\xa1\xe3\x83\x8b\xe3\x83\xa5\xe3\x83\xbc-+");
  EXPECT_EQ(s.row(3), "  |\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae |");
  EXPECT_TRUE(s.reverse(4, 3));
  EXPECT_TRUE(s.reverse(12, 3));  // the blank after the cut, highlighted too
  EXPECT_FALSE(s.reverse(13, 3));
  s.send(kEnter);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 1);
}

TEST_F(InteractionScreen, ResizedTerminalGetsTheOpenMenusAndTheHighlightAgain) {
  write_dos("a.m", kMenus);
  PtyScreen s(run({"a"}));
  ASSERT_TRUE(s.wait_for_text("Edit"));
  type(s, {kDown, kEnter});
  ASSERT_TRUE(s.wait_for_text("Back"));
  s.settle();
  const size_t before = s.output().size();
  s.resize(100, 30);
  ASSERT_TRUE(s.wait_until([&] { return s.output().size() > before; }));
  s.settle(100);
  const std::string after = s.output().substr(before);
  // Both menus again, the parent first, then the highlight.
  const size_t parent = after.find("+" + std::string(20, '-') + "+");
  const size_t child = after.find("+" + std::string(16, '-') + "+");
  ASSERT_NE(parent, std::string::npos);
  ASSERT_NE(child, std::string::npos);
  EXPECT_LT(parent, child);
  EXPECT_EQ(s.row(7), "         |---------|Back            |");
  EXPECT_EQ(reversed_rows(s, 32, 36), std::vector<int>{7});
  s.send("\x1bOB\r");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 9);
}

// The bundled examples: the start menu, and the Japanese sub-menu with its
// long label cut on a character boundary.
TEST_F(InteractionScreen, ExampleMenusStartAndShowTheJapaneseMenu) {
  PtyOptions options = run({"main"});
  options.cwd = EXAMPLES_DIR;
  PtyScreen s(options);
  ASSERT_TRUE(s.wait_for_text("Main menu"));
  s.settle();
  EXPECT_EQ(s.row(3), "                   +---------------Main menu----------------+");
  EXPECT_EQ(reversed_rows(s, 1, 80), std::vector<int>{4});
  type(s, {"j", kEnter});
  // 日本語のメニュー, and 半角ｶﾅと全角が混ざった長 and a blank: 24 of 25 bytes.
  ASSERT_TRUE(s.wait_for_text("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"));
  s.settle();
  EXPECT_TRUE(
      s.contains("|\xe5\x8d\x8a\xe8\xa7\x92\xef\xbd\xb6\xef\xbe\x85\xe3\x81\xa8"
                 "\xe5\x85\xa8\xe8\xa7\x92\xe3\x81\x8c\xe6\xb7\xb7\xe3\x81\x96"
                 "\xe3\x81\xa3\xe3\x81\x9f\xe9\x95\xb7 |"))
      << s.text();
  s.send(kEsc);
  ASSERT_TRUE(s.wait_until([&] { return !s.contains("\xe6\x97\xa5\xe6\x9c\xac"); }));
  s.send(kEsc);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 0);
}

}  // namespace
