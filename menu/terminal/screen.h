// The terminal layer: what the program says to the terminal and hears from
// it.  It owns the screen (the terminal type, its control strings, the
// cursor), the key table and the reading of keys (keys.h), the termcap
// entry (termcap_setup.h), the consoles of the Japanese machines and the
// encoding stage at the console boundary.  Shown texts reach it with their
// control characters already blanked (base/control_text.h).
//
// The screen of the run: its terminal type, its control strings, the
// cursor's state, the termcap string area the control strings live in and
// the scratch line the drawing uses.  It draws on the terminal it is given
// (terminal.h), whose restore bytes it keeps in step with what it has sent.
// Start-up owns the one screen of the run and hands it down; tests make
// their own.  Coordinates are 1-based (column, row).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "menu/terminal/terminal.h"
#include "menu/terminal/terminal_type.h"

// The control strings; null when absent.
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
  // begin and end when both are there, so that the keys arrive in the form
  // the entry's key capabilities describe.
  const char* ks;
  const char* ke;
  // Cursor up and back space for the classic cursor template, which moves
  // one further and comes back with them where a byte would be eaten.
  const char* up;
  const char* bc;
};

// The screen's size in character cells.
struct ScreenSize {
  int cols;
  int rows;
};
inline constexpr ScreenSize kDefaultScreenSize = {80, 25};

// Where the termcap set-up keeps the capabilities it takes: the entry the
// library reads into, and the strings copied out of it.
struct TermcapArea {
  static constexpr size_t kSize = 1024;
  char entry[kSize];
  char strings[kSize];
  size_t used = 0;
};

class Screen {
 public:
  // The ANSI type with the built-in control strings, on `terminal`.
  explicit Screen(terminal::Terminal& terminal);
  // A screen that is still begun gives the terminal back as end does.
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  TerminalType type() const { return type_; }
  void set_type(TerminalType type);
  // The type as the console stage reads it at every write.
  const TerminalType* type_in_force() const { return &type_; }

  // Whether move() places the cursor: the machine consoles always can,
  // the others only with a cursor-addressing string (cm).
  bool can_move_cursor() const { return type_ == kNec || type_ == kIbm || strings_.cm != nullptr; }

  const TermStrings& strings() const { return strings_; }
  TermStrings& strings() { return strings_; }
  TermcapArea& termcap_area() { return termcap_; }
  terminal::Terminal& terminal() { return terminal_; }

  void putc(int byte);
  void puts(const char* text);
  void emit(const char* control);
  // Frame bytes (a frame style's codes, with the control strings around
  // them) as the screen is to get them: unchanged while texts are code
  // page 932; in a UTF-8 run, what the terminal type's console (the
  // terminal's) shows for them, so that the UTF-8 text around them is never
  // taken for frame codes.
  std::string frame_text(const char* bytes) const;
  void move(int col, int row);
  void clear();
  void save_cursor();
  void restore_cursor();
  void left();
  void cursor(bool visible);
  void begin();
  void end();
  void attr_off();
  const char* attr_off_string() const;
  static const char* attr_string(const char* attribute);
  void set_attr(const char* attribute);

  // The terminal handed to a program and taken back (the terminal's
  // suspend and resume): before, the cursor is shown, the keypad and the
  // menu screen (te) are left, everything drawn is sent and the normal mode
  // set; after, raw mode, ti, the keypad and the cursor as it was.  What
  // was drawn is not repainted here.  A command that ends the run gives the
  // terminal back and never takes it, and end then sends nothing more.
  void give_back();
  void take_back();
  // True while the terminal is given back and the menu screen was left
  // with te: the menus are no longer on the screen the user sees.
  bool menu_screen_gone() const;
  // Sends the cursor's visibility again (after the terminal was someone
  // else's).
  void cursor_again();

  // The user's own screen shown between two keys, on a terminal with a
  // menu screen of its own (ti and te): the screen as a program gets it
  // (the cursor shown, the keypad and the menu screen left), while the
  // keys are still read as the menus read them, so that any key brings
  // the menus back at once and none is echoed.  show_menu_screen takes
  // the menu screen again (ti, the keypad, the cursor as it was); what
  // was drawn is not repainted here.
  bool has_menu_screen() const;
  void show_user_screen();
  void show_menu_screen();

  // The size as the terminal tells it now; 80 x 25 when it cannot be told.
  ScreenSize size() const;

  // Sends everything drawn since the last time, in one write (the
  // terminal's present): before each key wait and each child program.
  void flush();

  // The scratch line of the drawing code: one frame line or item row.
  static constexpr size_t kScratchSize = 1024;
  char* scratch() { return scratch_; }

 private:
  bool keypad_mend() const;
  const char* show_cursor_string() const;
  void set_restore_bytes();
  void clear_restore_bytes();
  void before_child();
  void after_child();

  terminal::Terminal& terminal_;
  TerminalType type_ = kAnsi;
  TermStrings strings_;
  bool begun_ = false;
  bool cursor_hidden_ = false;
  bool hidden_at_suspend_ = false;
  bool given_back_ = false;  // the terminal is the user's while a program runs
  TermcapArea termcap_;
  char scratch_[kScratchSize];
};
