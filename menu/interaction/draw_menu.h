// Putting a menu on the text screen and taking it off again: the frame, the
// title, one row per visible item, the highlighted row, the erased area.
#pragma once

#include <cstddef>

#include "base/text_model.h"
#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"

// Fixed working storage of the drawing code, as code page 932 counts it;
// the buffers have the room of the same text in UTF-8 (text::utf8_room),
// and the limits in a UTF-8 run are what the same text takes there
// (text::room).  Widths are columns.
// One frame line or item row: the screen's scratch line.
constexpr size_t kDrawLineSize = Screen::kScratchSize;
constexpr size_t kRuleSize = 256;     // the horizontal run, 255 bytes
constexpr size_t kSideSize = 32;      // the side string, 31 bytes
constexpr size_t kRowTextSize = 192;  // an expanded title or label
constexpr int kEraseWidthMax = 500;

// Paints the whole menu; nothing for a menu of no width.
void draw_menu(Session& session, Menu* menu);

// Paints item `index` in the selected attribute and keeps its row text in
// the session's highlight_text, while the selection loop of `menu` runs.
void highlight_item(Session& session, Menu* menu, int index);

// Repaints the kept row text in the normal attribute; nothing while the
// highlight is empty.  The cursor's move to the row's second column is
// kept back (settle_cursor sends it): the next paint usually moves the
// cursor anyway, and one Down then costs two rows and no more.
void unhighlight_item(Session& session, Menu* menu, int index);

// Sends the cursor move unhighlight_item kept back, if no paint, draw or
// erase has moved the cursor since.  Called before every key wait and
// before the program writes where the cursor stands.
void settle_cursor(Session& session);

// The item the menu shows highlighted (Session::shown_highlight), 0 when
// none.
int shown_highlight(const Session& session, const Menu* menu);

// Paints item `index` highlighted again after the menu was drawn again
// (nothing for 0): through the menu's highlight buffer while its loop runs,
// else from the label as it reads now.
void paint_shown_highlight(Session& session, Menu* menu, int index);

// The item highlight_item painted last in this menu while its loop runs
// (its highlight buffer is set); 0 when there is none.
int highlighted_item(const Session& session, const Menu* menu);

// Blanks the rectangle the menu covers; nothing for a menu of no width.
void erase_menu_area(Session& session, Menu* menu);

// Shortens `text` in place to at most `n` bytes without splitting a
// double-byte character.
void cut_at_char_boundary(char* text, int n);

// Copies `source` to `dest` and returns the position of the new terminator.
// Nothing is written at or beyond `end` (one past the last usable byte):
// a source that does not fit is cut there.
char* append_string(char* dest, const char* source, const char* end);

// The screen column of a menu's item text and the width of its frame
// pieces (0 without a frame), from the style the last draw resolved.
int frame_piece_width(const Menu* menu);
