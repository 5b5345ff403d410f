// Every frame style on the terminal types it is made for, drawn by the
// real program on a modern terminal: a closed rectangle, the item text in
// its column, in UTF-8 with Japanese labels and in the C locale in ASCII.
#include <signal.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

enum class Look { kLines, kKana, kNone };

// What is wrong with a menu drawn by expect_closed's file at (3, 2), 20
// columns inside, in the style's look; empty when nothing is.
std::string style_problem(const PtyScreen& screen, Look look, int piece_width) {
  const int x = 3, y = 2, rows = 3;
  const int right = x + piece_width + 20;  // the line cell of the right side
  auto at = [&](int col, int row) {
    return "(" + std::to_string(col) + "," + std::to_string(row) + ") '" +
           screen.cell_text(col, row) + "'";
  };
  if (screen.cell_text(x + piece_width, y + 1) != "A")
    return "item A at " + at(x + piece_width, y + 1);
  if (screen.cell_text(x + piece_width, y + 3) != "B")
    return "item B at " + at(x + piece_width, y + 3);
  if (look == Look::kNone) return screen.row(y + 2) == "" ? "" : "separator row drawn";
  auto is_frame_cell = look == Look::kKana ? encoding_e2e::kana_cell : frame_cell;
  std::string broken = frame_break(screen, x, y, rows, right, true, is_frame_cell);
  if (!broken.empty()) return broken;
  for (int col = x; col <= right; ++col) {
    if (!is_frame_cell(screen.cell_text(col, y + 2))) return "separator at " + at(col, y + 2);
  }
  // Nothing runs past the right side.
  for (int row = y; row <= y + rows + 1; ++row) {
    for (int col = right + 1; col <= right + 2; ++col) {
      if (!encoding_e2e::blank_cell(screen.cell_text(col, row)))
        return "past the side " + at(col, row);
    }
  }
  return "";
}

// All thirteen styles on all four terminal types: each machine's frame
// codes are drawn by every console and on the ANSI type, so every framed
// style closes at its column wherever it is used.  The code page 437 box
// bytes are half-width katakana except on the DOS/V; USR1 .. USR4 are
// undefined, so the menu falls back to the default GEN; NO has no frame.
TEST_F(EncodingRun, EveryStyleClosesOnEveryTerminalType) {
  struct Style {
    const char* name;
    int piece_width;
  };
  constexpr Style kStyles[] = {
      // name, piece width
      {"USR1", 1}, {"USR2", 1}, {"USR3", 1}, {"USR4", 1}, {"NO", 0},  {"GEN", 1}, {"IBM2", 1},
      {"IBM", 1},  {"NEC2", 1}, {"NEC3", 1}, {"NEC4", 2}, {"NEC", 1}, {"FMR", 1},
  };
  for (const char* type : {"", "NEC", "IBM", "FMR"}) {
    // The thirteen menus of one type run side by side.
    std::vector<std::unique_ptr<PtyScreen>> screens;
    for (const Style& style : kStyles) {
      std::string name = std::string(style.name) + "_" + type + ".m";
      // A 一 ①○ and B ※→: kanji and one-column symbols in the rows.
      std::string file = menu_file({style.name, type, style.piece_width},
                                   "A \x88\xEA \x87@\x81\x9B", "B \x81\xA6\x81\xA8");
      file.replace(file.find("#Line"), 5, "#line");  // this menu only
      write_file(name, file);
      screens.push_back(std::make_unique<PtyScreen>(run({name})));
    }
    for (size_t i = 0; i < std::size(kStyles); ++i) {
      const Style& style = kStyles[i];
      const std::string name = style.name;
      SCOPED_TRACE(name + " on ANSI " + type);
      Look look = name == "NO"                                   ? Look::kNone
                  : name == "IBM2" && std::string(type) != "IBM" ? Look::kKana
                                                                 : Look::kLines;
      PtyScreen& screen = *screens[i];
      screen.wait_until([&] { return style_problem(screen, look, style.piece_width).empty(); });
      EXPECT_EQ(style_problem(screen, look, style.piece_width), "") << screen.text();
    }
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
