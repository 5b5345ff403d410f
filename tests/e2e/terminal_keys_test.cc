// The keys a Linux terminal sends, through the real program: keys nothing
// knows leave the menu as it was, the terminal defaults without a termcap
// entry, Home / End / Ctrl-L in the menus and Home / End / Ctrl-U / Insert
// in an input field.
#include <string>
#include <vector>

#include "tests/support/menu_run_fixture.h"

namespace {

// Items with hot keys the stray bytes of a misread key would hit: A from
// ESC [ 1 ; 5 A, P from ESC O P, Z from ESC [ Z, X from Alt-x, Q ...
constexpr char kLetters[] =
    "#main (1,1)\n"
    "'Letters', 0\n"
    "'Alpha', 11\n"
    "'Bravo', 12\n"
    "'Papa', 13\n"
    "'Zulu', 14\n"
    "'Xray', 15\n"
    "'Quebec', 16\n"
    "'Tilde', 17\n";

// Twelve items in a window of five rows, a heading first and a separator
// last, which have no action.
constexpr char kLong[] =
    "#main (1,1)[20*5]\n"
    "'Long', 0\n"
    "\"heading\n"
    "'Item02', 2\n'Item03', 3\n'Item04', 4\n'Item05', 5\n'Item06', 6\n"
    "'Item07', 7\n'Item08', 8\n'Item09', 9\n'Item10', 10\n'Item11', 11\n"
    "\"trailer\n";

class TerminalKeysRun : public MenuRunFixture {
 protected:
  PtyOptions run(const std::vector<std::string>& args, const std::string& term) {
    std::vector<std::string> env = {"LC_ALL=C.UTF-8"};
    if (!term.empty()) env.push_back("TERM=" + term);
    return menu_options(args, env);
  }
  // The label on the highlighted row (the first reversed cell's row).
  static std::string highlighted(const PtyScreen& s) {
    for (int r = 1; r <= s.rows(); ++r) {
      for (int c = 1; c <= 20; ++c) {
        if (s.reverse(c, r)) return trim(s.row(r));
      }
    }
    return "";
  }
  static std::string trim(std::string row) {
    const size_t from = row.find_first_not_of(" |");
    if (from == std::string::npos) return "";
    const size_t to = row.find_last_not_of(" |");
    return row.substr(from, to - from + 1);
  }
  // Sends a key and waits until the highlight shows `label`.
  static bool key_to(PtyScreen& s, const std::string& key, const std::string& label) {
    s.send(key);
    return s.wait_until([&] { return highlighted(s) == label; }, 3000);
  }
};

TEST_F(TerminalKeysRun, KeysNothingKnowsLeaveTheMenuAsItWas) {
  struct Case {
    const char* name;
    std::string bytes;
    bool known;  // a key of the entry that no item uses: the loop may repaint
  };
  const std::vector<Case> cases = {
      {"F11", "\x1b[23~", true},
      {"F12", "\x1b[24~", true},
      {"Shift-Tab", "\x1b[Z", false},
      {"Alt-x", "\x1bx", false},
      {"Ctrl-Up", "\x1b[1;5A", false},
      {"xterm F1 on the Linux console", "\x1bOP", false},
      {"Shift-F2", "\x1b[1;2Q", false},
      {"Alt-Up", "\x1b\x1b[A", false},
      {"bracketed paste start", "\x1b[200~", false},
      {"Alt-[ alone", "\x1b[", false},
  };
  write_dos("main.m", kLetters);
  // TERM=linux: its entry knows neither xterm's F1 nor the modified keys.
  PtyScreen screen(run({"main.m"}, "linux"));
  ASSERT_TRUE(screen.wait_for_text("Alpha"));
  ASSERT_TRUE(key_to(screen, "\x1b[B", "Bravo")) << screen.text();
  screen.settle(60);
  const std::string before = screen.text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t sent = screen.output().size();
    screen.send(c.bytes);
    screen.settle(120);
    EXPECT_FALSE(screen.exited()) << screen.text();
    EXPECT_EQ(screen.text(), before);
    EXPECT_EQ(highlighted(screen), "Bravo");
    if (!c.known) {
      EXPECT_EQ(screen.output().size(), sent) << "nothing was painted";
    }
  }
  // The keys were taken whole: the next one acts at once.
  ASSERT_TRUE(key_to(screen, "\x1b[B", "Papa")) << screen.text();
  screen.send("\r");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 13);
}

// Without a termcap entry (TERM unset, or naming a terminal the host does
// not describe) xterm's keys still work, in both cursor modes.
TEST_F(TerminalKeysRun, KeysOfTodaysTerminalsWithoutAnEntry) {
  write_dos("main.m", kLong);
  for (const std::string term : {"", "xterm-unknown"}) {
    SCOPED_TRACE("TERM=" + term);
    PtyScreen screen(run({"main.m"}, term));
    ASSERT_TRUE(screen.wait_for_text("Item02"));
    EXPECT_EQ(highlighted(screen), "Item02");
    ASSERT_TRUE(key_to(screen, "\x1b[B", "Item03")) << screen.text();
    ASSERT_TRUE(key_to(screen, "\x1bOB", "Item04")) << screen.text();
    ASSERT_TRUE(key_to(screen, "\x1b[6~", "Item09")) << screen.text();
    ASSERT_TRUE(key_to(screen, "\x1b[A", "Item08")) << screen.text();
    ASSERT_TRUE(key_to(screen, "\x1b[5~", "Item03")) << screen.text();
    screen.send("\x1b[15~");  // F5 chooses item 5
    ASSERT_TRUE(screen.wait_exit()) << screen.text();
    EXPECT_EQ(screen.exit_code(), 5);
  }
}

TEST_F(TerminalKeysRun, HomeEndAndCtrlLInAStandardMenu) {
  write_dos("main.m", kLong);
  PtyScreen screen(run({"main.m"}, "xterm-256color"));
  ASSERT_TRUE(screen.wait_for_text("Item02"));
  // End: the last item with an action, the window at the end of the list.
  ASSERT_TRUE(key_to(screen, "\x1bOF", "Item11")) << screen.text();
  EXPECT_TRUE(screen.contains("trailer"));
  EXPECT_FALSE(screen.contains("heading"));
  // Home, in the other cursor mode: the first, the window at the start.
  ASSERT_TRUE(key_to(screen, "\x1b[H", "Item02")) << screen.text();
  EXPECT_TRUE(screen.contains("heading"));
  screen.settle(60);
  const std::string shown = screen.text();

  // Ctrl-L clears the screen and paints it again, highlight and all.
  const size_t sent = screen.output().size();
  screen.send("\x0c");
  ASSERT_TRUE(screen.wait_until([&] {
    return screen.output().find("\x1b[2J", sent) != std::string::npos;
  })) << "no clear";
  screen.settle(60);
  EXPECT_EQ(screen.text(), shown);
  EXPECT_EQ(highlighted(screen), "Item02");
  screen.send("\r");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 2);
}

TEST_F(TerminalKeysRun, HomeAndEndFromTheEntry) {
  write_dos("main.m", kLong);
  // screen's entry: kh and @7 as the Linux console sends them too.
  PtyScreen screen(run({"main.m"}, "screen"));
  ASSERT_TRUE(screen.wait_for_text("Item02"));
  ASSERT_TRUE(key_to(screen, "\x1b[4~", "Item11")) << screen.text();
  ASSERT_TRUE(key_to(screen, "\x1b[1~", "Item02")) << screen.text();
}

TEST_F(TerminalKeysRun, BoundKeysKeepTheirBinding) {
  // Ctrl-L bound to an item chooses it; Home is no key word and stays Home.
  write_dos("main.m",
            "#main (1,1)\n"
            "'Bound', 0\n"
            "'One', 1\n"
            "'Two', 2\n"
            "'Redraw', 7, ^L\n");
  PtyScreen screen(run({"main.m"}, "xterm-256color"));
  ASSERT_TRUE(screen.wait_for_text("Redraw"));
  screen.send("\x0c");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 7);
}

TEST_F(TerminalKeysRun, HomeEndCtrlUAndInsertInAnInputField) {
  write_dos("in.m",
            "#main (1,1)\n"
            "'Edit', 9\n"
            "'Name: __________', 5, >RESULT.TXT\n");
  PtyScreen screen(run({"in.m"}, "xterm-256color"));
  ASSERT_TRUE(screen.wait_for_text("Name: ____"));
  auto row_is = [&](const std::string& text) {
    return screen.wait_until([&] { return screen.row(2) == "|Name: " + text + "|"; }, 3000);
  };
  auto cursor_at = [&](int col) {
    return screen.wait_until([&] { return screen.cursor_col() == col; }, 3000);
  };
  screen.send("abcd");
  ASSERT_TRUE(row_is("abcd______")) << screen.row(2);
  // Home, then typing overwrites.
  screen.send("\x1bOH");
  ASSERT_TRUE(cursor_at(8));
  screen.send("X");
  ASSERT_TRUE(row_is("Xbcd______")) << screen.row(2);
  // Insert: typing inserts and pushes the rest on.
  screen.send("\x1b[2~");
  screen.send("YZ");
  ASSERT_TRUE(row_is("XYZbcd____")) << screen.row(2);
  EXPECT_TRUE(cursor_at(11));
  // End, and typing at the end appends.
  screen.send("\x1bOF");
  ASSERT_TRUE(cursor_at(14));
  screen.send("e");
  ASSERT_TRUE(row_is("XYZbcde___")) << screen.row(2);
  // Insert again: overwriting.
  screen.send(
      "\x1b[2~\x1bOH"
      "q");
  ASSERT_TRUE(row_is("qYZbcde___")) << screen.row(2);
  // Ctrl-U empties the field (its '_' where the text was, as bs leaves);
  // what is typed then is all there is.
  screen.send("\x15");
  ASSERT_TRUE(row_is("__________")) << screen.row(2);
  EXPECT_TRUE(cursor_at(8));
  screen.send("ok\r");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 5);
  EXPECT_EQ(read_file("RESULT.TXT"), "ok\n");
}

}  // namespace
