// The four operations every menu carries: open, close, load its dynamic
// items, select.
#pragma once

// Puts the interaction's functions into menu_operations, so that every
// menu created afterwards gets them.  Start-up calls it before any menu
// file is read.
void install_menu_operations();
