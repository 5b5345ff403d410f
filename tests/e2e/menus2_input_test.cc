// Input menus through the real program: typing ASCII and Shift-JIS, the
// double-byte aware erase, hidden entries, esc, and where the value lands.
#include <string>

#include "tests/e2e/menus2_fixture.h"

namespace {

using xterm_key::kBs;
using xterm_key::kLeft;

using InputMenuRun = MenuRunTest;

TEST_F(InputMenuRun, TypesAsciiAndShiftJisAndStoresIntoAFile) {
  write_file("in.m",
             "#main (1,1)\r\n"
             "'Edit', 9\r\n"
             "'Name: __________', 5, >RESULT.TXT\r\n");
  PtyScreen screen(run({"in.m"}));
  ASSERT_TRUE(screen.wait_for_text("Name: ____"));
  // Field from column 8 (frame column, then six label bytes).
  EXPECT_EQ(screen.cursor_col(), 8);
  EXPECT_EQ(screen.cursor_row(), 2);
  screen.send("ab");
  ASSERT_TRUE(screen.wait_for_text("Name: ab___"));
  screen.send("\x83\x41");  // ア, its two bytes
  screen.send("\x83\x43");  // イ
  const std::string typed = std::string("|Name: ab") + kReplacement + "A" + kReplacement + "C";
  ASSERT_TRUE(screen.wait_until([&] { return screen.row(2) == typed + "____|"; })) << screen.row(2);
  EXPECT_EQ(screen.cursor_col(), 14);

  // bs takes both bytes of イ; its two columns show the field's '_' again.
  screen.send(kBs);
  const std::string erased = std::string("|Name: ab") + kReplacement + "A______|";
  ASSERT_TRUE(screen.wait_until([&] { return screen.row(2) == erased; })) << screen.row(2);
  EXPECT_EQ(screen.cursor_col(), 12);

  screen.send("\r");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 5);
  EXPECT_EQ(read_file("RESULT.TXT"), "ab\x83\x41\n");
}

TEST_F(InputMenuRun, HiddenEntryStoresIntoAVariableSeenByItsCommand) {
  write_file("in.m",
             "#main (1,1)\r\n"
             "'Secret', 9\r\n"
             "?'Pw: ______', 6, %secret, !'argv_probe @say=$(SECRET) >CMD.TXT'\r\n");
  PtyScreen screen(run({"in.m"}, {"MENUENV=" + dir_ + "/env.sh"}));
  ASSERT_TRUE(screen.wait_for_text("Pw: ____"));
  screen.send("s3");
  screen.send("\x83\x41");
  ASSERT_TRUE(screen.wait_for_text("Pw: ****__")) << screen.row(2);
  EXPECT_FALSE(screen.contains("s3"));
  screen.send("\r");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 6);
  EXPECT_EQ(read_file("CMD.TXT"), "s3\x83\x41\n");
  EXPECT_NE(read_file("env.sh").find("SECRET='s3\x83\x41'"), std::string::npos)
      << read_file("env.sh");
}

TEST_F(InputMenuRun, EscWritesTheStoredTextBackAndStoresNothing) {
  // esc chooses the title's jump to a later menu, so the input menu stays
  // on the screen below it.
  write_file("in.m",
             "#main (1,1)\r\n"
             "'Edit', #wait\r\n"
             "'default', 5, >RESULT.TXT\r\n"
             "\r\n"
             "#wait (30,10)\r\n"
             "'Waiting', 9\r\n"
             "'ok', 8\r\n");
  PtyScreen screen(run({"in.m"}));
  ASSERT_TRUE(screen.wait_for_text("|default|"));
  EXPECT_EQ(screen.cursor_col(), 9);  // the cursor at the end of the label text
  for (int i = 0; i < 3; ++i) screen.send(kLeft);
  screen.send("ABC");
  ASSERT_TRUE(screen.wait_for_text("|defaABC|"));
  screen.send(kBs);
  ASSERT_TRUE(screen.wait_for_text("|defaAB |"));
  screen.send("\x1b");
  ASSERT_TRUE(screen.wait_for_text("Waiting"));
  EXPECT_EQ(screen.row(2), "|default|");
  screen.send("\x1b");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 9);
  EXPECT_FALSE(exists("RESULT.TXT"));
}

}  // namespace
