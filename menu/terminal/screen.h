// The terminal layer: what the program says to the terminal and hears from
// it.  It owns the screen (the terminal type, its control strings, the
// cursor), the key table and the reading of keys (keys.h), the termcap
// entry (termcap_setup.h), the consoles of the Japanese machines and the
// encoding stage at the console boundary, and the blanking of control
// characters in shown texts (control_text.h).
//
// Screen primitives over the four console types.  Coordinates are 1-based
// (column, row).
#pragma once

#include <cstdint>
#include <string>

#include "base/menu_table.h"

enum TerminalType : uint8_t { kAnsi = 0, kNec = 1, kIbm = 2, kFmr = 3 };
extern TerminalType terminal_type;

// The ten control strings; null when absent.
struct TermStrings {
  const char* cm;
  const char* cl;
  const char* sc;
  const char* rc;
  const char* le;
  const char* me;
  const char* vi;
  const char* ve;
  const char* ti;
  const char* te;
  // Keypad transmit / local (ks, ke) from the termcap entry: sent by
  // scr_begin and scr_end when both are there, so that the keys arrive in
  // the form the entry's key capabilities describe.
  const char* ks;
  const char* ke;
};
extern TermStrings term_strings;

int scr_putc(int byte);
int scr_puts(const char* text);
int scr_emit(const char* control);
// Frame bytes (a frame style's codes, with the control strings around
// them) as the screen is to get them: unchanged while texts are code page
// 932; in a UTF-8 run, what the terminal type's console shows for them, so
// that the UTF-8 text around them is never taken for frame codes.
std::string scr_frame_text(const char* bytes);
void scr_move(int col, int row);
void scr_clear();
void scr_save_cursor();
void scr_restore_cursor();
void scr_left();
void scr_cursor(int visible);
void scr_begin();
void scr_end();
void scr_attr_off();
const char* scr_attr_off_string();
const char* scr_attr_string(const char* attribute);
int scr_set_attr(const char* attribute);

// The cursor template in classic termcap syntax (%d %2 %3 %. %+x %>xy %r
// %i %n %B %D %%) filled with a 0-based column and line, as tgoto does;
// templates in terminfo syntax (%p...) go to the library's tgoto.
const char* scr_goto(const char* cm, int col, int line);

// The terminal handed to a program and taken back (the console's suspend
// and resume): before, the cursor is shown, the keypad and the menu screen
// (te) are left and the normal mode set; after, raw mode, ti, the keypad and
// the cursor as it was.  What was drawn is not repainted here.  Pairs nest
// (only the outermost acts): a command that ends the run gives the terminal
// back and never takes it, and scr_end then sends nothing more.
void scr_give_back();
void scr_take_back();
// True while the terminal is given back and the menu screen was left with
// te: the menus are no longer on the screen the user sees.
bool scr_menu_screen_gone();
// Sends the cursor's visibility again (after the terminal was someone
// else's).
void scr_cursor_again();

// The screen's size in character cells, as the terminal tells it now;
// 80 x 25 when it cannot be told.
struct ScreenSize {
  int cols;
  int rows;
};
inline constexpr ScreenSize kDefaultScreenSize = {80, 25};
ScreenSize scr_size();

// Sends everything buffered for the screen (before each key wait and each
// child program).
void scr_flush();

// Puts the terminal type, the control strings and the cursor-shape memory
// back to their start values (tests).
void screen_reset();
