// Reading menu files in a UTF-8 run: a file of valid UTF-8 as it is (its
// byte-order mark skipped), any other as Shift-JIS converted, and names,
// targets and lines that fit in code page 932 kept whole in UTF-8.
#include <string>

#include "base/text_model.h"
#include "tests/unit/menufile/menufile_fixture.h"

namespace {

using menufile_test::dos;
using menufile_test::MenuFileTest;

class ReaderUtf8 : public MenuFileTest {
 protected:
  void SetUp() override {
    text::set_encoding(text::Encoding::kUtf8);
    MenuFileTest::SetUp();
  }
  void TearDown() override {
    MenuFileTest::TearDown();
    text::set_encoding(text::Encoding::kCp932);
  }
  const char* label(int menu, int item) const {
    return set_.table.entries[menu]->items[item].label.get();
  }
};

TEST_F(ReaderUtf8, EachFileIsUtf8OrShiftJisAsAWhole) {
  struct Case {
    const char* what;
    std::string file;
    std::string title;  // as read
    std::string item;
  };
  const Case cases[] = {
      // what, file, title, item
      {"UTF-8", "#1 (1,1)\n'Caf\xC3\xA9', 0\n'\xE6\x97\xA5\xE6\x9C\xAC', 1\n", "Caf\xC3\xA9",
       "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF#1 (1,1)\n'a', 0\n'b', 1\n", "a", "b"},
      // One byte that is no UTF-8 makes the whole file Shift-JIS, also the
      // line before it that would be valid UTF-8 on its own.
      {"Shift-JIS", "#1 (1,1)\n'\xC3\xA9', 0\n'\x93\xFA\x96{', 1\n", "\xEF\xBE\x83\xEF\xBD\xA9",
       "\xE6\x97\xA5\xE6\x9C\xAC"},
      // A double-byte code of no character: a U+FFFD per byte.
      {"undecodable", "#1 (1,1)\n'x\x85\x40', 0\n'y', 1\n", "x\xEF\xBF\xBD\xEF\xBF\xBD", "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_all();
    reset_set();
    ASSERT_EQ(read_text(c.file), -1) << errors();
    ASSERT_EQ(set_.table.menu_count, 1);
    EXPECT_STREQ(label(1, 0), c.title.c_str());
    EXPECT_STREQ(label(1, 1), c.item.c_str());
  }
}

TEST_F(ReaderUtf8, NamesAndTargetsOfCodePage932FitInUtf8) {
  // A menu name and a target of 15 kanji (30 bytes in code page 932, 45 in
  // UTF-8) and a label of 10 (20 and 30): whole in both.
  std::string sjis_name, utf8_name, sjis_label, utf8_label;
  for (int i = 0; i < 15; ++i) sjis_name += "\x8A\xBF", utf8_name += "\xE6\xBC\xA2";
  for (int i = 0; i < 10; ++i) sjis_label += "\x8E\x9A", utf8_label += "\xE5\xAD\x97";
  for (bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8);
    reset_all();
    reset_set();
    const std::string name = utf8 ? utf8_name : sjis_name;
    const std::string text = utf8 ? utf8_label : sjis_label;
    ASSERT_EQ(read_text(dos({"#" + name + " (1,1)", "'" + text + "', #" + name})), -1) << errors();
    ASSERT_EQ(set_.table.menu_count, 1);
    EXPECT_EQ(std::string(set_.table.entries[1]->name), utf8_name);
    EXPECT_EQ(std::string(set_.table.entries[1]->items[0].target), utf8_name);
    EXPECT_EQ(std::string(label(1, 0)), utf8_label);
    EXPECT_EQ(set_.table.entries[1]->width, 20);  // columns, not bytes
  }
}

// A line is measured on the file's own bytes, so the same file reads the
// same in a UTF-8 run and in a code page 932 run: 126 bytes fit, 127 do not,
// also when the text is UTF-8 of fewer characters.
TEST_F(ReaderUtf8, LinesAreMeasuredOnTheFilesOwnBytes) {
  std::string kanji;
  for (int i = 0; i < 41; ++i) kanji += "\xE5\xAD\x97";  // 123 bytes
  const std::string fits = "'" + kanji + "',";           // 126
  const std::string over = "'" + kanji + "', ";          // 127
  for (text::Encoding run : {text::Encoding::kUtf8, text::Encoding::kCp932}) {
    SCOPED_TRACE(run == text::Encoding::kUtf8 ? "UTF-8 run" : "code page 932 run");
    text::set_encoding(run);
    reset_all();
    reset_set();
    EXPECT_EQ(read_text(dos({"#1 (1,1)", fits})), -1) << errors();
    reset_all();
    reset_set();
    EXPECT_EQ(read_text(dos({"#1 (1,1)", over})), 255);
    EXPECT_NE(errors().find("(2) line too long. "), std::string::npos) << errors();
  }
}

TEST_F(ReaderUtf8, LiteralFrameStyleTakesTheColumnsOfItsCharacter) {
  ASSERT_EQ(read_text("#line USR1 \xE2\x96\xA0\n#1 (1,1)\n'a', 0\n"), -1) << errors();
  EXPECT_EQ(set_.frames.styles[1].line_width, 1);  // ■ is one column on a UTF-8 terminal
  EXPECT_TRUE(set_.frames.styles[1].text_elements);
}

}  // namespace
