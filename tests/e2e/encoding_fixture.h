// What the end-to-end tests of the console encoding share: a fresh
// directory, Shift-JIS menu files written into it, `menu` started there on a
// pseudo-terminal in a chosen locale, and looks at the rendered frame.
#pragma once

#include <string>
#include <vector>

#include "tests/support/menu_run_fixture.h"

namespace encoding_e2e {

using xterm_key::kBs;
using xterm_key::kDown;

class EncodingRun : public MenuRunFixture {
 protected:
  // `menu` with the arguments in the test's directory, in the locale.
  PtyOptions run(std::vector<std::string> args, const std::string& locale = "C.UTF-8") {
    return menu_options(args, {"TERM=xterm-256color", "LC_ALL=" + locale});
  }
};

// A cell that belongs to a frame line: box drawing, or the ASCII line
// characters.
inline bool frame_cell(const std::string& cell) {
  if (cell == "+" || cell == "-" || cell == "|" || cell == "=") return true;
  // U+2500 .. U+257F are E2 94 80 .. E2 95 BF in UTF-8.
  return cell.size() == 3 && cell[0] == '\xE2' && (cell[1] == '\x94' || cell[1] == '\x95');
}

// A cell of a frame drawn in half-width katakana (the code page 437 box
// bytes outside the DOS/V console): U+FF61 .. U+FF9F.
inline bool kana_cell(const std::string& cell) {
  if (cell.size() != 3 || cell[0] != '\xEF') return false;
  unsigned char b1 = cell[1], b2 = cell[2];
  return (b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F);
}

inline bool blank_cell(const std::string& cell) { return cell.empty() || cell == " "; }

// The frame of a menu drawn at (x, y), `rows` item rows, closes: its top and
// bottom lines run unbroken from column x to column right (of a titled top
// line only the corners count), and every row in between has frame cells at
// x and at right.  Gives what broke it, empty when nothing did.
template <typename IsFrameCell>
std::string frame_break(const PtyScreen& s, int x, int y, int rows, int right, bool titled,
                        IsFrameCell is_frame_cell) {
  auto where = [&](int col, int row) {
    return "(" + std::to_string(col) + "," + std::to_string(row) + ") '" + s.cell_text(col, row) +
           "' in \"" + s.row(row) + "\"";
  };
  for (int row : {y, y + rows + 1}) {
    for (int col = x; col <= right; ++col) {
      if (titled && row == y && col != x && col != right) continue;
      if (!is_frame_cell(s.cell_text(col, row))) return where(col, row);
    }
  }
  for (int row = y + 1; row <= y + rows; ++row) {
    if (!is_frame_cell(s.cell_text(x, row))) return where(x, row);
    if (!is_frame_cell(s.cell_text(right, row))) return where(right, row);
  }
  return "";
}

inline std::string frame_break(const PtyScreen& s, int x, int y, int rows, int right,
                               bool titled = false) {
  return frame_break(s, x, y, rows, right, titled, encoding_e2e::frame_cell);
}

}  // namespace encoding_e2e
