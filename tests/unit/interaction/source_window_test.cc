// The window of a standard menu over a text file: rows whose entry has no
// action are passed over whichever line they show, and page moves that
// meet an end stop there.
#include "menu/interaction/source_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/select_menu.h"
#include "tests/unit/interaction/interaction_fixture.h"

namespace {

constexpr char kUp[] = "\x1b[A";
constexpr char kDown[] = "\x1b[B";
constexpr char kNext[] = "\x1b[6~";
constexpr char kPrev[] = "\x1b[5~";

class SourceWindowTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    auto define = [this](int slot, const char* bytes) {
      keys_.define(slot, reinterpret_cast<const uint8_t*>(bytes), static_cast<int>(strlen(bytes)));
    };
    define(2, kUp);
    define(3, kDown);
    define(6, kNext);
    define(7, kPrev);
    std::string lines;
    for (int n = 1; n <= 10; ++n) lines += "line " + std::to_string(n) + "\n";
    write_file("ten.txt", lines);
  }

  // The window's rows (labels without trailing blanks), '*' after the
  // highlighted one.
  std::string window(int rows) {
    std::string text;
    for (int r = 2; r < 2 + rows; ++r) {
      std::string row = screen().span(r, 2, 9);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      text += row + (screen().reverse(2, r) ? "*" : "") + "|";
    }
    return text;
  }
};

TEST_F(SourceWindowTest, RowsWithoutActionArePassedOverAsTheWindowScrolls) {
  // Row 2 has no action: the cursor never rests there, whichever line it
  // shows, and the window scrolls under the other rows.
  Menu* menu = read_menus("#m (1,1)[8*4]\n'T', 0, <ten.txt, >stored.txt\n, 1\n, 0\n, 3\n, 4\n");
  ASSERT_TRUE(open(menu));
  ASSERT_TRUE(is_source_window(menu));
  struct Step {
    const char* key;
    const char* picture;
  };
  const std::vector<Step> steps = {
      {kDown, "line 1|line 2|line 3*|line 4|"},
      {kDown, "line 1|line 2|line 3|line 4*|"},
      {kDown, "line 2|line 3|line 4|line 5*|"},  // scrolls one line
      {kUp, "line 2|line 3|line 4*|line 5|"},
      {kUp, "line 2*|line 3|line 4|line 5|"},    // row 2 passed over
      {kUp, "line 1*|line 2|line 3|line 4|"},    // the first row scrolls back
      {kUp, "line 7|line 8|line 9|line 10*|"},   // before the first: the last
      {kPrev, "line 3|line 4|line 5|line 6*|"},  // a page back
      {kPrev, "line 1*|line 2|line 3|line 4|"},  // two lines were left: line 2, passed over
      {kNext, "line 5*|line 6|line 7|line 8|"},
      {kNext, "line 7|line 8|line 9*|line 10|"},  // two lines were left
      {kNext, "line 7|line 8|line 9|line 10*|"},  // the last page: to the last line
  };
  int row = 1;
  begin_selection(session(), menu);
  highlight_item(session(), menu, row);
  for (const Step& step : steps) {
    console_.burst(step.key);
    const int key = session().keys.read();
    ASSERT_TRUE(window_move(session(), menu, key, row, &row)) << step.key;
    highlight_item(session(), menu, row);
    EXPECT_EQ(window(4), step.picture) << &step - &steps[0];
  }
  end_selection(session());
  EXPECT_EQ(row, 4);
  EXPECT_TRUE(store_selection(session(), menu, row));
  std::ifstream in(dir_ / "stored.txt");
  std::string stored;
  std::getline(in, stored);
  EXPECT_EQ(stored, "line 10");
}

TEST_F(SourceWindowTest, AFileShorterThanTheWindowHasNoStopsPastItsEnd) {
  write_file("two.txt", "one\ntwo\n");
  Menu* menu = read_menus("#m (1,1)[8*4]\n'T', 0, <two.txt\n, 1\n, 2\n, 3\n, 4\n");
  ASSERT_TRUE(open(menu));
  EXPECT_FALSE(item_has_action(menu, 3));  // no line there
  console_.burst(kUp);
  console_.burst("\r");
  EXPECT_EQ(select_standard(session(), menu, 0).index, 2);
  console_.burst(kDown);
  console_.burst("\r");
  EXPECT_EQ(select_standard(session(), menu, 0).index, 1);
}

}  // namespace
