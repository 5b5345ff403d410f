// Control functions in texts that go to the screen or the standard error
// stream.  Escape sequences reach the terminal only from the control and
// attribute strings; a text that is shown (a label, a title, a value put
// into one, a file name) or quoted in a message never carries one.
//
// A control function is a C0 control (00h-1Fh), DEL (7Fh), or a C1
// control: U+0080-U+009F written in UTF-8 (C2h 80h-9Fh) in a UTF-8 text,
// and in a Shift-JIS text a byte 80h-9Fh that starts no double-byte
// character (as a lead byte with its trail byte it is a character).
#pragma once

#include <cstddef>
#include <string>

// These follow the run's text encoding (base/text_model.h).

// Bytes of the control function that starts at `text`, or 0 when the
// character there is none.  Bytes of the character at `text` (1 or 2) go
// to *char_length when it is not null.
size_t control_function_length(const char* text, size_t* char_length = nullptr);

// For the screen: every byte of every control function becomes a blank,
// in place (the text keeps its length).
char* blank_control_functions(char* text);

// For messages: a copy of text in out (size bytes, cut at size - 1) with
// each control function written as one '?', and so is each byte that is no
// part of a valid character of the run's encoding (a lone 9Bh in UTF-8, a
// lead byte without its trail byte or FDh in code page 932).
char* quote_control_functions(char* out, size_t size, const char* text);
// The same, whole, for a text of any length.
std::string quoted_text(const char* text);
