// The C library's knowledge of characters: whether the locale speaks
// UTF-8, the columns a character takes, and a character-set converter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Reads the locale (LC_ALL, LC_CTYPE, LANG) afresh: true when it names
// UTF-8.  The process's own locale is left as it was.
bool locale_speaks_utf8();

// Whether the user's language is Japanese: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty begins with "ja".  Decided on the
// variables' text alone, so a locale that is not installed counts too.
bool locale_speaks_japanese();

// Columns of a code point on a UTF-8 terminal: -1 unprintable, 0 combining,
// 1 or 2.
int unicode_width(uint32_t code_point);

// A converter between two character sets by their names; null when the
// C library has none.  Closing null does nothing.
void* open_converter(const char* to, const char* from);
void close_converter(void* converter);
// Converts one whole character, appending it to out; false when the
// converter is null or has no mapping for it.
bool convert_chars(void* converter, const uint8_t* bytes, size_t length, std::string& out);

}  // namespace platform
