#include "menu/interaction/screen_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/interaction/open_close.h"
#include "tests/unit/interaction/interaction_fixture.h"

namespace {

using ScreenFitTest = InteractionTest;

// A menu file with a header and `items` entries.
std::string menu_file(const std::string& header, int items, bool framed = true) {
  std::string text = framed ? "" : "#line NO\n";
  text += header + "\n'T', 0\n";
  for (int i = 1; i <= items; ++i) text += "'item " + std::to_string(i) + "', 1\n";
  return text;
}

TEST_F(ScreenFitTest, OpenFitsPositionWidthAndRowsToTheScreen) {
  struct Case {
    const char* header;
    int items;
    bool framed;
    int cols, rows;               // the screen
    int x, y, width, rows_shown;  // after open_menu
  };
  constexpr Case kCases[] = {
      // header, items, framed, screen cols and rows: x, y, width, rows_shown
      {"#m (10,5)[20]", 3, true, 80, 25, 10, 5, 20, 3},    // fits as it is
      {"#m (70,5)[20]", 3, true, 80, 25, 59, 5, 20, 3},    // in from the right
      {"#m (5,5)[100]", 3, true, 80, 25, 1, 5, 78, 3},     // cut to the screen
      {"#m (5,23)[10]", 3, true, 80, 25, 5, 21, 10, 3},    // up to the last row
      {"#m (70,23)[20]", 3, true, 80, 25, 59, 20, 20, 3},  // ... but one: right edge
      {"#m (5,2)[10]", 40, true, 80, 25, 5, 1, 10, 23},    // taller: rows cut
      {"#m (5,2)[10]", 40, true, 40, 12, 5, 1, 10, 10},
      {"#m (-3,-3)[10]", 2, true, 80, 25, 1, 1, 10, 2},     // before the corner
      {"#m (5,24)[10]", 3, false, 80, 25, 5, 22, 10, 3},    // no frame: the title row
      {"#m (5,1)[100]", 30, false, 80, 25, 1, 1, 80, 23},   // ... right edge, cut
      {"#m (1,1)[10*30]", 30, true, 80, 25, 1, 1, 10, 23},  // a set height too
  };
  for (const Case& c : kCases) {
    restart();
    console_.set_screen_size(c.cols, c.rows);
    Menu* menu = read_menus(menu_file(c.header, c.items, c.framed));
    ASSERT_TRUE(open(menu)) << c.header;
    EXPECT_EQ(menu->x, c.x) << c.header << " " << c.cols << "x" << c.rows;
    EXPECT_EQ(menu->y, c.y) << c.header << " " << c.cols << "x" << c.rows;
    EXPECT_EQ(menu->width, c.width) << c.header << " " << c.cols << "x" << c.rows;
    EXPECT_EQ(menu->rows_shown, c.rows_shown) << c.header << " " << c.cols << "x" << c.rows;
    // The header's own numbers stay in the model.
    EXPECT_EQ(header_width(menu), menu->header_width);
  }
}

TEST_F(ScreenFitTest, EveryOpenStartsAgainFromTheHeader) {
  Menu* menu = read_menus(menu_file("#m (60,20)[50]", 12));
  console_.set_screen_size(40, 12);
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(menu->x, 1);
  EXPECT_EQ(menu->width, 38);
  EXPECT_EQ(menu->rows_shown, 9);
  ASSERT_TRUE(close(menu));
  console_.set_screen_size(200, 60);
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(menu->x, 60);
  EXPECT_EQ(menu->y, 20);
  EXPECT_EQ(menu->width, 50);
  EXPECT_EQ(menu->rows_shown, 12);
}

TEST_F(ScreenFitTest, RefitKeepsTheHighlightedItemInTheWindow) {
  Menu* menu = read_menus(menu_file("#m (1,1)[10]", 30));
  console_.set_screen_size(80, 25);
  ASSERT_TRUE(open(menu));
  ASSERT_EQ(menu->rows_shown, 23);
  menu->top = 5;  // items 6 .. 28 shown, 20 highlighted
  console_.set_screen_size(80, 12);
  refit_menu(menu, term().size(), 20);
  EXPECT_EQ(menu->rows_shown, 10);
  EXPECT_EQ(menu->top, 10);  // 11 .. 20
  console_.set_screen_size(80, 60);
  refit_menu(menu, term().size(), 20);
  EXPECT_EQ(menu->rows_shown, 30);
  EXPECT_EQ(menu->top, 0);  // the window stays within the list
}

}  // namespace
