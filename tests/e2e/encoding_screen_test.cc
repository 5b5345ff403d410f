// Shift-JIS menus on a UTF-8 terminal through the real program: labels and
// titles in Japanese, frames and highlighted rows closed at their column
// also with characters that are one column wide there, the program's
// messages, and the bytes left alone in the C locale.
#include <string>

#include "tests/e2e/encoding_fixture.h"

namespace {

using encoding_e2e::EncodingRun;
using encoding_e2e::frame_break;
using encoding_e2e::kDown;

// Labels of 12 to 18 bytes: circled one, white circle, Greek and box
// drawing are one column wide on a UTF-8 terminal and take one column
// there; the rest are as wide as their bytes.
const std::string kJapaneseMenu =
    "#1 (5,3)\r\n"
    "'\x93\xFA\x96{\x8C\xEA\x83\x81\x83j\x83\x85\x81[', 0\r\n"     // 日本語メニュー
    "'1 \x87@\x94\xD4\x82\xC6\x81\x9B\x88\xF3', 1\r\n"             // 1 ①番と○印
    "'2 \xB6\xC0\xB6\xC5\x82\xC6\x83\x9F\x83\xA0\x83\xA1', 2\r\n"  // 2 ｶﾀｶﾅとΑΒΓ
    "'3 \x8Cr\x90\xFC\x84\x9F\x84\xA0\x84\xA1', 3\r\n"             // 3 罫線─│┌
    // 4 漢字だけの行です
    "'4 \x8A\xBF\x8E\x9A\x82\xBE\x82\xAF\x82\xCC\x8Ds\x82\xC5\x82\xB7', 4\r\n";

TEST_F(EncodingRun, JapaneseLabelsShowInClosedFrameWithTheTitleCentred) {
  write_file("ja.m", kJapaneseMenu);
  PtyScreen screen(run({"ja.m"}));
  ASSERT_TRUE(screen.wait_for_text("漢字だけの行です")) << screen.text();
  screen.settle();
  // Width 18 (the longest label), frame from column 5 to 24; the title of
  // 14 bytes starts at 5 + 1 + (18 - 14) / 2.
  EXPECT_EQ(screen.row(3), "    +--日本語メニュー--+");
  EXPECT_EQ(screen.row(4), "    |1 ①番と○印        |");
  EXPECT_EQ(screen.row(5), "    |2 ｶﾀｶﾅとΑΒΓ       |");
  EXPECT_EQ(screen.row(6), "    |3 罫線─│┌         |");
  EXPECT_EQ(screen.row(7), "    |4 漢字だけの行です|");
  EXPECT_EQ(screen.row(8), "    +------------------+");
  EXPECT_EQ(screen.cell_text(8, 3), "日");
  EXPECT_EQ(frame_break(screen, 5, 3, 4, 24, true), "");
}

TEST_F(EncodingRun, HighlightedRowsCloseAtTheFrame) {
  write_file("ja.m", kJapaneseMenu);
  PtyScreen screen(run({"ja.m"}));
  ASSERT_TRUE(screen.wait_for_text("漢字だけの行です"));
  screen.settle();
  // The text columns 6 .. 23 in reverse video and the frame not (the
  // emulator keeps the attributes of a wide character in its left cell).
  auto highlighted_exactly = [&](int row) {
    if (screen.reverse(5, row) || screen.reverse(24, row)) return false;
    for (int col = 6; col <= 23; ++col) {
      if (screen.cell_text(col, row).empty()) continue;
      if (!screen.reverse(col, row)) return false;
    }
    return true;
  };
  EXPECT_TRUE(highlighted_exactly(4)) << screen.row(4);
  screen.send(kDown);
  ASSERT_TRUE(screen.wait_until([&] { return highlighted_exactly(5); })) << screen.row(5);
  EXPECT_FALSE(screen.reverse(6, 4));
  EXPECT_EQ(screen.row(4), "    |1 ①番と○印        |");
  screen.send(kDown);
  ASSERT_TRUE(screen.wait_until([&] { return highlighted_exactly(6); })) << screen.row(6);
  EXPECT_EQ(screen.row(6), "    |3 罫線─│┌         |");
  EXPECT_EQ(frame_break(screen, 5, 3, 4, 24, true), "");
  screen.send("\r");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 3);
}

TEST_F(EncodingRun, CLocaleGetsTheBytesUnchanged) {
  write_file("ja.m", kJapaneseMenu);
  PtyScreen screen(run({"ja.m"}, "C"));
  ASSERT_TRUE(screen.wait_until(
      [&] { return screen.output().find("\x8Ds\x82\xC5\x82\xB7") != std::string::npos; }));
  const std::string& out = screen.output();
  // Labels as in the file: no conversion, no blank after the circled one.
  EXPECT_NE(out.find("1 \x87@\x94\xD4\x82\xC6\x81\x9B\x88\xF3"), std::string::npos);
  EXPECT_NE(out.find("\x93\xFA\x96{\x8C\xEA"), std::string::npos);
  EXPECT_EQ(out.find("日"), std::string::npos);
}

TEST_F(EncodingRun, MessagesOnStandardErrorShowInJapanese) {
  write_file("bad.m",
             "#1 (5,3)\r\n"
             "'\x83^\x83"
             "C\x83g\x83\x8B', 0\r\n"     // タイトル
             "'\x93\xFA\x96{', mi\r\n");  // '日本', mi
  PtyScreen screen(run({"bad.m"}));
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 255);
  EXPECT_TRUE(screen.contains("item syntax error. '日本', mi")) << screen.text();
}

}  // namespace
