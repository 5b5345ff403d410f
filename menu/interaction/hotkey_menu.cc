/*
 * Runs a hot-key menu as a loop that waits for a key, tries it as an item's key, then as a paging
 * key, and leaves with a chosen or timed-out item to store and run.
 */
#include "menu/interaction/hotkey_menu.h"

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/key_wait.h"
#include "menu/interaction/open_close.h"
#include "menu/interaction/select_menu.h"
#include "menu/interaction/selection_ends.h"
#include "menu/terminal/keys.h"

namespace {

// Pages a file-fed menu for a cursor or page key; draws it again only when
// the page changed.
void page(Session& session, Menu* menu, int key) {
  const ScreenSize screen = session.screen.size();
  bool changed = false;
  switch (key) {
    case kKeyNext:
      // Delta 0 continues at source_pos, just after the last line read.
      changed = read_page(menu, screen, 0);
      break;
    case kKeyDown:
      changed = read_page(menu, screen, 1);
      break;
    case kKeyPrev:
      changed = read_page(menu, screen, -menu->rows_shown);
      break;
    case kKeyUp:
      changed = read_page(menu, screen, -1);
      break;
    case kKeyHome:
    case kKeyEnd:
      changed = read_file_end(menu, screen, key);
      break;
    default:
      return;
  }
  if (changed) draw_menu(session, menu);
}

}  // namespace

Choice select_hotkey(Session& session, Menu* menu) {
  session.screen.cursor(false);
  int result;
  for (;;) {
    const int k = wait_for_key(session, menu);
    // End of input leaves before anything is stored or run.
    if (k == kKeyEndOfInput) return {0, std::nullopt};
    if (k == 0) {
      result = menu->timeout_item;
      break;
    }
    result = find_item_by_key(menu, k);
    // Item 0 counts as a choice too; bound keys win over paging because they are looked up first.
    if (result >= 0) break;
    if (menu->source_file != nullptr) page(session, menu, k);
  }
  store_selection(session, menu, result);
  const std::optional<XsystemResult> ran = run_chosen_command(session, menu, result);
  return {result, ran ? ran->failure : std::nullopt};
}
