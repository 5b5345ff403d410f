// A command line taken apart: its pipeline stages, each with its program
// word, its argument text, its redirections and its handle duplications.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "menu/runner/runner_memory.h"
#include "platform/file_handles.h"

inline constexpr int kManagedHandles = 10;  // handles 0 to 9

struct CommandStage {
  CommandStage* next;  // the stage after this one; null for the last
  char* program;       // the program word as written
  char* arguments;     // the rest of the stage without redirections and duplications
  char* input_file;    // the first '<' name, or null
  platform::HandleMode input_mode;
  char* output_file;  // the first '>' or '>>' name, or null
  platform::HandleMode output_mode;
  int16_t handle_map[kManagedHandles];     // handle n becomes a copy of handle_map[n]
  int16_t saved_handles[kManagedHandles];  // handle n's own target while the stage starts
  // For a line split with a value mask: one byte for each byte of program
  // and of arguments, 1 where it came from a variable's value.  Null when
  // the line had no mask (every byte as written).
  char* program_mask;
  char* arguments_mask;
};

// A text being taken apart and, when it has one, its value mask (as in
// CommandStage): a byte from a value is never syntax.
struct MaskedText {
  const char* text;
  const char* mask;  // null: every byte as written

  bool from_value(const char* p) const { return mask != nullptr && mask[p - text] != 0; }
  // A byte as written that equals c; a value's bytes are plain.
  bool is_syntax(const char* p, char c) const { return *p == c && !from_value(p); }
  // Whether the n bytes at p all come from a value, or none of them does.
  bool one_source(const char* p, size_t n) const {
    for (size_t i = 1; i < n; ++i) {
      if (from_value(p + i) != from_value(p)) return false;
    }
    return true;
  }
};

// Releases a list of stages with all their texts.
struct StageRelease {
  void operator()(CommandStage* first) const;
};

// A list of stages, linked by next, owned: the stages and all their texts
// go with it.
using StageList = std::unique_ptr<CommandStage, StageRelease>;

// Splits the line at every '|' outside double quotes (a '|' that is the
// second byte of a Shift-JIS character does not count) and parses each
// piece.  The list has at least one stage; it is null only when the
// memory failed (nothing of the line is kept then).
//
// value_mask, when given, holds one byte for each byte of the line: 1 for
// a byte that came from a variable's value (expand_command).  Such a byte
// is data: it is never a '|', a redirection, a duplication or a quote, it
// does not end a word unless it is a blank or a tab, and it makes a
// double-byte character only with a byte of its own kind.
StageList split_pipeline(RunnerMemory& memory, const char* command_line,
                         const char* value_mask = nullptr);

// Parses one stage's text (with its mask, as above) into a list of that
// one stage; null when the memory failed.
StageList parse_stage(RunnerMemory& memory, const char* stage_text,
                      const char* value_mask = nullptr);
