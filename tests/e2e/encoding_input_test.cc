// The line editor on a UTF-8 terminal: keystrokes typed in UTF-8 reach it
// as they are, show as the characters typed, and are stored as UTF-8 (also
// from a Shift-JIS menu file); in the C locale the typed bytes are stored
// as they came.
#include <string>

#include "tests/e2e/encoding_fixture.h"

namespace {

using encoding_e2e::EncodingRun;
using encoding_e2e::kBs;

const std::string kInputMenu =
    "#1 (5,3)\r\n"
    "'\x82\xA8\x96\xBC\x91O', 9\r\n"                 // お名前
    "'\x96\xBC\x91O __________', 5, >NAME.TXT\r\n";  // 名前 __________

TEST_F(EncodingRun, LineEditorTakesUtf8KeystrokesAndStoresUtf8) {
  write_file("in.m", kInputMenu);
  PtyScreen screen(run({"in.m"}));
  ASSERT_TRUE(screen.wait_for_text("名前 ____"));
  screen.settle();
  screen.send("日本語");
  ASSERT_TRUE(screen.wait_for_text("名前 日本語____")) << screen.text();
  // The cursor counts columns: frame, five of the label, six typed.
  EXPECT_EQ(screen.cursor_col(), 6 + 5 + 6);
  // bs takes the whole of 語; its two columns show the field's '_' again.
  screen.send(kBs);
  ASSERT_TRUE(screen.wait_until([&] { return screen.row(4) == "    |名前 日本______|"; }))
      << screen.row(4);
  // A one-column symbol and a Latin accent take one column each.
  screen.send("①é");
  ASSERT_TRUE(screen.wait_for_text("名前 日本①é____")) << screen.text();
  screen.send("\r");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 5);
  EXPECT_EQ(read_file("NAME.TXT"), "日本①é\n");
}

TEST_F(EncodingRun, CLocaleStoresTheTypedBytesUnchanged) {
  write_file("in.m", kInputMenu);
  PtyScreen screen(run({"in.m"}, "C"));
  ASSERT_TRUE(screen.wait_for_text("____"));
  screen.settle();
  screen.send("\x93\xFA");  // 日 typed on a Shift-JIS keyboard
  screen.send("\xC3\xA9");  // two bytes that mean é in UTF-8
  screen.settle();
  screen.send("\r");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 5);
  EXPECT_EQ(read_file("NAME.TXT"), "\x93\xFA\xC3\xA9\n");
}

}  // namespace
