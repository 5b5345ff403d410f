// The checks over the whole menu set, once every file is read: what a run
// would only meet when it gets there (a jump or a companion that leads to
// no menu, a menu that cannot be opened), and what it passes over in
// silence (a menu defined twice, a label wider than its menu's set width).
#pragma once

#include <vector>

#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_settings.h"

// Adds each problem to the notes of the file whose line it is about; the
// files are the results of reading them with MenuReading::kCheck, in their
// order.
void check_menu_set(const MenuSet& set, std::vector<MenuFileResult>& files);
