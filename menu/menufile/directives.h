// Directives: the mark lines that are not menu headers.  They change the
// menu set's settings for everything read after them; what they set on the
// terminal (keys, the terminal type) is added to `settings`, in order.
#pragma once

#include <cstdint>

#include "base/menu_table.h"
#include "menu/menufile/menu_settings.h"

// What a directive made of its line: taken, or ignored and why.
enum class DirectiveNote : uint8_t {
  kTaken,
  kUnknownWord,        // the line names no directive
  kUnknownFrameStyle,  // a frame-line directive names no style
  kNotPunctuation,     // MARK, ESC or ENV without a punctuation character
  kVersionNotNumber,   // VER without a number
};

// The run's message for a frame-line directive that names no style.
inline constexpr char kMsgInvalidLineLabel[] = "mfline: Invalid line label.\a\n";

// Handles one mark line (the mark at position 0); a line that names no
// directive is ignored.  Writes nothing: the caller tells what it ignored.
DirectiveNote parse_directive(MenuSet& set, const char* line, TerminalSettings& settings);
