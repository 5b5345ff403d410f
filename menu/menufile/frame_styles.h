// The frame-line directive that picks and redefines a menu set's frame
// styles, and the style a menu is drawn with.
#pragma once

#include <cstdint>

#include "base/frame_style.h"
#include "menu/menufile/menu_model.h"

// The frame-line directive on a whole mark line (the mark at position 0, the
// word beginning with 'L' or 'l' after it): changes the set's style table,
// its default style and the style the next header takes.  False after a
// label that names no style (the caller tells it: kMsgInvalidLineLabel).
bool mfline(MenuSet& set, const char* line);

// The style a menu of the set is drawn with.
const FrameStyle* frame_style_for(const MenuSet& set, const Menu* menu);
