#include "menu/interaction/user_screen.h"

#include "menu/interaction/key_wait.h"
#include "menu/interaction/select_menu.h"
#include "menu/terminal/keys.h"
#include "platform/console.h"

bool shows_user_screen(const Session& session, const Menu* menu, int key) {
  return key == kCtrlO && session.screen.has_menu_screen() && find_item_by_key(menu, key) < 0;
}

int64_t show_user_screen(Session& session, Menu* menu) {
  const WaitClock clock =
      session.wait_clock != nullptr ? session.wait_clock : platform::monotonic_ms;
  const int64_t shown_at = clock();
  session.screen.show_user_screen();
  // No time-out: the user's screen stays until a key comes.
  terminal::Terminal& terminal = session.screen.terminal();
  while (!session.keys.byte_there()) {
    const platform::ConsoleWait result = terminal.wait_byte(-1);
    terminal.take_resize();
    // A byte, or the end of the input (which the reader then meets).
    if (result == platform::ConsoleWait::kReady) break;
  }
  read_key(session);
  const int64_t shown_for = clock() - shown_at;
  // The run ends on the user's screen.
  if (session.input_ended) return shown_for;
  session.screen.show_menu_screen();
  repaint_after_resize(session, menu);
  return shown_for;
}
