// Drawing in a UTF-8 run: rows, highlights and titles measured in columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/text_model.h"
#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"
#include "tests/unit/interaction/interaction_fixture.h"

namespace {

class DrawUtf8Test : public InteractionTest {
 protected:
  void SetUp() override {
    text::set_encoding(text::Encoding::kUtf8);
    InteractionTest::SetUp();
  }
  void TearDown() override {
    InteractionTest::TearDown();
    text::set_encoding(text::Encoding::kCp932);
  }
};

// 日本 and a Latin é: a wide character that would pass the last column
// makes way for a blank, in the row and in the highlight.
TEST_F(DrawUtf8Test, RowsAndHighlightAreCutAndPaddedInColumns) {
  Menu* menu = read_menus(
      "#m (1,1)[5*2]\n"
      "'\xC3\xA9t\xC3\xA9', 0\n"
      "'ab\xE6\x97\xA5\xE6\x9C\xAC', 1\n"
      "'\xC3\xA9', 2\n");
  ASSERT_TRUE(open(menu));
  const std::string out = console_.output();
  // Each row's text, then the attribute and the side.
  EXPECT_NE(out.find("ab\xE6\x97\xA5 \x1b[m\x1b[m|"), std::string::npos) << out;
  EXPECT_NE(out.find("\xC3\xA9    \x1b[m\x1b[m|"), std::string::npos) << out;
  // The title of three columns starts at 1 + 1 + (5 - 3) / 2.
  EXPECT_NE(out.find("\x1b[1;3H\x1b[m\x1b[m\xC3\xA9t\xC3\xA9"), std::string::npos) << out;
  begin_selection(session(), menu);
  const char* highlight = session().highlight_text;
  highlight_item(session(), menu, 1);
  EXPECT_STREQ(highlight, "ab\xE6\x97\xA5 ");
  highlight_item(session(), menu, 2);
  EXPECT_STREQ(highlight, "\xC3\xA9    ");
  end_selection(session());
}

// A wide window and labels whose bytes far outgrow their columns (marks of
// no width): the row and the highlight stay within their buffers.
TEST_F(DrawUtf8Test, TextOfManyBytesPerColumnStaysInItsBuffers) {
  std::string marks;
  // As many as a line of the file holds (126 bytes).
  for (int i = 0; i < 24; ++i) marks += "e\xCC\x81\xCC\x81";
  Menu* menu = read_menus("#m (1,1)[1000*1]\n'T', 0\n'" + marks + "', 1\n");
  ASSERT_TRUE(open(menu));
  begin_selection(session(), menu);
  const char* highlight = session().highlight_text;
  highlight_item(session(), menu, 1);
  EXPECT_LT(std::strlen(highlight), kHighlightBufferSize);
  // As wide as the window (fitted to the screen).
  EXPECT_EQ(text::columns(highlight), menu->width);
  end_selection(session());
}

}  // namespace
