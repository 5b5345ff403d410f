// The key rules of a standard menu through the real program: Home and End
// in every form terminals send them, whatever TERM names, and a letter or
// digit that no item carries, which leaves the highlight where it is.
#include <string>
#include <vector>

#include "tests/support/menu_run_fixture.h"

namespace {

// Twelve items in a window of five rows, a heading first and a separator
// last, which have no action; every label's hot key is its I.
constexpr char kLong[] =
    "#main (1,1)[20*5]\n"
    "'Long', 0\n"
    "\"heading\n"
    "'Item02', 2\n'Item03', 3\n'Item04', 4\n'Item05', 5\n'Item06', 6\n"
    "'Item07', 7\n'Item08', 8\n'Item09', 9\n'Item10', 10\n'Item11', 11\n"
    "\"trailer\n";

class KeyRules : public MenuRunFixture {
 protected:
  PtyScreen start(const std::string& term) {
    write_dos("main.m", kLong);
    return PtyScreen(menu_options({"main.m"}, {"LC_ALL=C.UTF-8", "TERM=" + term}));
  }
  // The label on the highlighted row.
  static std::string highlighted(const PtyScreen& s) {
    for (int r = 1; r <= s.rows(); ++r) {
      if (s.reverse(2, r)) return s.row(r).substr(1, 6);
    }
    return "";
  }
  static bool key_to(PtyScreen& s, const std::string& key, const std::string& label) {
    s.send(key);
    return s.wait_until([&] { return highlighted(s) == label; }, 3000);
  }
};

TEST_F(KeyRules, HomeAndEndInEveryFormUnderEveryTerminal) {
  struct Keys {
    const char* name;
    const char* home;
    const char* end;
  };
  const Keys kForms[] = {
      {"Linux console, screen, tmux, PuTTY", "\x1b[1~", "\x1b[4~"},
      {"rxvt", "\x1b[7~", "\x1b[8~"},
      {"xterm", "\x1b[H", "\x1b[F"},
      {"xterm in keypad mode", "\x1bOH", "\x1bOF"},
  };
  for (const std::string term : {"xterm-256color", "screen", "linux"}) {
    PtyScreen s = start(term);
    ASSERT_TRUE(s.wait_for_text("Item02")) << term;
    for (const Keys& k : kForms) {
      SCOPED_TRACE("TERM=" + term + ", " + k.name);
      // End: the last item with an action, the window at the end.
      ASSERT_TRUE(key_to(s, k.end, "Item11")) << s.text();
      EXPECT_TRUE(s.contains("trailer"));
      // Home: the first, the window at the start.
      ASSERT_TRUE(key_to(s, k.home, "Item02")) << s.text();
      EXPECT_TRUE(s.contains("heading"));
    }
    s.send("\r");
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 2);
  }
}

TEST_F(KeyRules, ALetterOrDigitNoItemCarriesLeavesTheHighlight) {
  struct Case {
    const char* name;
    std::vector<const char*> moves;  // each sent once the one before has acted
    const char* stray;
    int chosen;  // what Enter then chooses
  };
  const Case kCases[] = {
      {"a letter on the first item", {}, "z", 2},
      {"a digit", {}, "7", 2},
      {"after moving down", {"\x1b[B", "\x1b[B"}, "q", 4},
      {"in a scrolled window", {"\x1b[6~"}, "x", 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PtyScreen s = start("xterm-256color");
    ASSERT_TRUE(s.wait_for_text("Item02"));
    for (const char* k : c.moves) {
      const std::string before = highlighted(s);
      s.send(k);
      ASSERT_TRUE(s.wait_until([&] { return highlighted(s) != before; })) << s.text();
    }
    s.settle(60);
    const std::string shown = s.text();
    const std::string on = highlighted(s);
    s.send(c.stray);
    s.settle(120);
    EXPECT_EQ(s.text(), shown) << "the window stays";
    EXPECT_EQ(highlighted(s), on);
    s.send("\r");
    ASSERT_TRUE(s.wait_exit()) << s.text();
    EXPECT_EQ(s.exit_code(), c.chosen);
  }
}

}  // namespace
