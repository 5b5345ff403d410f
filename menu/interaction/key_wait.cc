#include "menu/interaction/key_wait.h"

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/repaint.h"
#include "menu/interaction/select_menu.h"
#include "menu/interaction/user_screen.h"
#include "menu/terminal/keys.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace {

// The next key, or kKeyUnknown for one the loops never see: a key nothing
// knows, Ctrl-L unless an item is bound to it, which repaints the screen,
// and Ctrl-O where it shows the user's screen; the time that screen was
// shown is added to the deadline, so that it does not count.
int screened_key(Session& session, Menu* menu, int64_t& deadline) {
  const int key = read_key(session);
  if (key == kCtrlL && find_item_by_key(menu, key) < 0) {
    repaint_after_resize(session, menu);
    return kKeyUnknown;
  }
  if (shows_user_screen(session, menu, key)) {
    deadline += show_user_screen(session, menu);
    return session.input_ended ? kKeyEndOfInput : kKeyUnknown;
  }
  return key;
}

}  // namespace

int read_key(Session& session) {
  const int key = session.keys.read();
  if (key == kKeyEndOfInput) session.input_ended = true;
  return key;
}

void repaint_after_resize(Session& session, Menu* menu) {
  repaint_open_menus(session);
  // After a stop and continue the cursor's state is sent again too.
  session.screen.cursor_again();
  if (menu == nullptr) return;
  // The highlights came back with the menus.
  if (session.resize_hook != nullptr) session.resize_hook(session, menu);
}

int wait_for_key(Session& session, Menu* menu) {
  const WaitClock clock =
      session.wait_clock != nullptr ? session.wait_clock : platform::monotonic_ms;
  const bool timed = menu->timeout > 0;
  int64_t deadline = timed ? clock() + int64_t{menu->timeout} * 1000 : 0;
  settle_cursor(session);
  terminal::Terminal& terminal = session.screen.terminal();
  for (;;) {
    // What was drawn since the last wait reaches the terminal in one write.
    terminal.present();
    if (session.keys.byte_there()) {
      if (const int key = screened_key(session, menu, deadline); key != kKeyUnknown) return key;
      continue;
    }
    int wait_ms = -1;
    if (timed) {
      const int64_t left = deadline - clock();
      if (left <= 0) return 0;
      wait_ms = static_cast<int>(left);
    }
    const platform::ConsoleWait result = terminal.wait_byte(wait_ms);
    if (terminal.take_resize()) {
      repaint_after_resize(session, menu);
      continue;
    }
    // A byte, or the end of the input (which the reader then meets).
    if (result != platform::ConsoleWait::kReady) continue;
    if (const int key = screened_key(session, menu, deadline); key != kKeyUnknown) return key;
  }
}
