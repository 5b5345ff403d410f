// The pseudo-terminal helper itself, and the menu program's terminal
// handling as a user's terminal sees it.
#include <gtest/gtest.h>

#include "tests/support/pty_screen.h"

namespace {

PtyOptions shell(const std::string& script) { return {.argv = {"/bin/sh", "-c", script}}; }

TEST(PtyScreenTest, RendersTextAttributesAndCursor) {
  // Reverse video at 3,2; cursor hidden; the cursor left at column 7, row 4.
  PtyScreen screen(
      shell("printf 'hello\\r\\n\\033[2;3H\\033[7mX\\033[m\\033[?25l\\033[4;7H'; sleep 5"));
  ASSERT_TRUE(screen.started());
  ASSERT_TRUE(screen.wait_until([&] { return !screen.cursor_visible(); }));
  EXPECT_EQ(screen.row(1), "hello");
  EXPECT_EQ(screen.row(2), "  X");
  EXPECT_TRUE(screen.reverse(3, 2));
  EXPECT_FALSE(screen.reverse(4, 2));
  EXPECT_EQ(screen.cursor_col(), 7);
  EXPECT_EQ(screen.cursor_row(), 4);
}

TEST(PtyScreenTest, SaveAndRestoreCursorWithCsiSAndU) {
  // CSI s / CSI u, split over two writes in the middle of the sequence.
  PtyScreen screen(shell("printf '\\033[5;10H\\033['; sleep 0.2; printf 's\\033[1;1Habc\\033[uZ'"));
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.cell_text(10, 5), "Z");
  EXPECT_EQ(screen.row(1), "abc");
}

TEST(PtyScreenTest, UnicodeRowsAndWideCells) {
  PtyScreen screen(shell("printf '\\343\\201\\202x'"));  // U+3042, then x
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.row(1), "\xe3\x81\x82x");
  EXPECT_EQ(screen.cell_text(3, 1), "x");
}

TEST(PtyScreenTest, KeysReachTheProgramAndExitStatusIsKept) {
  PtyScreen screen(shell("stty raw -echo; printf 'ready'; head -c 3 | od -An -tx1; exit 7"));
  ASSERT_TRUE(screen.wait_for_text("ready"));
  screen.send("\x1b[A");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_TRUE(screen.contains("1b 5b 41")) << screen.text();
  EXPECT_EQ(screen.exit_code(), 7);
}

TEST(PtyScreenTest, AlternateScreenAndSignals) {
  PtyScreen screen(shell("printf 'main'; printf '\\033[?1049h'; printf 'alt'; sleep 10"));
  ASSERT_TRUE(screen.wait_for_text("alt"));
  EXPECT_TRUE(screen.alt_screen());
  EXPECT_FALSE(screen.contains("main"));
  ::kill(screen.pid(), SIGTERM);
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.term_signal(), SIGTERM);
  EXPECT_EQ(screen.exit_code(), 128 + SIGTERM);
}

}  // namespace
