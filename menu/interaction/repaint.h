// Painting the whole menu screen again, after the screen was someone
// else's (a command ran on it, the program was stopped and continued) or
// the terminal was resized.
#pragma once

#include "menu/interaction/session.h"

// What the repaint starts from.
enum class RepaintFrom {
  kBlankScreen,  // clear first: the old picture moved, or is another program's
  kScreenAsItIs  // paint over what is there (a command's output stays around)
};

// Draws every open menu in table order, parents under the menus opened
// over them, each fitted to the screen's present size (the size may have
// changed meanwhile) and with the highlight it showed (a parent's on the
// item that opened the menu over it; the running loop's last, on top).  A line editor paints its
// field again itself (Session::resize_hook).
void repaint_open_menus(Session& session, RepaintFrom from = RepaintFrom::kBlankScreen);
