// Helpers of the screen primitives around the termcap library.
#pragma once

// The string after its leading classic delay (decimal
// digits, optionally "." and digits, optionally "*"), which the library's
// tputs does not skip.
const char* skip_termcap_delay(const char* control);

// Classic termcap cursor addressing (the termcap tgoto): the template with
// a 0-based column and line; null when the template is null or malformed.  UP and BC
// are those of the library (the termcap set-up fills them).
const char* classic_goto(const char* cm, int col, int line);
