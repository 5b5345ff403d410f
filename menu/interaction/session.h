// The interaction session: what the menus on the screen hold between two
// keys, and the references to what start-up owns (the menu set, the
// screen, the key reader) with the run options.  Start-up makes one session for the run and
// hands it to run_menus; every function of the interaction that draws,
// waits or remembers takes it by reference.  Tests make their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/menu_table.h"
#include "menu/runner/xsystem.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/clock.h"

// What the command line asked of the run.
struct RunOptions {
  bool show_return_code = false;  // -V: "return code N" at the end
  bool clear_at_start = true;     // -C / -C-
};

// A failure that ends the run, as a value: the main loop ends the run with
// this exit code and message once the terminal is restored.
struct RunFailure {
  int exit_code;
  std::string message;
};

// The menus of a companion chain being opened or closed: each is opened
// (closed) once, so a chain that comes back to one of its menus ends there.
struct MenuChain {
  const Menu* members[MENUMAX + 1];
  int count = 0;
  int depth = 0;
};

// The cursor's rest on a row painted back in the normal attribute: almost
// always the highlight is painted on another row next, which moves the
// cursor itself, so the move waits until someone needs the cursor there.
struct RestMove {
  bool pending = false;
  int column = 0;
  int row = 0;
};

struct Editor;
struct Session;

// A loop that keeps more on the screen than the highlight (the line
// editor) sets a hook that a repaint calls to paint its state again.
using ResizeRepaint = void (*)(Session& session, Menu* menu);

// The highlight's row text: the row as the row's own line holds it, so
// that a highlight covers its whole row at any width.
constexpr size_t kHighlightBufferSize = Screen::kScratchSize;

// The clock of the time-out, in milliseconds of a steady clock.
using WaitClock = int64_t (*)();

struct Session {
  Session(MenuSet& menu_set, Screen& run_screen, KeyReader& key_reader,
          const RunOptions& run_options = {})
      : menus(menu_set), screen(run_screen), keys(key_reader), options(run_options) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  MenuSet& menus;
  Screen& screen;
  KeyReader& keys;
  RunOptions options;

  // The item highlight_item painted last, and in which menu.
  const Menu* highlighted_menu = nullptr;
  int highlighted_index = 0;
  // The item each menu shows highlighted, by menu number (0: none): the
  // one highlight_item painted last, while no draw, erase or unhighlight
  // of that menu has painted over it.  A menu under another one keeps the
  // highlight on the item that opened it; a repaint paints them all again.
  int16_t shown_highlight[MENUMAX + 1] = {};
  RestMove rest_move;

  // The line editor that is running (a repaint shows its field again) and
  // whether typing inserts, for the whole run.
  Editor* active_editor = nullptr;
  bool insert_mode = false;

  ResizeRepaint resize_hook = nullptr;
  WaitClock wait_clock = platform::monotonic_ms;  // tests put in their own
  RunnerSettings runner;                          // where the runner's blocks come from

  // The message that ends the run, written once the terminal is the
  // user's again, so that it stays on the screen the user goes back to.
  std::string end_message;
  // The key input has ended: the loops return at once, the main loop ends
  // the run.
  bool input_ended = false;

  MenuChain open_chain;
  MenuChain close_chain;

  // The standard menu whose selection loop runs (null while none runs),
  // and the text of the row that loop shows highlighted ("" for none).
  const Menu* selecting = nullptr;
  char highlight_text[kHighlightBufferSize] = "";
};

// The selection loop of a standard menu begins (its highlight empty) or
// ends.
inline void begin_selection(Session& session, const Menu* menu) {
  session.selecting = menu;
  session.highlight_text[0] = '\0';
}
inline void end_selection(Session& session) { session.selecting = nullptr; }

// The highlight's row text while the selection loop of `menu` runs, else
// null.
inline char* selection_highlight(Session& session, const Menu* menu) {
  return menu != nullptr && session.selecting == menu ? session.highlight_text : nullptr;
}
