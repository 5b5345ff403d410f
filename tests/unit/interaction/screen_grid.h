// A small model of an ANSI terminal for the unit tests of this directory:
// it applies the bytes the screen primitives send (cursor moves, clears,
// attributes) to a grid of byte cells, so that a test reads rows as the
// user would see them.  Bytes are kept as they come: a Shift-JIS character
// takes two cells, one per byte, as it takes two columns on the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ScreenGrid {
 public:
  ScreenGrid(int cols = 80, int rows = 25)
      : cols_(cols), rows_(rows), cells_(static_cast<size_t>(cols * rows)) {
    clear();
  }

  void clear() {
    for (Cell& c : cells_) c = Cell{};
  }

  // Applies the bytes to the grid.
  void apply(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        i = control(bytes, i + 2);
      } else if (c == '\r') {
        col_ = 1;
      } else if (c == '\n') {
        ++row_;
      } else if (c == '\b') {
        if (col_ > 1) --col_;
      } else if (c >= 0x20) {
        put(c);
      }
    }
  }

  // Row `row` (1-based) as bytes, trailing blanks removed.
  std::string row(int row) const {
    std::string text;
    for (int col = 1; col <= cols_; ++col) text += static_cast<char>(at(col, row).byte);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // Columns from..to of a row, blanks kept.
  std::string span(int row, int from, int to) const {
    std::string text;
    for (int col = from; col <= to; ++col) text += static_cast<char>(at(col, row).byte);
    return text;
  }
  bool reverse(int col, int row) const { return at(col, row).reverse; }
  // The last attribute sequence in force when the cell was written ("" for
  // none since the last reset).
  const std::string& attribute(int col, int row) const { return at(col, row).attribute; }
  bool written(int col, int row) const { return at(col, row).written; }
  // The rows that hold a reversed cell.
  std::vector<int> reversed_rows() const {
    std::vector<int> rows;
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        if (at(c, r).reverse) {
          rows.push_back(r);
          break;
        }
      }
    }
    return rows;
  }
  int cursor_col() const { return col_; }
  int cursor_row() const { return row_; }
  // Bytes that fell outside the grid.
  int clipped() const { return clipped_; }

 private:
  struct Cell {
    unsigned char byte = ' ';
    bool reverse = false;
    bool written = false;
    std::string attribute;
  };

  const Cell& at(int col, int row) const {
    return cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))];
  }

  void put(unsigned char c) {
    if (col_ < 1 || col_ > cols_ || row_ < 1 || row_ > rows_) {
      ++clipped_;
    } else {
      Cell& cell = cells_[static_cast<size_t>((row_ - 1) * cols_ + (col_ - 1))];
      cell.byte = c;
      cell.reverse = reverse_;
      cell.written = true;
      cell.attribute = attribute_;
    }
    ++col_;
  }

  // A CSI sequence from `i` (after ESC [); returns the index of its final byte.
  size_t control(std::string_view bytes, size_t i) {
    std::string params;
    while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7e)) params += bytes[i++];
    if (i >= bytes.size()) return i;
    const char final = bytes[i];
    std::vector<int> n;
    int value = 0;
    bool any = false;
    for (char p : params) {
      if (p >= '0' && p <= '9') {
        value = value * 10 + (p - '0');
        any = true;
      } else if (p == ';') {
        n.push_back(any ? value : 0);
        value = 0;
        any = false;
      }
    }
    n.push_back(any ? value : 0);
    switch (final) {
      case 'H':
        row_ = n[0] > 0 ? n[0] : 1;
        col_ = n.size() > 1 && n[1] > 0 ? n[1] : 1;
        break;
      case 'J':
        if (n[0] == 2) clear();
        break;
      case 's':
        saved_col_ = col_;
        saved_row_ = row_;
        break;
      case 'u':
        col_ = saved_col_;
        row_ = saved_row_;
        break;
      case 'm':
        if (params.empty() || params == "0") {
          reverse_ = false;
          attribute_.clear();
        } else {
          if (params == "7") reverse_ = true;
          attribute_ = "\x1b[" + params + "m";
        }
        break;
      default:
        break;
    }
    return i;
  }

  int cols_;
  int rows_;
  std::vector<Cell> cells_;
  int col_ = 1;
  int row_ = 1;
  int saved_col_ = 1;
  int saved_row_ = 1;
  bool reverse_ = false;
  std::string attribute_;
  int clipped_ = 0;
};
