// A hot-key menu over a text file through the real program: the page keys
// page the file, the screen is redrawn only when the page changed, and a
// bound key chooses the line shown in its row.
#include <string>

#include "tests/e2e/menus2_fixture.h"

namespace {

using xterm_key::kDown;
using xterm_key::kNext;
using xterm_key::kPrev;
using xterm_key::kUp;

using HotkeyMenuRun = MenuRunTest;

TEST_F(HotkeyMenuRun, PagesTheFileAndChoosesByKey) {
  std::string lines;
  for (int i = 1; i <= 10; ++i)
    lines += "line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
  write_file("list.txt", lines);
  write_file("pick.m",
             "#pick (1,1)[20*4]\r\n"
             "'Pick', 0, >CHOSEN.TXT, <list.txt\r\n"
             "'a', 11, 1\r\n"
             "'b', 12, 2\r\n"
             "'c', 13, 3\r\n"
             "'d', 14, 4\r\n");
  PtyScreen screen(run({"pick.m"}));
  ASSERT_TRUE(screen.wait_for_text("line 04"));
  EXPECT_EQ(screen.row(2), "|line 01             |");
  EXPECT_FALSE(screen.cursor_visible());

  struct Step {
    const char* key;
    const char* first_row;  // screen row 2 afterwards
    const char* last_row;   // screen row 5
  };
  const Step steps[] = {
      // key             first row    last row
      {kNext, "line 05", "line 08"},
      {kDown, "line 06", "line 09"},
      {kUp, "line 05", "line 08"},
      {kPrev, "line 01", "line 04"},
      {kNext, "line 05", "line 08"},
      {kNext, "line 09", ""},  // the last page: two lines, then empty rows
      {kNext, "line 09", ""},  // read again
      {kUp, "line 08", ""},
  };
  for (const Step& step : steps) {
    screen.send(step.key);
    ASSERT_TRUE(screen.wait_until([&] {
      return screen.row(2).find(step.first_row) != std::string::npos &&
             (step.last_row[0] == '\0' ? screen.row(5) == "|                    |"
                                       : screen.row(5).find(step.last_row) != std::string::npos);
    })) << step.first_row
        << "\n"
        << screen.text();
  }

  // up on a page that starts at the first line changes nothing, so
  // nothing is sent to the terminal.
  screen.send(kPrev);
  screen.send(kPrev);
  ASSERT_TRUE(screen.wait_for_text("line 01"));
  screen.settle();
  const size_t before = screen.output().size();
  screen.send(kUp);
  screen.send(kPrev);
  screen.settle(300);
  EXPECT_EQ(screen.output().size(), before);

  screen.send(kNext);
  ASSERT_TRUE(screen.wait_for_text("line 05"));
  screen.send("2");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 12);
  EXPECT_EQ(read_file("CHOSEN.TXT"), "line 06\n");
}

}  // namespace
