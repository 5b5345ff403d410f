// The user's own screen on a terminal with a menu screen of its own
// (xterm's alternate screen): what the commands printed is there, and
// Ctrl-O shows it between two keys, as the two-screen file managers do.
#pragma once

#include <cstdint>

#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"

// Whether `key` shows the user's screen in this menu: Ctrl-O, bound to no
// item of the menu, on a terminal that has ti and te.
bool shows_user_screen(const Session& session, const Menu* menu, int key);

// Shows the user's screen until the next key, which is read and dropped,
// then takes the menu screen again and repaints the menus as they were
// (repaint_after_resize).  A resize or a continue meanwhile changes
// nothing on the user's screen; the repaint fits the menus to the size
// the screen has then.  Returns how long the user's screen was shown, in
// the milliseconds of the session's wait clock.  At the end of the key
// input the user's screen stays.
int64_t show_user_screen(Session& session, Menu* menu);
