// The frame-line styles as data: named sets of the characters a menu's
// frame is drawn with, the built-in ones, and the table a menu set keeps
// (which the frame-line directive changes).
#pragma once

#include <cstddef>
#include <cstdint>

// One named style.  Every element is a NUL-terminated byte string (never
// null), sent as it is.
struct FrameStyle {
  const char* style_name;  // the label the directive finds the style by
  int8_t line_width;       // -1 undefined, 0 no frame, else columns per element
  const char* ul;          // upper-left corner
  const char* ur;          // upper-right corner
  const char* ll;          // lower-left corner
  const char* lr;          // lower-right corner
  const char* v;           // vertical side, left and right
  const char* r;           // horizontal rule (top, bottom, separators)
  const char* lb;          // left end of a separator line
  const char* rb;          // right end of a separator line
  const char* so;          // sent before every run of frame elements
  const char* si;          // sent after every run of frame elements
  // The elements are text in the run's encoding (a literal definition read
  // in a UTF-8 run), not frame codes.
  bool text_elements = false;
};

constexpr int kFrameStyleCount = 13;
// The style of menus that have none of their own at start: 6 (GEN).
constexpr int16_t kDefaultFrameStyle = 6;
// Renamed labels and literal definitions are words of one mark line.
constexpr size_t kFrameWordStore = 128;

// The texts a redefined style points into: its new label and its elements.
struct FrameStyleStore {
  char name[kFrameWordStore];
  char elements[kFrameWordStore];
};

// Entries 1 .. 13 (entry 0 is unused and undefined), the built-in styles
// at start, with the stores their redefinitions point into.  A copy points
// into its own stores.
struct FrameStyleTable {
  FrameStyle styles[kFrameStyleCount + 1];
  FrameStyleStore stores[kFrameStyleCount + 1];
  int16_t default_style = kDefaultFrameStyle;

  FrameStyleTable();
  FrameStyleTable(const FrameStyleTable& other);
  FrameStyleTable& operator=(const FrameStyleTable& other);
};

// The built-in style of entry `index` (0 .. kFrameStyleCount).
const FrameStyle& builtin_frame_style(int index);
