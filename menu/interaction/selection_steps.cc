#include <algorithm>
#include <cstring>
#include <vector>

#include "base/environment.h"
#include "base/text_model.h"
#include "menu/interaction/item_text.h"
#include "menu/interaction/main_loop.h"
#include "menu/interaction/repaint.h"
#include "menu/interaction/select_standard.h"
#include "menu/runner/program_search.h"
#include "menu/runner/stores.h"
#include "menu/runner/xsystem.h"
#include "platform/error_stream.h"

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

// The command on the user's screen: the runner gives the terminal to it
// (the menu screen left; without one the menus stay drawn under it, the
// cursor at the top-left corner) and takes it back, and every open menu is
// painted again.  A command that ends the run gets the terminal for good,
// so that its output stays.  A runner that could not allocate ran nothing:
// the screen is left as it is for the end of the run.
XsystemResult run_on_screen(Session& session, const char* command_line, const char* value_mask,
                            AfterCommand after) {
  Screen& screen = session.screen;
  screen.move(1, 1);
  screen.cursor(true);
  if (after == AfterCommand::kRunEnds) {
    screen.give_back();
    return xsystem(command_line, value_mask);
  }
  screen.flush();
  const XsystemResult result = xsystem(command_line, value_mask);
  if (result.failure) return result;
  repaint_after_command(session);
  return result;
}

}  // namespace

bool item_has_action(const Menu* menu, int index) {
  return index >= 0 && index <= menu->last_item && menu->items[index].code != 0;
}

int find_item_by_key(const Menu* menu, int key) {
  for (int i = 0; i <= menu->last_item; ++i) {
    for (const int16_t bound : menu->items[i].keys) {
      if (bound == 0) break;
      if (bound == key) return i;
    }
  }
  return -1;
}

int store_selection(Session& session, Menu* menu, int index) {
  const char* target = menu->items[0].output;
  if (index <= 0 || !item_has_action(menu, index) || target == nullptr || target[0] == '\0') {
    return -1;
  }
  char text[text::utf8_room(kStoreTextSize)];
  const MenuItem& item = menu->items[index];
  stored_label(text, text::room(kStoreTextSize), item, session.menus.esc_mark);
  size_t length = std::strlen(text);
  while (length > 0 && text::is_white_space(text[length - 1])) text[--length] = '\0';
  const char* value = text;
  if (item.data_label) {
    // The template's tab, never one that came with the data.
    const size_t from = static_cast<size_t>(std::max<int>(item.stored_from, 0));
    value = text + std::min(from, length);
  } else if (const char* tab = std::strchr(text, '\t'); tab != nullptr) {
    value = tab + 1;
  }
  while (text::is_white_space(*value)) ++value;
  return store_value(session, target, value);
}

int store_value(Session& session, const char* target, const char* value) {
  const StoreResult result = set_variable_from_selection(target, value, session.menus.env_mark);
  if (result.code != 0) {
    // The message goes out after what was painted before it, so that
    // nothing sent at the key wait paints over it; what is drawn next
    // would, so it stays until a key is pressed (read and dropped).
    session.screen.flush();
    platform::error_puts(result.message.c_str());
    session.keys.read();
    repaint_open_menus(session);
  }
  return result.code;
}

int run_item_command(Session& session, Menu* menu, int index) {
  if (index <= 0 || index > menu->last_item) return -1;
  const MenuItem& item = menu->items[index];
  if (item.code == 0 || item.code >= kRunAndEndCode || item.command == nullptr ||
      item.command[0] == '\0') {
    return -1;
  }
  const XsystemResult result = run_expanded_command(session, item, command_room(), 0);
  // The selection loops carry no failure back to the main loop: its end
  // for the runner's own failure is called from here.
  if (result.failure) end_run_for_runner_failure(*result.failure);
  return result.status;
}

XsystemResult run_expanded_command(Session& session, const MenuItem& item, size_t size,
                                   int blank_controls, AfterCommand after) {
  std::vector<char> command(size);
  std::vector<char> value_mask(size);
  if (expand_command(command.data(), value_mask.data(), size, item.command, blank_controls,
                     session.menus.esc_mark)) {
    return run_on_screen(session, command.data(), value_mask.data(), after);
  }
  const char* name = item.label != nullptr && item.label[0] != '\0' ? item.label : item.command;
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
