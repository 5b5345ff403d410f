// The screen comes back as it was after Ctrl-L, a stop and continue, a
// resize, the user's screen (Ctrl-O) and a command: every open menu's highlight, titles cut inside
// their corners, highlights as wide as their rows, input fields that end
// with the row of a menu cut to the screen.
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/interaction_e2e.h"

namespace {

using xterm_key::kBs;
using xterm_key::kDown;
using xterm_key::kEnter;
using xterm_key::kEsc;

// Three menus, each opened from the one under it; the last one's Run item
// runs a command and opens its own menu again.
constexpr char kNested[] =
    "#main (2,2)[20]\n"
    "'Main', 0\n"
    "'First', 1\n"
    "'Tools', #tools\n"
    "'Third', 3\n"
    "#tools (8,5)[20]\n"
    "'Tools', #main\n"
    "'Alpha', 4\n"
    "'Beta', 5\n"
    "'Files', #files\n"
    "#files (14,8)[22]\n"
    "'Files', #tools\n"
    "'One', 6\n"
    "'Two', 7\n"
    "'Run', #files, !'true'\n";

class RepaintScreen : public InteractionRun {
 protected:
  // The rows as shown, each followed by its reversed runs of columns
  // ("[from-to]"); empty rows at the end left out.
  static std::string picture(const PtyScreen& s) {
    std::vector<std::string> rows;
    for (int r = 1; r <= s.rows(); ++r) {
      std::string line = s.row(r);
      for (int c = 1; c <= s.cols(); ++c) {
        if (!s.reverse(c, r)) continue;
        if (c == 1 || !s.reverse(c - 1, r)) line += " [" + std::to_string(c);
        if (c == s.cols() || !s.reverse(c + 1, r)) line += "-" + std::to_string(c) + "]";
      }
      rows.push_back(line);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    for (const std::string& row : rows) out += row + "\n";
    return out;
  }
  // Sends bytes and waits until the program has answered and gone quiet.
  static void answer(PtyScreen& s, const std::function<void()>& act) {
    const size_t before = s.output().size();
    act();
    s.wait_until([&] { return s.output().size() > before; });
    s.settle(100);
  }
  static void ctrl_l(PtyScreen& s) {
    answer(s, [&] { s.send("\x0c"); });
  }
  PtyOptions sized(std::vector<std::string> args, int cols, int rows,
                   const std::string& locale = "C.UTF-8") {
    PtyOptions options = menu_options(args, {"TERM=xterm-256color", "LC_ALL=" + locale});
    options.cols = cols;
    options.rows = rows;
    return options;
  }
};

TEST_F(RepaintScreen, NestedMenusComeBackWithEveryHighlight) {
  write_dos("nest.m", kNested);
  PtyScreen s(run({"nest"}));
  ASSERT_TRUE(s.wait_for_text("First"));
  s.settle();
  type(s, {kDown, kEnter, kDown, kDown, kEnter, kDown, kDown});
  const std::string shown = picture(s);
  // Main's highlight on Tools, Tools' on Files, Files' on Run.
  EXPECT_EQ(shown,
            "\n"
            " +--------Main--------+\n"
            " |First               |\n"
            " |Tools               | [3-22]\n"
            " |Third+-------Tools--------+\n"
            " +-----|Alpha               |\n"
            "       |Beta                |\n"
            "       |Files+--------Files---------+ [9-13]\n"
            "       +-----|One                   |\n"
            "             |Two                   |\n"
            "             |Run                   | [15-36]\n"
            "             +----------------------+\n");

  struct Event {
    const char* name;
    std::function<void()> act;
  };
  const Event kEvents[] = {
      {"Ctrl-L", [&] { s.send("\x0c"); }},
      {"stop and continue",
       [&] {
         kill(s.pid(), SIGSTOP);
         s.settle(100);
         kill(s.pid(), SIGCONT);
       }},
      {"a resize", [&] { s.resize(100, 30); }},
      {"Ctrl-O and a key",
       [&] {
         s.send("\x0f");
         s.wait_until([&] { return !s.alt_screen(); });
         s.send(" ");
       }},
      {"a command", [&] { s.send(kEnter); }},
  };
  for (const Event& e : kEvents) {
    SCOPED_TRACE(e.name);
    answer(s, e.act);
    EXPECT_EQ(picture(s), shown);
  }
  s.send(kEsc);
  s.settle(100);
  s.send(kEsc);
  s.settle(100);
  s.send(kEsc);
  ASSERT_TRUE(s.wait_exit());
}

TEST_F(RepaintScreen, TitleWiderThanTheFrameIsCutInsideTheCorners) {
  // タイトルは, ten columns, in a frame nine wide; twelve letters in ten.
  write_dos("t.m",
            "#latin (3,6)[10]\n"
            "'ABCDEFGHIJKL', 0\n"
            "'Item', 1\n"
            "'Next', #kana\n"
            "#kana (3,2)[9]\n"
            "'\x83^\x83"
            "C\x83g\x83\x8B\x82\xCD', 0\n"
            "'Item', 1\n");
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    PtyScreen s(sized({"t"}, 80, 25, locale));
    ASSERT_TRUE(s.wait_for_text("Item"));
    s.settle();
    type(s, {kDown, kEnter});
    ASSERT_TRUE(s.wait_until([&] { return s.row(3).find("|Item") != std::string::npos; }));
    s.settle();
    const std::string before = picture(s);
    ctrl_l(s);
    EXPECT_EQ(picture(s), before);
    EXPECT_EQ(s.row(6), "  +ABCDEFGHIJ+");
    // The corners of the kana menu stay: the title is cut before は.
    EXPECT_EQ(s.cell_text(3, 2), "+");
    EXPECT_EQ(s.cell_text(12, 2), "-");
    EXPECT_EQ(s.cell_text(13, 2), "+");
    if (std::string(locale) == "C.UTF-8") {
      EXPECT_EQ(s.row(2), "  +タイトル-+");
    } else {
      // Code page 932 bytes as they are: the four whole characters.
      EXPECT_NE(s.output().find("\x83^\x83"
                                "C\x83g\x83\x8B"),
                std::string::npos);
      EXPECT_EQ(s.output().find("\x82\xCD"), std::string::npos);
    }
  }
}

TEST_F(RepaintScreen, HighlightCoversItsWholeRowOnAWideScreen) {
  write_dos("w.m",
            "#wide (1,1)[190]\n"
            "'Wide', 0\n"
            "'First item', 1\n"
            "'Second item', 2\n");
  PtyScreen s(sized({"w"}, 200, 30));
  ASSERT_TRUE(s.wait_for_text("First item"));
  s.settle();
  EXPECT_NE(picture(s).find("|First item" + std::string(180, ' ') + "| [2-191]"), std::string::npos)
      << picture(s);
  type(s, {kDown});
  ctrl_l(s);
  const std::string shown = picture(s);
  EXPECT_NE(shown.find("|Second item" + std::string(179, ' ') + "| [2-191]"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("|First item" + std::string(180, ' ') + "|\n"), std::string::npos);
  s.send(kEnter);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 2);
}

TEST_F(RepaintScreen, InputFieldOfAMenuCutToTheScreenEndsWithItsRow) {
  // Sixty columns on a screen of forty: the menu is cut to 38, and so is
  // the field of fifty underscores, to the 32 columns after its label.
  write_dos("in.m",
            "#in (5,3)[60]\n"
            "'Input', 9\n"
            "'Name: " +
                std::string(50, '_') + "', 5, >OUT.TXT\n");
  PtyScreen s(sized({"in"}, 40, 12));
  ASSERT_TRUE(s.wait_for_text("Name: ___"));
  s.settle();
  const std::string bottom = s.row(5);
  EXPECT_EQ(bottom, "+" + std::string(38, '-') + "+");
  s.send(std::string(40, 'x'));
  ASSERT_TRUE(s.wait_until([&] { return s.row(4) == "|Name: " + std::string(32, 'x') + "|"; }))
      << s.text();
  s.settle();
  EXPECT_EQ(s.row(5), bottom) << "nothing ran onto the bottom line";
  EXPECT_EQ(s.cursor_col(), 40);
  // Emptied cells show the field's '_', as the repaint paints them.
  answer(s, [&] { s.send(std::string(kBs) + kBs); });
  const std::string typed = "|Name: " + std::string(30, 'x') + "__|";
  EXPECT_EQ(s.row(4), typed);
  const std::string before = picture(s);
  ctrl_l(s);
  EXPECT_EQ(picture(s), before);
  EXPECT_EQ(s.cursor_col(), 38);
  s.send(kEnter);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 5);
  EXPECT_EQ(read_file("OUT.TXT"), std::string(30, 'x') + "\n");
}

}  // namespace
