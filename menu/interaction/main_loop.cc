#include "menu/interaction/main_loop.h"

#include <cstdio>

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"
#include "menu/interaction/select_standard.h"
#include "base/environment.h"
#include "menu/runner/xsystem.h"
#include "base/exit_status.h"
#include "menu/terminal/control_text.h"
#include "menu/terminal/screen.h"
#include "platform/console.h"
#include "platform/error_stream.h"

namespace {

constexpr int kCommandLineSize = 256;
// A menu name or file path quoted in a message.
constexpr size_t kQuotedNameSize = 256;

// The message that ends the run, written once the terminal is the user's
// again, so that it stays on the screen the user goes back to.
char end_message[4 * kQuotedNameSize] = "";

// The chosen item; an index that names no item (an input menu whose store
// failed gives -1) counts as the title.
MenuItem& chosen_item(Menu* menu, int index) {
  if (index < 0 || index > menu->last_item) index = 0;
  return menu->items[index];
}

// Runs a command item's command and gives its exit code (255 when its
// expansion does not fit the command line).  A runner that could not
// allocate ends the run with its own code and message.
int run_command_item(const MenuItem& item) {
  const XsystemResult result =
      run_expanded_command(item, text::room(kCommandLineSize), 1, AfterCommand::kRunEnds);
  if (result.failure) end_run_for_runner_failure(*result.failure);
  return status_exit_code(result.status);
}

// Opens the jump's next menu over or instead of the current one.  Null
// after the message for a missing menu.
Menu* jump(Menu* current, const MenuItem& item) {
  Menu* next = menu_find(process_menu_set, item.target);
  if (next == nullptr) {
    char file[kQuotedNameSize], name[kQuotedNameSize], target[kQuotedNameSize];
    quote_control_functions(file, sizeof file,
                            current->file_name != nullptr ? current->file_name : "");
    quote_control_functions(name, sizeof name, current->name);
    quote_control_functions(target, sizeof target, item.target);
    std::snprintf(end_message, sizeof end_message, kMsgInvalidJump, file, MenuMark, name, MenuMark,
                  target);
    return nullptr;
  }
  const bool closes = item.stay ? next->number >= current->number : next->number < current->number;
  if (closes) close_menu(current);
  return next;
}

void end_of_run(int result, bool stay, bool show_return_code) {
  // After a command that ended the run the menus are gone with the menu
  // screen, and the command's output is not to be erased.
  if (result < kExitError && !scr_menu_screen_gone()) {
    if (stay) {
      settle_cursor();
      scr_puts("\r");
    } else {
      for (int n = 1; n <= menu_table.menu_count; ++n) {
        Menu* menu = menu_table.entries[n];
        if (menu != nullptr && menu->is_open) close_menu(menu);
      }
      scr_move(1, 23);
    }
  }
  scr_cursor(1);
  scr_end();
  scr_flush();
  platform::console_stop();
  if (end_message[0] != '\0') platform::error_puts(end_message);
  end_message[0] = '\0';
  if (show_return_code) platform::error_printf(kMsgReturnCode, result);
}

}  // namespace

void end_run_for_runner_failure(const RunnerFailure& failure) {
  exit_with_message(failure.exit_code, failure.message);
}

int run_menus(Menu* start, const RunOptions& options) {
  scr_begin();
  if (options.clear_at_start) scr_clear();
  scr_cursor(0);
  Menu* current = start;
  bool stay = false;
  int result = kExitError;
  for (;;) {
    if (mopen(current) != 0) {
      char name[kQuotedNameSize];
      std::snprintf(end_message, sizeof end_message, kMsgOpenError,
                    quote_control_functions(name, sizeof name, current->name));
      result = kExitError;
      break;
    }
    const MenuItem& item = chosen_item(current, select_menu(current, 0));
    // What follows may write where the cursor stands (a message, the end
    // of the run): the cursor's rest after the last repaint goes out first.
    settle_cursor();
    stay = item.stay;
    if (item.action() == ItemAction::kEnd) {
      result = item.return_code();
      break;
    }
    if (item.action() == ItemAction::kRunAndEnd && item.command != nullptr &&
        item.command[0] != '\0') {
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
  end_of_run(result, stay, options.show_return_code);
  return result;
}
