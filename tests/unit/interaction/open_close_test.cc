/*
 * Exercises opening and closing menus on a scripted console, and the paging of menus whose lines
 * come from a file. Menus are parsed from text into the fixture's one menu set, so a companion
 * named in one menu can be looked up and checked through another. The fixture's open and close
 * helpers fail the test on a reported failure, so tests that expect one call open_menu and
 * close_menu directly. File menus must be opened before read_page is called, because each call
 * moves relative to the page now shown. The last test compares find_page_start with a plain
 * backward walk over the same bytes.
 */
#include "menu/interaction/open_close.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "platform/text_file.h"
#include "tests/unit/interaction/interaction_fixture.h"

namespace {

using OpenCloseTest = InteractionTest;

// A null label reads as "(none)", which keeps an item that got no text apart from one whose text
// is a single blank.
std::string label(const Menu* menu, int index) {
  const char* text = menu->items[index].label.get();
  return text != nullptr ? text : "(none)";
}

// The menu is five rows high but has two selectable items, so rows_shown becomes 2. A null menu
// gives plain false, without a failure.
TEST_F(OpenCloseTest, OpenSizesTheWindowDrawsAndMarksTheMenuOpen) {
  Menu* menu = read_menus("#m (1,1)[10*5]\n'T', 0\n'a', 1\n'b', 2\n");
  EXPECT_FALSE(open(nullptr));
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(menu->is_open, 1);
  EXPECT_EQ(menu->rows_shown, 2);
  EXPECT_EQ(screen().row(3), "|b         |");
  // Stands for a scrolled window; closing has to put top back to 0.
  menu->top = 3;
  ASSERT_TRUE(close(menu));
  EXPECT_EQ(menu->is_open, 0);
  EXPECT_EQ(menu->top, 0);
  EXPECT_EQ(screen().row(1), "");
}

// Both calls refuse before a single byte reaches the console, and neither reports a failure.
TEST_F(OpenCloseTest, ZeroWidthMenuCannotBeOpenedOrClosed) {
  Menu* menu = read_menus("#m (1,1)[4*1]\n'T', 0\n'a', 1\n");
  menu->width = 0;
  EXPECT_FALSE(open(menu));
  EXPECT_FALSE(close(menu));
  EXPECT_EQ(console_.output(), "");
}

TEST_F(OpenCloseTest, CompanionOpensAfterAndClosesAfterItsMenu) {
  Menu* a = read_menus(
      "#a (1,1)[6*1]\n'A', 0\n'x', 1\n+, #b\n\n"
      "#b (20,1)[6*1]\n'B', 0\n'y', 1\n");
  Menu* b = menu_find(menus_, "b");
  ASSERT_TRUE(open(a));
  EXPECT_EQ(b->is_open, 1);
  EXPECT_LT(console_.output().find("A"), console_.output().rfind("B"));
  ASSERT_TRUE(close(a));
  EXPECT_EQ(b->is_open, 0);
  EXPECT_EQ(screen().row(1), "");
}

TEST_F(OpenCloseTest, ACompanionThatCannotBeShownLeavesItsMenuOpened) {
  Menu* a = read_menus("#a (1,1)[6*1]\n'A', 0\n'x', 1\n+, #z\n\n#z (1,5)\n'', 0\n");
  ASSERT_EQ(menu_find(menus_, "z")->width, 0);
  EXPECT_TRUE(open(a));
  EXPECT_TRUE(a->is_open);
  EXPECT_TRUE(close(a));
}

// The companions form a ring, a to b to c to a, and #self names itself. Following them has to end
// at a menu already in the wanted state, or the chain would never finish. Closing starts at b, and
// still reaches a by way of c.
TEST_F(OpenCloseTest, CompanionChainThatComesBackOpensAndClosesEachMenuOnce) {
  Menu* a = read_menus(
      "#a (1,1)[4*1]\n'A', 0\n'x', 1\n+, #b\n\n"
      "#b (10,1)[4*1]\n'B', 0\n'y', 1\n+, #c\n\n"
      "#c (20,1)[4*1]\n'C', 0\n'z', 1\n+, #a\n\n"
      "#self (30,1)[4*1]\n'S', 0\n'w', 1\n+, #self\n");
  ASSERT_TRUE(open(a));
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(menu_find(menus_, name)->is_open, 1) << name;
  // Each menu's frame was drawn once.
  const std::string out = console_.output();
  size_t tops = 0;
  for (size_t at = out.find("+----+"); at != std::string::npos; at = out.find("+----+", at + 1)) {
    ++tops;
  }
  EXPECT_EQ(tops, 6u);  // top and bottom line of three menus
  ASSERT_TRUE(close(menu_find(menus_, "b")));
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(menu_find(menus_, name)->is_open, 0) << name;
  Menu* self = menu_find(menus_, "self");
  ASSERT_TRUE(open(self));
  EXPECT_TRUE(close(self));
  EXPECT_EQ(self->is_open, 0);
}

TEST_F(OpenCloseTest, MissingCompanionEndsTheRunFromOpenAndFromClose) {
  Menu* menu = read_menus("#a (1,1)[4*1]\n'A', 0\n'x', 1\n+, #nowhere\n");
  // The elements of a braced list are evaluated left to right, so close_menu runs on the menu
  // after its open has already failed. Both must report the same failure.
  for (const MenuResult& result : {open_menu(session(), menu), close_menu(session(), menu)}) {
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->exit_code, 255);
    EXPECT_EQ(result.failure->message, "\r Invalid menu name (nowhere).\r\n");
  }
  EXPECT_EQ(captured_errors, "") << "the main loop writes the message";
}

TEST_F(OpenCloseTest, MissingCompanionDeepInAChainComesBackFromTheFirstOpen) {
  // a opens b with it, b names a companion that does not exist: the
  // failure comes back from the outermost open.
  Menu* a = read_menus(
      "#a (1,1)[4*1]\n'A', 0\n'x', 1\n+, #b\n"
      "#b (10,1)[4*1]\n'B', 0\n'y', 1\n+, #nowhere\n");
  const MenuResult result = open_menu(session(), a);
  ASSERT_TRUE(result.failure);
  EXPECT_EQ(result.failure->message, "\r Invalid menu name (nowhere).\r\n");
  // The failure undoes nothing: both menus stay marked open.
  EXPECT_TRUE(a->is_open);
  EXPECT_TRUE(menu_find(menus_, "b")->is_open);
}

class FileMenuTest : public InteractionTest {
 protected:
  // Builds a menu with the source on its title line and `rows` items that have no label of their
  // own, so the text a test sees in them comes from the file.
  Menu* file_menu(const std::string& source, int rows = 4, int width = 12) {
    std::string text = "#f (1,1)[" + std::to_string(width) + "*" + std::to_string(rows) +
                       "]\n'Lines', 0, " + source + "\n";
    for (int i = 0; i < rows; ++i) text += ", 1\n";
    return read_menus(text);
  }
  std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
  }
  // Joins the labels of all selectable rows, each followed by "|", so one comparison covers the
  // filled and the empty rows.
  std::string page(const Menu* menu) {
    std::string text;
    for (int i = 1; i <= menu->last_selectable; ++i) text += label(menu, i) + "|";
    return text;
  }
};

TEST_F(FileMenuTest, ShortFileLeavesTheRestEmptyAndNextKeepsIt) {
  write_file("two.txt", "first\nsecond\n");
  Menu* menu = file_menu("<two.txt");
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(page(menu), "first |second |(none)|(none)|");
  EXPECT_EQ(menu->items[3].kind, 0);
  // A row without a line has kind 0 and position -1, and rows_shown counts just the two filled
  // rows.
  EXPECT_EQ(menu->items[3].line_pos, -1);
  EXPECT_EQ(menu->rows_shown, 2);
  EXPECT_FALSE(read_page(menu, term().size(), 0));  // no line after the page: it stays
  EXPECT_EQ(page(menu), "first |second |(none)|(none)|");
  EXPECT_FALSE(read_page(menu, term().size(), -1));  // the page starts at offset 0
  EXPECT_FALSE(read_page(menu, term().size(), -4));
  EXPECT_FALSE(read_page(menu, term().size(), 2));  // row 3 shows no line
  EXPECT_EQ(page(menu), "first |second |(none)|(none)|");
}

TEST_F(FileMenuTest, PagesForwardLineByLineAndBackward) {
  write_file("ten.txt", numbered_lines(10));
  Menu* menu = file_menu("<ten.txt");
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(page(menu), "line 1 |line 2 |line 3 |line 4 |");
  EXPECT_TRUE(read_page(menu, term().size(), 0));
  EXPECT_EQ(page(menu), "line 5 |line 6 |line 7 |line 8 |");
  EXPECT_TRUE(read_page(menu, term().size(), 1));
  EXPECT_EQ(page(menu), "line 6 |line 7 |line 8 |line 9 |");
  EXPECT_TRUE(read_page(menu, term().size(), -1));
  EXPECT_EQ(page(menu), "line 5 |line 6 |line 7 |line 8 |");
  EXPECT_TRUE(read_page(menu, term().size(), -4));
  EXPECT_EQ(page(menu), "line 1 |line 2 |line 3 |line 4 |");
  EXPECT_TRUE(read_page(menu, term().size(), 0));
  EXPECT_TRUE(read_page(menu, term().size(), 0));
  EXPECT_EQ(page(menu), "line 9 |line 10 |(none)|(none)|");
  // The last page met the end: next leaves it as it is.
  EXPECT_FALSE(read_page(menu, term().size(), 0));
  EXPECT_EQ(page(menu), "line 9 |line 10 |(none)|(none)|");
  EXPECT_TRUE(read_page(menu, term().size(), -2));
  EXPECT_EQ(page(menu), "line 7 |line 8 |line 9 |line 10 |");
}

// Moving down by one makes row 2 the first row. A one-line page has nothing there, and a one-row
// menu has no such row even though its file goes on, so both stay put.
TEST_F(FileMenuTest, OneLinePageAndOneRowMenuDoNotMoveDown) {
  write_file("one.txt", "only\n");
  Menu* menu = file_menu("<one.txt");
  ASSERT_TRUE(open(menu));
  EXPECT_FALSE(read_page(menu, term().size(), 1));
  write_file("many.txt", numbered_lines(5));
  Menu* row = file_menu("<many.txt", 1);
  ASSERT_TRUE(open(row));
  EXPECT_FALSE(read_page(row, term().size(), 1));
  EXPECT_EQ(page(row), "line 1 |");
}

TEST_F(FileMenuTest, LinesAreBlankedCutAtCharacterBoundaryAndGiveHotKeys) {
  // Width 12: the 12th byte of the second line is the lead byte of 82A0.
  write_file("odd.txt", "a\tb\vc\n\nxxxxxxxxxxx\x82\xa0tail\nquit Now\n");
  Menu* menu = file_menu("<odd.txt");
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(label(menu, 1), "a b c ");
  EXPECT_EQ(label(menu, 2), " ");  // an empty line is its line feed, a blank
  EXPECT_EQ(label(menu, 3), "xxxxxxxxxxx");
  EXPECT_EQ(label(menu, 4), "quit Now ");
  // The capital N wins over the q that starts the line.
  EXPECT_EQ(menu->items[4].hot_key, 'N');
  EXPECT_EQ(menu->items[1].line_pos, 0);
  // The first line is stored as a, tab, b, vertical tab, c, CR and LF, seven bytes, so the second
  // starts at offset 7.
  EXPECT_EQ(menu->items[2].line_pos, 7);  // CR LF ends count as stored
}

TEST_F(FileMenuTest, VariableNamesTheFileAndAnUndefinedOneIsTriedAsWritten) {
  write_file("named.txt", "from variable\n");
  // The variable is defined in capitals and the menu names it in small letters, so this passes
  // only if the lookup ignores that difference.
  setenv("INTERACTION_LIST", "named.txt", 1);
  Menu* menu = file_menu("<%interaction_list");
  ASSERT_TRUE(open(menu));
  // The line has 13 characters and the menu 12 columns, so the last letter is cut.
  EXPECT_EQ(label(menu, 1), "from variabl");
  unsetenv("INTERACTION_LIST");
  write_file("%NOSUCHVAR_X", "literal name\n");
  Menu* literal = file_menu("<%NOSUCHVAR_X");
  ASSERT_TRUE(open(literal));
  EXPECT_EQ(label(literal, 1), "literal name");
  // The name is tried with its letters as written, not upper-cased.
  write_file("%nosuchvar_y", "lower name\n");
  Menu* lower = file_menu("<%nosuchvar_y");
  ASSERT_TRUE(open(lower));
  EXPECT_EQ(label(lower, 1), "lower name ");
}

TEST_F(FileMenuTest, SingleSourceRestartsAndDoubleSourceContinuesUntilClosed) {
  write_file("ten.txt", numbered_lines(10));
  Menu* single = file_menu("<ten.txt");
  Menu* twice = read_menus("#g (30,1)[12*4]\n'Lines', 0, <<ten.txt\n'', 1\n'', 1\n'', 1\n'', 1\n");
  ASSERT_TRUE(open(single));
  ASSERT_TRUE(open(single));
  EXPECT_EQ(label(single, 1), "line 1 ");
  ASSERT_TRUE(open(twice));
  ASSERT_TRUE(open(twice));
  EXPECT_EQ(label(twice, 1), "line 5 ");
  ASSERT_TRUE(close(twice));
  EXPECT_EQ(twice->source_file, nullptr);
  ASSERT_TRUE(open(twice));
  EXPECT_EQ(label(twice, 1), "line 1 ");
}

// A file that cannot be found does not stop the menu from opening.
TEST_F(FileMenuTest, MissingFileLeavesTheItemsAsTheyWere) {
  Menu* menu = file_menu("<absent.txt");
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(menu->source_file, nullptr);
  EXPECT_EQ(menu->items[1].kind, ' ');
  EXPECT_EQ(label(menu, 1), "(none)");
}

// The walk as a byte-by-byte reading would do it.
int64_t reference_page_start(const std::string& bytes, int64_t last_feed, int lines) {
  // Reaches zero at line feed number lines + 1, counting one at the starting offset. In
  // "ab\ncd\nef\n" with offset 8 and one line, the feeds at 8 and 5 are counted and the result is
  // 6, the start of "ef".
  int64_t counter = -lines - 1;
  for (int64_t pos = last_feed;; --pos) {
    if (pos >= static_cast<int64_t>(bytes.size())) return pos <= 1 ? 0 : pos;
    // Stops before byte 0 is examined, so a line feed there is never counted and the result is 0,
    // not 1. It also keeps the index from going negative.
    if (pos + 1 <= 1) return 0;
    if (bytes[pos] == '\n' && ++counter == 0) return pos + 1;
  }
}

TEST_F(FileMenuTest, BlockWalkBackwardFindsTheSamePositionsAsByteByByte) {
  // The fixed seed repeats the same bytes and trials on every run.
  std::mt19937 random(7);
  std::string bytes;
  while (bytes.size() < 40000) {
    const int length = static_cast<int>(random() % 300);
    bytes += std::string(length, 'a' + static_cast<char>(random() % 26));
    bytes += random() % 3 == 0 ? "\r\n" : "\n";
    if (random() % 10 == 0) bytes += "\n";
  }
  // Written without adding CRs, so offsets in the string are offsets in the file.
  write_file("walk.txt", bytes, false);
  std::unique_ptr<platform::TextFile> file =
      platform::TextFile::open((dir_ / "walk.txt").string().c_str());
  ASSERT_NE(file, nullptr);
  for (int trial = 0; trial < 400; ++trial) {
    // Any offset may come up, not just that of a line feed, so walks also start in the middle of a
    // line.
    const int64_t feed = random() % bytes.size();
    const int lines = 1 + static_cast<int>(random() % 60);
    ASSERT_EQ(find_page_start(file.get(), feed, lines), reference_page_start(bytes, feed, lines))
        << feed << " " << lines;
  }
  EXPECT_EQ(find_page_start(file.get(), 0, 1), 0);
  EXPECT_EQ(find_page_start(file.get(), 1, 1), reference_page_start(bytes, 1, 1));
}

}  // namespace
