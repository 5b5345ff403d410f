// Variable references and their expansion, and the lookups and stores of
// the parent command interpreter's environment (base/parent_environment.h).
//
// References read M(NAME), where M is the escape mark the caller passes (the
// menu set's, '$' unless an ESC line changed it).  Values are looked up
// in the parent environment first, then in the own environment.
#pragma once

#include <cstddef>

#include "base/text_model.h"

// Every caller sizes its expansion buffers at least this large.
constexpr size_t kExpandBufferSize = 128;
// Longest variable name in a reference; longer names are cut to this.
constexpr size_t kVariableNameMax = 31;
// The NAME=value text of a variable store and a looked-up file name, NUL
// included.
constexpr size_t kStoreBufferSize = 128;
// Its buffers: the room of that text in UTF-8 (the limit of a run is
// text::room(kStoreBufferSize)).
constexpr size_t kStoreBufferRoom = text::utf8_room(kStoreBufferSize);

// Copies `source` into `destination` (room for `size` bytes, NUL included),
// replacing each reference by the variable's value.  With blank_controls 1
// every control byte of the source (0x00-0x1F, 0x7F) becomes a blank;
// inserted values are copied as they are.  Output that does not fit is cut
// at size - 1 bytes.  A reference begins with `esc_mark`.  Returns
// `destination`.
char* expand_variables(char* destination, size_t size, const char* source, int blank_controls,
                       char esc_mark);

// The expansion of a command line.  Like expand_variables, and besides
// the text `value_mask` (room for `size` bytes too) gets one byte for each
// byte written: 1 where the byte came from a variable's value, 0 where it
// was written in the source.  The runner takes no byte with a 1 as command
// syntax.  Returns false, with the buffers holding the part that fitted,
// when the whole expansion and its NUL need more than `size` bytes: such a
// command must not be run.
bool expand_command(char* destination, char* value_mask, size_t size, const char* source,
                    int blank_controls, char esc_mark);

// Upper-cases the ASCII letters of `name` in place, then copies the
// variable's value into `destination` (room for `size` bytes; a longer
// value is cut) and returns true; returns false and leaves `destination`
// untouched when the variable is defined nowhere.  `destination` may
// overlap `name` (for example the same buffer one byte earlier): the name
// is fully used before anything is written.
bool lookup_variable(char* destination, size_t size, char* name);

// --- The parent environment ---------------------------------------------

// Where a value stands inside the parent environment: valid until the next
// store.
struct BlockValue {
  const char* text;  // null when the name was not found
  size_t length;
};

// Finds `name` (compared byte for byte) in the parent environment; when
// none is found, in the copy the shell was started with.
BlockValue parent_getenv(const char* name);

// Replaces NAME=value in the parent environment: the first entry with the
// same NAME= is removed, and the text is added at the end unless its value
// is empty.  Returns 0 done, -1 no space (the old entry stays removed), -2
// no parent environment found, -3 the text has no '='.
int parent_setenv(const char* text);
