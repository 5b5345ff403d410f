// Painting the whole menu screen again, after the screen was someone
// else's (a command ran on it, the program was stopped and continued) or
// the terminal was resized.
#pragma once

// Clears the screen and draws every open menu in table order, parents
// under the menus opened over them.  No highlight: the waiting loop paints
// its own state again.
void repaint_open_menus();
