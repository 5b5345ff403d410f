// Helpers of the screen primitives around the termcap library.
#pragma once

#include <cstddef>

// The string after its leading classic delay (decimal
// digits, optionally "." and digits, optionally "*"), which the library's
// tputs does not skip.
const char* skip_termcap_delay(const char* control);

// Room for one filled cursor template.
struct GotoText {
  static constexpr size_t kSize = 256;
  char bytes[kSize];
};

// Classic termcap cursor addressing (the termcap tgoto): the template with
// a 0-based column and line, in out; null when the template is null or
// malformed.  up and bc (null: none, and a back space) move back where a
// byte the terminal driver would eat was avoided.
const char* classic_goto(const char* cm, int col, int line, GotoText& out, const char* up = nullptr,
                         const char* bc = nullptr);

// The cursor template in classic termcap syntax (%d %2 %3 %. %+x %>xy %r
// %i %n %B %D %%) filled with a 0-based column and line, as tgoto does;
// templates in terminfo syntax (%p...) go to the library's tgoto.
const char* scr_goto(const char* cm, int col, int line, GotoText& out, const char* up = nullptr,
                     const char* bc = nullptr);
