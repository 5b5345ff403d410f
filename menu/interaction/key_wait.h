// Waiting for a key with a menu's time-out, and what a resized terminal
// gets while a loop waits.
#pragma once

#include <cstdint>

#include "menu/menufile/menu_model.h"
#include "menu/terminal/keys.h"

// 0 when the menu's time-out passed first, otherwise the next key of
// `keys`.  Sleeps in the console wait, never spins; a terminal resize
// seen meanwhile, or a continue after a stop, repaints the open menus
// (repaint_after_resize).  A key nothing knows (kKeyUnknown) is dropped,
// and Ctrl-L, unless an item of the menu is bound to it, repaints the
// screen (repaint_after_resize); the wait then goes on, its time-out unchanged.
int wait_for_key(Menu* menu, KeyReader& keys);

// Clears the screen and draws every open menu again in table order, each
// fitted to the screen's size (repaint_open_menus), sends the cursor's
// visibility again, then lets the waiting loop paint its own state again:
// the resize hook when one is set, else the highlight of the menu's last
// highlighted item.
void repaint_after_resize(Menu* menu);

// A loop that keeps more on the screen than the highlight (the line
// editor) sets a hook for as long as it runs; null removes it.
using ResizeRepaint = void (*)(Menu* menu);
void set_resize_repaint(ResizeRepaint hook);

// The clock of the time-out, in milliseconds of a steady clock; tests put
// in their own (null: the real one).
using WaitClock = int64_t (*)();
void set_wait_clock(WaitClock clock);
