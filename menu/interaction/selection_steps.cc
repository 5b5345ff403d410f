// The steps every selection loop shares, declared in select_menu.h:
// whether an item has an action, finding the item a key is bound to,
// storing the chosen text, and the one path by which an item's command
// runs (an item's own command after its choice, and the run-and-end
// command of the main loop).
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/environment.h"
#include "base/text_model.h"
#include "menu/interaction/item_text.h"
#include "menu/interaction/key_wait.h"
#include "menu/interaction/open_close.h"
#include "menu/interaction/repaint.h"
#include "menu/interaction/select_menu.h"
#include "menu/interaction/source_window.h"
#include "menu/runner/program_search.h"
#include "menu/runner/stores.h"
#include "menu/runner/xsystem.h"
#include "platform/error_stream.h"
#include "platform/text_file.h"

namespace {

// The menus back after a command, the cursor hidden again.  The menu
// screen taken again may hold another program's picture (one that shares
// it); without one, what the command wrote stays around the menus, painted
// back whole.
void repaint_after_command(Session& session) {
  Screen& screen = session.screen;
  screen.cursor(false);
  repaint_open_menus(session, screen.strings().ti != nullptr ? RepaintFrom::kBlankScreen
                                                             : RepaintFrom::kScreenAsItIs);
}

// The command on the user's screen: the terminal is handed over for the
// whole call (the menu screen left; without one the menus stay drawn under
// it, the cursor at the top-left corner), so that the runner's own messages
// land there too, then taken back, and every open menu is painted again.
// A command that ends the run gets the terminal for good, so that its
// output stays.  A runner that could not allocate ran nothing: the
// terminal stays the user's for the end of the run.
XsystemResult run_on_screen(Session& session, const char* command_line, const char* value_mask,
                            AfterCommand after) {
  Screen& screen = session.screen;
  screen.move(1, 1);
  screen.cursor(true);
  if (after == AfterCommand::kRunEnds) {
    screen.give_back();
    return xsystem(command_line, value_mask, session.runner);
  }
  screen.flush();
  screen.give_back();
  const XsystemResult result = xsystem(command_line, value_mask, session.runner);
  // The run ends with the runner's failure: the terminal stays the user's.
  if (result.failure) return result;
  screen.take_back();
  repaint_after_command(session);
  return result;
}

// A store that failed: its message, answered by a key, then the menus
// again.
void report_store_failure(Session& session, const char* message) {
  // The message goes out after what was painted before it, so that
  // nothing sent at the key wait paints over it; what is drawn next
  // would, so it stays until a key is pressed (read and dropped).
  session.screen.flush();
  platform::error_puts(message);
  read_key(session);
  if (!session.input_ended) repaint_open_menus(session);
}

}  // namespace

bool item_has_action(const Menu* menu, int index) {
  if (index < 0 || index > menu->last_item() || !menu->items[index].has_action()) {
    return false;
  }
  // A row of a file or directory window past its last line is no item.
  return index == 0 || !is_source_window(menu) || window_row_filled(menu, index);
}

int find_item_by_key(const Menu* menu, int key) {
  for (int i = 0; i <= menu->last_item(); ++i) {
    const MenuItem& item = menu->items[i];
    for (const int16_t bound : {item.keys[0], item.keys[1], item.keys[2], item.fourth_key()}) {
      if (bound == 0) break;
      if (bound == key) return i;
    }
  }
  return -1;
}

bool store_selection(Session& session, Menu* menu, int index) {
  const char* target = menu->items[0].output.get();
  if (index <= 0 || !item_has_action(menu, index) || target == nullptr || target[0] == '\0') {
    return false;
  }
  const MenuItem& item = menu->items[index];
  // A line of a text file is stored whole, not as the row shows it (a pipe,
  // which cannot be read again, gives what the row took).
  std::string text;
  if (item.data_label && menu->source_file != nullptr && menu->source_file->size() >= 0 &&
      item.line_pos >= 0) {
    std::optional<std::string> line = whole_line(menu, item.line_pos);
    if (!line) {
      report_store_failure(session, text::own_message(kMsgLineTooLongToStore));
      return false;
    }
    text = std::move(*line);
  } else {
    text = stored_label(item, session.menus.esc_mark);
  }
  size_t length = text.size();
  while (length > 0 && text::is_white_space(text[length - 1])) --length;
  text.resize(length);
  size_t from = 0;
  if (item.data_label) {
    // The template's tab, never one that came with the data.
    from = std::min(static_cast<size_t>(std::max<int>(item.stored_from, 0)), length);
  } else if (const size_t tab = text.find('\t'); tab != std::string::npos) {
    from = tab + 1;
  }
  while (from < length && text::is_white_space(text[from])) ++from;
  return store_value(session, target, text.c_str() + from);
}

bool store_value(Session& session, const char* target, const char* value) {
  const StoreResult result = store_chosen_value(target, value, session.menus.env_mark);
  if (result.code == 0) return true;
  report_store_failure(session, result.message.c_str());
  return false;
}

std::optional<XsystemResult> run_chosen_command(Session& session, Menu* menu, int index) {
  // The key input ended while a store's message waited: the run ends.
  if (session.input_ended || index <= 0 || index > menu->last_item()) return std::nullopt;
  const MenuItem& item = menu->items[index];
  if (!item.has_action() || item.action == ItemAction::kRunAndEnd || item.command == nullptr ||
      item.command.get()[0] == '\0') {
    return std::nullopt;
  }
  return run_item_command(session, item, AfterCommand::kMenusAgain);
}

XsystemResult run_item_command(Session& session, const MenuItem& item, AfterCommand after) {
  const size_t size = command_room();
  std::vector<char> command(size);
  std::vector<char> value_mask(size);
  // A run-and-end item's command goes out with its control bytes blanked.
  const int blank_controls = after == AfterCommand::kRunEnds ? 1 : 0;
  if (expand_command(command.data(), value_mask.data(), size, item.command.get(), blank_controls,
                     session.menus.esc_mark)) {
    return run_on_screen(session, command.data(), value_mask.data(), after);
  }
  const char* name =
      item.label != nullptr && item.label.get()[0] != '\0' ? item.label.get() : item.command.get();
  Screen& screen = session.screen;
  screen.move(1, 1);
  screen.cursor(true);
  // The message goes to the user's screen, where the command's output
  // would, to stay there; then the menus come back as after a command.
  screen.give_back();
  platform::error_printf(kMsgCommandTooLong, name);
  if (after == AfterCommand::kMenusAgain) {
    screen.take_back();
    repaint_after_command(session);
  }
  return XsystemResult{status_word(kRunNotFound), std::nullopt};
}
