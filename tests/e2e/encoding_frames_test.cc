// Every frame style on the terminal types it is made for, drawn by the
// real program on a modern terminal: a closed rectangle, the item text in
// its column, in UTF-8 with Japanese labels and in the C locale in ASCII.
#include <signal.h>

#include <string>

#include "tests/e2e/encoding_fixture.h"

namespace {

using encoding_e2e::EncodingRun;
using encoding_e2e::frame_break;
using encoding_e2e::frame_cell;

struct StyleOnType {
  const char* style;
  const char* type;  // the word after ANSI, or "" for ANSI itself
  int piece_width;
};

constexpr StyleOnType kPairs[] = {
    // style, type, piece width
    {"GEN", "", 1},     {"GEN", "NEC", 1},  {"GEN", "IBM", 1},  {"GEN", "FMR", 1},
    {"NEC2", "NEC", 1}, {"NEC3", "NEC", 1}, {"NEC4", "NEC", 2}, {"NEC", "NEC", 1},
    {"IBM", "IBM", 1},  {"IBM2", "IBM", 1}, {"FMR", "FMR", 1},
};

std::string menu_file(const StyleOnType& p, const std::string& first, const std::string& last) {
  std::string type = *p.type != '\0' ? std::string("#ANSI ") + p.type : "#ANSI";
  return type + "\r\n#Line " + p.style +
         "\r\n"
         "#1 (3,2)[20*3]\r\n"
         "'T', 0\r\n"
         "'" +
         first + "', 1\r\n-\r\n'" + last + "', 2\r\n";
}

// Draws the menu and checks its frame: at (3, 2), 20 columns inside, three
// rows (an item, a separator, an item).
void expect_closed(PtyScreen& screen, const StyleOnType& p) {
  const int x = 3, y = 2, rows = 3;
  const int right = x + p.piece_width + 20;  // the line cell of the right side
  ASSERT_TRUE(
      screen.wait_until([&] { return frame_break(screen, x, y, rows, right, true) == ""; }, 3000))
      << frame_break(screen, x, y, rows, right, true) << "\n"
      << screen.text();
  for (int col = x; col <= right; ++col) {
    EXPECT_TRUE(frame_cell(screen.cell_text(col, y + 2))) << "separator at " << col;
  }
  EXPECT_EQ(screen.cell_text(x + p.piece_width, y + 1), "A");
  EXPECT_EQ(screen.cell_text(x + p.piece_width, y + 3), "B");
}

TEST_F(EncodingRun, EveryStyleDrawsAClosedRectangleOnItsTerminalType) {
  for (const StyleOnType& p : kPairs) {
    SCOPED_TRACE(std::string(p.style) + " on ANSI " + p.type);
    // A 一 ①○ and B ※→×: kanji and one-column symbols in the rows.
    write_file("f.m", menu_file(p, "A \x88\xEA \x87@\x81\x9B", "B \x81\xA6\x81\xA8\x81~"));
    PtyScreen screen(run({"f.m"}));
    expect_closed(screen, p);
  }
}

TEST_F(EncodingRun, MachineStylesDrawAsciiFramesInTheCLocale) {
  for (const StyleOnType& p : kPairs) {
    if (*p.type == '\0') continue;
    SCOPED_TRACE(std::string(p.style) + " on ANSI " + p.type);
    write_file("f.m", menu_file(p, "A one", "B two"));
    PtyScreen screen(run({"f.m"}, "C"));
    expect_closed(screen, p);
    EXPECT_EQ(screen.cell_text(3, 2), "+");
  }
}

// The machine's show-cursor sequence is turned into the terminal's; an end
// by a signal, which skips the screen layer, must show the cursor too.
TEST_F(EncodingRun, CursorIsShownAgainWhenASignalEndsAMachineConsoleRun) {
  for (const char* type : {"NEC", "IBM", "FMR"}) {
    SCOPED_TRACE(type);
    write_file("f.m", menu_file({"GEN", type, 1}, "A", "B"));
    PtyScreen screen(run({"f.m"}));
    ASSERT_TRUE(screen.wait_for_text("|B")) << screen.text();
    screen.settle();
    EXPECT_FALSE(screen.cursor_visible());
    kill(screen.pid(), SIGTERM);
    ASSERT_TRUE(screen.wait_exit());
    EXPECT_TRUE(screen.cursor_visible());
  }
}

}  // namespace
