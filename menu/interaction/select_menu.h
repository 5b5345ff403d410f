// The select operation of every menu and the highlight loop of standard
// menus, with the steps every selection loop shares: finding the item a key
// is bound to, storing the chosen text, running the chosen item's command.
#pragma once

#include <cstdint>
#include <optional>

#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"
#include "menu/runner/xsystem.h"

// What a selection loop came to: the chosen index, and the failure of the
// runner when the chosen item's own command could not even start for want
// of memory (the caller ends the run with it).
struct Choice {
  int index = 0;
  std::optional<RunnerFailure> failure;
};

// Runs the loop that fits the menu's kind; the choice's index is the
// chosen item: standard (start: the item to begin on, 0 for the menu's
// current one), hot-key, input (-1 when storing the typed value failed);
// any other kind chooses `start`.
Choice select_menu(Session& session, Menu* menu, int start);

// The highlight loop: the chosen item index (0 .. last_item), or
// timeout_item after a time-out.  Sets `current` to the result.
Choice select_standard(Session& session, Menu* menu, int start);

// The next item in `direction` (-1 or +1) from `from` that has an action,
// scrolling the window and wrapping at both ends; draws the menu again when
// the window moved.
int step_selection(Session& session, Menu* menu, int from, int direction);

// The lowest item index 0 .. last_item whose key list holds `key`, or -1.
int find_item_by_key(const Menu* menu, int key);

// Stores the chosen item's whole text into the menu's store target (item
// 0's output): true when stored; false when there is nothing to store or
// the store failed.  A line of a text file longer than kLongestLine is not
// stored: kMsgLineTooLongToStore, answered by a key.
bool store_selection(Session& session, Menu* menu, int index);
// store_chosen_value: true when stored; when it failed, its
// message shown on standard error and answered by a key, then the open
// menus painted again on a cleared screen, so that nothing of the message
// is left beside them, and false.
bool store_value(Session& session, const char* target, const char* value);

// Runs the chosen item's own command (the menus again after it): none when
// the item has no command of its own to run.
std::optional<XsystemResult> run_chosen_command(Session& session, Menu* menu, int index);

// What follows a command: the menus again (an item's own command), or the
// end of the run (the command of a run-and-end item).
enum class AfterCommand { kMenusAgain, kRunEnds };

// The one way an item's command runs.  Expands it (a run-and-end command
// with its control bytes blanked, as expand_variables does) and runs it on
// the user's screen (the menu screen is left while it runs; without one the
// menus stay drawn under it, the cursor at the top-left corner, shown), the
// values it took in as data; then paints every open menu again (on a
// cleared menu screen; without one over the command's output).  For a
// command that ends the run the terminal is given back for good and nothing
// is painted afterwards (Screen::menu_screen_gone tells whether the menus
// are still on the screen).  A command whose expansion does not fit
// command_room() is not run: kMsgCommandTooLong names the item, and the
// status word is that of a command that cannot run (exit code 255).  A
// runner that could not allocate ran nothing and drew nothing: its failure
// is returned for the caller to end the run with.
XsystemResult run_item_command(Session& session, const MenuItem& item, AfterCommand after);

inline constexpr char kMsgLineTooLongToStore[] = "\rline too long to store.\n";

// The item is named by its label, else by its command as written.
inline constexpr char kMsgCommandTooLong[] = "\ncommand too long. (%s)\a\n";

// True when item `index` exists and has an action (a code other than 0).
bool item_has_action(const Menu* menu, int index);
