#include "menu/interaction/main_loop.h"

#include <cstdio>

#include "base/control_text.h"
#include "base/environment.h"
#include "base/exit_status.h"
#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"
#include "menu/interaction/select_menu.h"
#include "menu/runner/xsystem.h"
#include "platform/error_stream.h"

namespace {

// A menu name or file path quoted in a message.
constexpr size_t kQuotedNameSize = 256;

// The chosen item; an index that names no item (an input menu whose store
// failed gives -1) counts as the title.
MenuItem& chosen_item(Menu* menu, int index) {
  if (index < 0 || index > menu->last_item()) index = 0;
  return menu->items[index];
}

// The runner's own failure (it could not allocate) ends the run: the
// terminal restored, the failure's message, its exit code.
[[noreturn]] void end_for_runner(const RunnerFailure& failure) {
  exit_with_message(failure.exit_code, failure.message);
}

// Runs a run-and-end item's command and gives its exit code (255 when its
// expansion does not fit a command line).
int run_command_item(Session& session, const MenuItem& item) {
  const XsystemResult result = run_item_command(session, item, AfterCommand::kRunEnds);
  if (result.failure) end_for_runner(*result.failure);
  return status_exit_code(result.status);
}

// A failure ends the run here: the cursor shown, the terminal restored, the
// message written.
[[noreturn]] void end_with(Session& session, const RunFailure& failure) {
  session.screen.cursor(true);
  exit_with_message(failure.exit_code, failure.message.c_str());
}

void check(Session& session, const MenuResult& result) {
  if (result.failure) end_with(session, *result.failure);
}

// The jump's next menu, over or instead of the current one; null after the
// message for a missing menu.
Menu* jump(Session& session, Menu* current, const MenuItem& item) {
  Menu* next = menu_find(session.menus, item.target);
  if (next == nullptr) {
    char file[kQuotedNameSize], name[kQuotedNameSize], target[kQuotedNameSize];
    quote_control_functions(file, sizeof file,
                            current->file_name != nullptr ? current->file_name : "");
    quote_control_functions(name, sizeof name, current->name);
    quote_control_functions(target, sizeof target, item.target);
    char message[4 * kQuotedNameSize];
    const char mark = session.menus.menu_mark;
    std::snprintf(message, sizeof message, kMsgInvalidJump, file, mark, name, mark, target);
    session.end_message = message;
    return nullptr;
  }
  const bool closes = item.stay ? next->number >= current->number : next->number < current->number;
  if (closes) check(session, close_menu(session, current));
  return next;
}

void end_of_run(Session& session, int result, bool stay) {
  Screen& screen = session.screen;
  // After a command that ended the run the menus are gone with the menu
  // screen, and the command's output is not to be erased.
  if (result < kExitError && !screen.menu_screen_gone()) {
    if (stay) {
      settle_cursor(session);
      screen.puts("\r");
    } else {
      const MenuTable& table = session.menus.table;
      for (int n = 1; n <= table.menu_count; ++n) {
        Menu* menu = table.entries[n].get();
        if (menu != nullptr && menu->is_open) check(session, close_menu(session, menu));
      }
      screen.move(1, 23);
    }
  }
  screen.cursor(true);
  screen.end();
  screen.terminal().stop();
  if (!session.end_message.empty()) platform::error_puts(session.end_message.c_str());
  session.end_message.clear();
  if (session.options.show_return_code) platform::error_printf(kMsgReturnCode, result);
}

// The key input ended: the run ends where it stands, the terminal given
// back and the message written; no return code is told.
void end_at_end_of_input(Session& session) {
  Screen& screen = session.screen;
  screen.cursor(true);
  screen.end();
  screen.terminal().stop();
  platform::error_puts(kMsgEndOfInput);
}

}  // namespace

int run_menus(Session& session, Menu* start) {
  Screen& screen = session.screen;
  screen.begin();
  if (session.options.clear_at_start) screen.clear();
  screen.cursor(false);
  Menu* current = start;
  bool stay = false;
  int result = kExitError;
  for (;;) {
    const MenuResult opened = open_menu(session, current);
    check(session, opened);
    if (!opened.done) {
      char name[kQuotedNameSize];
      char message[sizeof kMsgOpenError + kQuotedNameSize];
      std::snprintf(message, sizeof message, kMsgOpenError,
                    quote_control_functions(name, sizeof name, current->name));
      session.end_message = message;
      result = kExitError;
      break;
    }
    const Choice choice = select_menu(session, current, 0);
    if (session.input_ended) {
      end_at_end_of_input(session);
      return kExitError;
    }
    if (choice.failure) end_for_runner(*choice.failure);
    const MenuItem& item = chosen_item(current, choice.index);
    // What follows may write where the cursor stands (a message, the end
    // of the run): the cursor's rest after the last repaint goes out first.
    settle_cursor(session);
    stay = item.stay;
    if (item.action == ItemAction::kEnd) {
      result = item.return_code;
      break;
    }
    if (item.action == ItemAction::kRunAndEnd && item.command != nullptr &&
        item.command.get()[0] != '\0') {
      result = run_command_item(session, item);
      break;
    }
    Menu* next = jump(session, current, item);
    if (next == nullptr) {
      result = kExitError;
      break;
    }
    current = next;
  }
  end_of_run(session, result, stay);
  return result;
}
