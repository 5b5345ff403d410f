#include "menu/interaction/key_wait.h"

#include <chrono>

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/repaint.h"
#include "menu/interaction/select_standard.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/console.h"

namespace {

ResizeRepaint resize_hook = nullptr;

int64_t steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

WaitClock wait_clock = steady_ms;

// The next key, or kKeyUnknown for one the loops never see: a key nothing
// knows, and Ctrl-L unless an item is bound to it, which repaints the
// screen.
int screened_key(Menu* menu, KeyReader& keys) {
  const int key = keys.read();
  if (key == kCtrlL && find_item_by_key(menu, key) < 0) {
    repaint_after_resize(menu);
    return kKeyUnknown;
  }
  return key;
}

}  // namespace

void set_resize_repaint(ResizeRepaint hook) { resize_hook = hook; }

void set_wait_clock(WaitClock clock) { wait_clock = clock != nullptr ? clock : steady_ms; }

void repaint_after_resize(Menu* menu) {
  repaint_open_menus();
  // After a stop and continue the cursor's state is sent again too.
  scr_cursor_again();
  if (menu == nullptr) return;
  if (resize_hook != nullptr) {
    resize_hook(menu);
  } else {
    repaint_highlight(menu);
  }
}

int wait_for_key(Menu* menu, KeyReader& keys) {
  const bool timed = menu->timeout > 0;
  const int64_t deadline = timed ? wait_clock() + int64_t{menu->timeout} * 1000 : 0;
  settle_cursor();
  for (;;) {
    if (keys.byte_there()) {
      if (const int key = screened_key(menu, keys); key != kKeyUnknown) return key;
      continue;
    }
    int wait_ms = -1;
    if (timed) {
      const int64_t left = deadline - wait_clock();
      if (left <= 0) return 0;
      wait_ms = static_cast<int>(left);
    }
    const platform::ConsoleWait result = platform::console_wait_byte(wait_ms);
    if (platform::console_take_resize()) {
      repaint_after_resize(menu);
      continue;
    }
    // A byte, or the end of the input (which the reader then meets).
    if (result != platform::ConsoleWait::kReady) continue;
    if (const int key = screened_key(menu, keys); key != kKeyUnknown) return key;
  }
}
