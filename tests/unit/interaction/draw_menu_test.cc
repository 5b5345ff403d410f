#include "menu/interaction/draw_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "menu/interaction/open_close.h"
#include "tests/unit/interaction/interaction_fixture.h"

namespace {

using DrawTest = InteractionTest;

TEST_F(DrawTest, FramedMenuShowsFrameCentredTitleRowsAndSeparator) {
  Menu* menu = read_menus(
      "#m (10,5)[20*3]\n"
      "'Title', 0\n"
      "'One', 1\n"
      "-\n"
      "'Two', 2\n");
  ASSERT_TRUE(open(menu));
  ScreenGrid& s = screen();
  EXPECT_EQ(s.row(5), "         +-------Title--------+");
  EXPECT_EQ(s.row(6), "         |One                 |");
  EXPECT_EQ(s.row(7), "         |--------------------|");
  EXPECT_EQ(s.row(8), "         |Two                 |");
  EXPECT_EQ(s.row(9), "         +--------------------+");
  EXPECT_EQ(s.row(10), "");
  // Each frame line and each row's text leaves in one piece.
  const std::string out = console_.output();
  EXPECT_NE(out.find("+--------------------+"), std::string::npos);
  EXPECT_NE(out.find("One                 "), std::string::npos);
  EXPECT_NE(out.find("|--------------------|"), std::string::npos);
}

TEST_F(DrawTest, NoRowsDrawsTopAndBottomOnConsecutiveRows) {
  Menu* menu = read_menus("#m (3,2)[8]\n'Empty', 0\n");
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(menu->rows_shown, 0);
  EXPECT_EQ(screen().row(2), "  +-Empty--+");
  EXPECT_EQ(screen().row(3), "  +--------+");
  // No row to highlight: the bottom line stays as it is.
  begin_selection(session(), menu);
  highlight_item(session(), menu, 1);
  unhighlight_item(session(), menu, 1);
  highlight_item(session(), menu, 1);
  EXPECT_EQ(screen().row(3), "  +--------+");
  EXPECT_FALSE(screen().reverse(4, 3));
  end_selection(session());
}

TEST_F(DrawTest, StyleWithoutFrameDrawsTitleAndTextOnlyAndSkipsSeparators) {
  Menu* menu = read_menus(
      "#line NO\n"
      "#m (5,3)[10*3]\n"
      "'Head', 0\n"
      "'A', 1\n"
      "-\n"
      "'B', 2\n");
  screen().apply("\x1b[5;1H..................");
  ASSERT_TRUE(open(menu));
  ScreenGrid& s = screen();
  EXPECT_EQ(s.row(3), "       Head");
  EXPECT_EQ(s.row(4), "    A");
  EXPECT_EQ(s.row(5), "..................");  // the separator row is left alone
  EXPECT_EQ(s.row(6), "    B");
  EXPECT_EQ(s.row(7), "");
}

TEST_F(DrawTest, TwoColumnPiecesGiveShorterRuleForOddWidth) {
  // A two-byte piece (a double-byte square) is two columns wide.
  Menu* menu = read_menus("#line USR1 \x81\xa1\n#m (1,1)[11*1]\n'', 0\n'x', 1\n");
  ASSERT_TRUE(open(menu));
  const std::string square = "\x81\xa1";
  std::string top;
  for (int i = 0; i < 7; ++i) top += square;  // corner, 5 pieces, corner
  EXPECT_EQ(screen().row(1), top);
  EXPECT_EQ(screen().row(2), square + "x          " + square);
  EXPECT_EQ(screen().row(3), top);
}

TEST_F(DrawTest, TitleWiderThanTheFrameIsCutInsideItsCorners) {
  struct Case {
    const char* menus;
    const char* top_line;
  };
  const Case kCases[] = {
      // menu file                                     top line
      {"#m (2,4)[6*1]\n'A long title here', 0\n'x', 1\n", " +A long+"},
      {"#m (2,4)[6*1]\n'Seven c', 0\n'x', 1\n", " +Seven +"},
      {"#line NO\n#m (2,4)[6*1]\n'A long title', 0\n'x', 1\n", " A long"},
      // The cut keeps a double-byte character whole: 5 bytes, then 82A0.
      {"#m (2,4)[6*1]\n'abcde\x82\xa0', 0\n'x', 1\n", " +abcde-+"},
      // Two-column pieces over an odd width: the run between the corners
      // is one column short of the width, and so is the title.
      {"#line USR1 \x81\xa1\n#m (2,4)[11*1]\n'ABCDEFGHIJKL', 0\n'x', 1\n",
       " \x81\xa1"
       "ABCDEFGHIJ\x81\xa1"},
  };
  for (const Case& c : kCases) {
    restart();
    Menu* menu = read_menus(c.menus);
    ASSERT_TRUE(open(menu)) << c.menus;
    EXPECT_EQ(screen().row(4), c.top_line) << c.menus;
  }
}

TEST_F(DrawTest, LabelCutBeforeLeadByteAtTheLastColumn) {
  // "abcde" and the double-byte character 82A0: the 6th byte is a lead byte.
  Menu* menu = read_menus("#m (1,1)[6*1]\n'T', 0\n'abcde\x82\xa0', 1\n");
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(screen().span(2, 2, 7), "abcde ");
  begin_selection(session(), menu);
  const char* highlight = session().highlight_text;
  highlight_item(session(), menu, 1);
  EXPECT_STREQ(highlight, "abcde ");
  EXPECT_EQ(screen().span(2, 2, 7), "abcde ");
  EXPECT_TRUE(screen().reverse(2, 2));
  EXPECT_TRUE(screen().reverse(7, 2));
  EXPECT_FALSE(screen().reverse(8, 2));
  end_selection(session());
}

TEST_F(DrawTest, RowsOfEntriesWithoutLabelShowBlanks) {
  Menu* menu = read_menus("#m (1,1)[5*2]\n'T', 0\n, 3, x\n'B', 1\n");
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(screen().row(2), "|     |");
  EXPECT_EQ(screen().row(3), "|B    |");
}

TEST_F(DrawTest, EraseBlanksExactlyTheMenuRectangle) {
  for (int r = 1; r <= 12; ++r)
    screen().apply("\x1b[" + std::to_string(r) + ";1H" + std::string(40, '.'));
  Menu* framed = read_menus("#a (5,2)[6*2]\n'T', 0\n'x', 1\n'y', 2\n");
  Menu* bare = read_menus("#line NO\n#b (20,8)[4*2]\n'T', 0\n'x', 1\n'y', 2\n");
  ASSERT_TRUE(open(framed));
  ASSERT_TRUE(open(bare));
  ASSERT_TRUE(close(framed));
  ASSERT_TRUE(close(bare));
  ScreenGrid& s = screen();
  // Framed: rows_shown + 2 rows of width + 2 columns.
  EXPECT_EQ(s.row(1), std::string(40, '.'));
  for (int r = 2; r <= 5; ++r) EXPECT_EQ(s.span(r, 4, 13), "." + std::string(8, ' ') + ".") << r;
  // Without a frame: rows_shown + 1 rows (the title's row too) of width.
  EXPECT_EQ(s.row(6), std::string(40, '.'));
  for (int r = 8; r <= 10; ++r) EXPECT_EQ(s.span(r, 19, 24), ".    .") << r;
  EXPECT_EQ(s.span(7, 19, 24), "......");
  EXPECT_EQ(s.span(11, 19, 24), "......");
}

TEST_F(DrawTest, EraseIsLimitedTo500Columns) {
  console_.set_screen_size(3000, 50);  // a screen that leaves the menu its width
  Menu* menu = read_menus("#line NO\n#m (1,1)[700*1]\n'T', 0\n'x', 1\n");
  ASSERT_TRUE(open(menu));
  mark_output();
  ASSERT_TRUE(close(menu));
  const std::string out = output_since_mark();
  EXPECT_NE(out.find(std::string(500, ' ')), std::string::npos);
  EXPECT_EQ(out.find(std::string(501, ' ')), std::string::npos);
}

TEST_F(DrawTest, UnhighlightRightAfterFullRedrawWritesNothing) {
  Menu* menu = read_menus("#m (1,1)[6*2]\n'T', 0\n'a', 1\n'b', 2\n");
  ASSERT_TRUE(open(menu));
  begin_selection(session(), menu);
  highlight_item(session(), menu, 1);
  draw_menu(session(), menu);
  session().highlight_text[0] = '\0';
  mark_output();
  unhighlight_item(session(), menu, 1);
  EXPECT_EQ(output_since_mark(), "");
  // With a remembered text the row is painted back in the normal attribute.
  highlight_item(session(), menu, 2);
  unhighlight_item(session(), menu, 2);
  EXPECT_FALSE(screen().reverse(2, 3));
  EXPECT_EQ(screen().row(3), "|b     |");
  end_selection(session());
}

TEST_F(DrawTest, DataLabelsAreNotExpandedAndNoControlReachesTheScreen) {
  setenv("INTERACTION_ESC", "<\x1b[2J\x07>", 1);
  Menu* menu = read_menus(
      "#m (1,1)[14*3]\n"
      "'$(INTERACTION_ESC)', 0\n"
      "'v $(INTERACTION_ESC)', 1\n"
      "'', 2\n"
      "'', 3\n");
  item_set_data_label(&menu->items[2], "d $(INTERACTION_ESC)");
  item_set_data_label(&menu->items[3], "\x1b]0;t\x07\x9b");
  menu->items[2].kind = menu->items[3].kind = '"';
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(screen().row(1), "+---< [2J >----+");
  EXPECT_EQ(screen().row(2), "|v < [2J >     |");
  EXPECT_EQ(screen().row(3), "|d $(INTERACTIO|");
  EXPECT_EQ(screen().row(4), "| ]0;t         |");
  begin_selection(session(), menu);
  highlight_item(session(), menu, 1);
  highlight_item(session(), menu, 3);
  end_selection(session());
  EXPECT_EQ(console_.output().find_first_of("\x07\x9b"), std::string::npos);
  EXPECT_EQ(console_.output().find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(console_.output().find("\x1b]0"), std::string::npos);
  unsetenv("INTERACTION_ESC");
}

TEST_F(DrawTest, WideMenusAndLongExpansionsStayWithinTheBuffers) {
  console_.set_screen_size(3000, 50);  // a screen that leaves the menu its width
  const std::string long_value(1000, 'v');
  setenv("INTERACTION_LONG", long_value.c_str(), 1);
  Menu* menu = read_menus(
      "#m (1,1)[200*2]\n"
      "'$(INTERACTION_LONG)', 0\n"
      "'$(INTERACTION_LONG)', 1\n"
      "'short', 2\n");
  ASSERT_TRUE(open(menu));
  // The title is the expansion cut to its 191-byte buffer.
  EXPECT_NE(console_.output().find(std::string(191, 'v')), std::string::npos);
  EXPECT_EQ(console_.output().find(std::string(201, 'v')), std::string::npos);
  // The highlight is the row as drawn: the label cut to the row's text,
  // padded to the whole width.
  begin_selection(session(), menu);
  const char* highlight = session().highlight_text;
  highlight_item(session(), menu, 1);
  EXPECT_EQ(std::string(highlight), std::string(191, 'v') + std::string(9, ' '));
  highlight_item(session(), menu, 2);
  EXPECT_EQ(std::string(highlight), "short" + std::string(195, ' '));
  end_selection(session());
  unsetenv("INTERACTION_LONG");
}

TEST_F(DrawTest, RowsWiderThanTheLineBufferAreCut) {
  console_.set_screen_size(3000, 50);  // a screen that leaves the menu its width
  Menu* menu = read_menus("#line NO\n#m (1,1)[2000*1]\n'T', 0\n'x', 1\n");
  ASSERT_TRUE(open(menu));
  const std::string out = console_.output();
  EXPECT_NE(out.find("x" + std::string(kDrawLineSize - 2, ' ')), std::string::npos);
  EXPECT_EQ(out.find("x" + std::string(kDrawLineSize - 1, ' ')), std::string::npos);
}

TEST(CutAtCharBoundary, KeepsDoubleByteCharactersWhole) {
  struct Case {
    const char* text;
    int n;
    const char* expected;
  };
  // Whether a byte is a lead byte depends on those before it, so the text has to be read from its
  // start. In 82 40 82 the 40h belongs to the first character and the last 82h is a lead without
  // its trail. A length of zero or less gives an empty string.
  const Case cases[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"abc", 0, ""},
      {"abc", -4, ""},
      {"ab\x82\xa0", 3, "ab"},          // the cut falls on a lead byte
      {"ab\x82\xa0", 4, "ab\x82\xa0"},  // after a whole character
      {"\x82\xa0\x82\xa0x", 3, "\x82\xa0"},
      {"a\x82\x20z", 3, "a"},           // a lead byte before an invalid trail
      {"\xb1\xb2\xb3", 2, "\xb1\xb2"},  // half-width katakana are single bytes
      {"\x82\x40\x82", 3, "\x82\x40"},  // 40h is a trail byte: the lead after it is cut
  };
  for (const Case& c : cases) {
    // The cut is made in place, so the literal is copied to a writable buffer first.
    char buffer[32];
    std::strcpy(buffer, c.text);
    cut_at_char_boundary(buffer, c.n);
    EXPECT_STREQ(buffer, c.expected) << c.text << " " << c.n;
  }
}

TEST(AppendString, ChainsPiecesAndNeverPassesTheEnd) {
  char buffer[8];
  char* p = buffer;
  p = append_string(p, "abc", buffer + sizeof buffer);
  // Four of the five characters fit: 3 + 4 = 7, and the eighth byte holds the terminator.
  p = append_string(p, "defgh", buffer + sizeof buffer);
  EXPECT_STREQ(buffer, "abcdefg");
  // The returned pointer rests on the terminator, where the next piece begins. With the buffer
  // full, a further append leaves the text unchanged.
  EXPECT_EQ(p, buffer + 7);
  p = append_string(p, "x", buffer + sizeof buffer);
  EXPECT_STREQ(buffer, "abcdefg");
}

}  // namespace
