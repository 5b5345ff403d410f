// Waiting for a key with a menu's time-out, and what a resized terminal
// gets while a loop waits.
#pragma once

#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"
#include "menu/terminal/keys.h"

// 0 when the menu's time-out passed first (by the session's wait clock),
// otherwise the next key of the session's reader.  Sleeps in the console
// wait, never spins; a terminal resize seen meanwhile, or a continue after
// a stop, repaints the open menus (repaint_after_resize).  A key nothing
// knows (kKeyUnknown) is dropped, and Ctrl-L, unless an item of the menu is
// bound to it, repaints the screen (repaint_after_resize); the wait then
// goes on, its time-out unchanged.  Ctrl-O, unless an item is bound to it,
// shows the user's own screen until the next key on a terminal with a menu
// screen of its own (user_screen.h); the time it was shown does not count
// toward the time-out.  kKeyEndOfInput once the key input has ended.
int wait_for_key(Session& session, Menu* menu);

// The next key of the session's reader, waiting for it.  At the end of the
// key input it is kKeyEndOfInput and the session's input_ended is set:
// every loop then returns at once, and the main loop ends the run.
int read_key(Session& session);

// Clears the screen and draws every open menu again in table order, each
// fitted to the screen's size (repaint_open_menus), sends the cursor's
// visibility again, then lets the waiting loop paint its own state again:
// the session's resize hook when one is set, else the highlight of the
// menu's last highlighted item.
void repaint_after_resize(Session& session, Menu* menu);
