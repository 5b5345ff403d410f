// The frame-line styles: named sets of the characters a menu's frame is
// drawn with, and the frame-line directive that picks and redefines them.
#pragma once

#include <cstdint>

#include "menu/menufile/menu_model.h"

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

// Entries 1 .. 13 (entry 0 is unused and undefined).
extern FrameStyle frame_styles[kFrameStyleCount + 1];
// The style of menus that have none of their own; 6 (GEN) at start.
extern int16_t default_frame_style;

// The frame-line directive on a whole mark line (the mark at position 0, the
// word beginning with 'L' or 'l' after it).  Returns 1 after a label that
// names no style, else 0.
int mfline(const char* line);

// The style a menu is drawn with.
const FrameStyle* frame_style_for(const Menu* menu);

// Puts the table and the default style back to the built-in state (tests).
void frame_styles_reset();
