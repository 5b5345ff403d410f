#include "menu/interaction/main_loop.h"

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"
#include "menu/interaction/select_standard.h"
#include "menu/runner/environment.h"
#include "menu/runner/xsystem.h"
#include "menu/startup/exit_status.h"
#include "menu/startup/startup.h"
#include "menu/terminal/screen.h"
#include "platform/error_stream.h"

namespace {

constexpr int kCommandLineSize = 256;
constexpr int kRunAndEnd = 33;

// The chosen item; an index that names no item (an input menu whose store
// failed gives -1) counts as the title.
MenuItem& chosen_item(Menu* menu, int index) {
  if (index < 0 || index > menu->last_item) index = 0;
  return menu->items[index];
}

// Runs a command item's command and gives its exit code.
int run_command_item(const MenuItem& item) {
  char command_line[text::utf8_room(kCommandLineSize)];
  expand_variables(command_line, text::room(kCommandLineSize), item.command, 1);
  return status_exit_code(run_command_on_screen(command_line));
}

// Opens the jump's next menu over or instead of the current one.  Null
// after the message for a missing menu.
Menu* jump(Menu* current, const MenuItem& item) {
  Menu* next = menu_find(item.target);
  if (next == nullptr) {
    scr_flush();
    platform::error_printf(kMsgInvalidJump, current->file_name != nullptr ? current->file_name : "",
                           MenuMark, current->name, MenuMark, item.target);
    return nullptr;
  }
  const bool closes = item.stay ? next->number >= current->number : next->number < current->number;
  if (closes) close_menu(current);
  return next;
}

void end_of_run(int result, bool stay) {
  if (result < kExitError) {
    if (stay) {
      settle_cursor();
      scr_puts("\r");
    } else {
      for (int n = 1; n <= menu_table.menu_count; ++n) {
        Menu* menu = menu_table.entries[n];
        if (menu != nullptr && menu->is_open == 1) close_menu(menu);
      }
      scr_move(1, 23);
    }
  }
  scr_cursor(1);
  scr_end();
  scr_flush();
  if (show_return_code) platform::error_printf(kMsgReturnCode, result);
}

}  // namespace

int run_menus(Menu* start) {
  scr_begin();
  if (clear_at_start) scr_clear();
  scr_cursor(0);
  Menu* current = start;
  bool stay = false;
  int result = kExitError;
  for (;;) {
    if (mopen(current) != 0) {
      scr_flush();
      platform::error_printf(kMsgOpenError, current->name);
      result = kExitError;
      break;
    }
    const MenuItem& item = chosen_item(current, select_menu(current, 0));
    // What follows may write where the cursor stands (a message, the end
    // of the run): the cursor's rest after the last repaint goes out first.
    settle_cursor();
    stay = item.stay != 0;
    if (item.code <= 0) {
      result = -item.code;
      break;
    }
    if (item.code == kRunAndEnd && item.command != nullptr && item.command[0] != '\0') {
      result = run_command_item(item);
      break;
    }
    Menu* next = jump(current, item);
    if (next == nullptr) {
      result = kExitError;
      break;
    }
    current = next;
  }
  end_of_run(result, stay);
  return result;
}
