#include <cstdlib>
#include <cstring>

#include "base/ascii.h"
#include "base/text_model.h"
#include "menu/runner/command_stage.h"
#include "menu/runner/runner_memory.h"

namespace {

// Starting sizes (and growth steps) of the texts.
constexpr size_t kSplitBufferStep = 128;
constexpr size_t kProgramStep = 8;
constexpr size_t kArgumentStep = 32;
constexpr size_t kFileNameStep = 16;

using text::is_blank;

// The text being parsed and, when it has one, its value mask.
struct Source : MaskedText {
  // The bytes that end a program word or a redirection file name: the end,
  // a blank or a tab of either kind, and the quotes and '<' '>' as written.
  bool ends_word(const char* p) const {
    if (*p == '\0' || is_blank(*p)) return true;
    return !from_value(p) && (*p == '"' || *p == '\'' || *p == '<' || *p == '>');
  }
};

// A text being built with, when the source has a mask, the mask beside it.
struct MaskedStore {
  TextStore text;
  TextStore mask;
  bool masked;
};

MaskedStore masked_begin(RunnerMemory& memory, size_t step, bool masked) {
  MaskedStore store{store_begin(memory, step), {}, masked};
  if (masked) store.mask = store_begin(memory, step);
  return store;
}

void masked_add(MaskedStore& store, const Source& source, const char* p) {
  store_add(store.text, *p);
  if (store.masked) store_add(store.mask, source.from_value(p) ? 1 : 0);
}

char* masked_finish(MaskedStore& store, char** mask) {
  *mask = store.masked ? store_finish(store.mask) : nullptr;
  return store_finish(store.text);
}

void masked_release(MaskedStore& store) {
  std::free(store.text.text);
  std::free(store.mask.text);
}

// Copies a word from p up to its end; returns the position after it.
const char* read_word(RunnerMemory& memory, const Source& source, const char* p, size_t step,
                      char** word, char** mask) {
  MaskedStore store = masked_begin(memory, step, mask != nullptr && source.mask != nullptr);
  for (; !source.ends_word(p); ++p) masked_add(store, source, p);
  char* word_mask = nullptr;
  *word = masked_finish(store, &word_mask);
  if (mask != nullptr) *mask = word_mask;
  return p;
}

// Reads the file name of a redirection, p being just past the operator.
const char* read_file_name(RunnerMemory& memory, const Source& source, const char* p, char** name) {
  while (is_blank(*p)) ++p;
  return read_word(memory, source, p, kFileNameStep, name, nullptr);
}

// Keeps the name when the slot is empty; a later name is dropped.
void keep_first(char** slot, char* name) {
  if (*slot == nullptr) {
    *slot = name;
  } else {
    std::free(name);
  }
}

// An n>&m at p, written as such, standing where a duplication may begin.
bool is_duplication(const Source& source, const char* p) {
  if (!text::is_digit(p[0]) || p[1] != '>' || p[2] != '&' || !text::is_digit(p[3])) return false;
  for (int i = 0; i < 4; ++i) {
    if (source.from_value(p + i)) return false;
  }
  return true;
}

}  // namespace

void StageRelease::operator()(CommandStage* first) const {
  while (first != nullptr) {
    CommandStage* stage = first;
    first = stage->next;
    std::free(stage->program);
    std::free(stage->arguments);
    std::free(stage->input_file);
    std::free(stage->output_file);
    std::free(stage->program_mask);
    std::free(stage->arguments_mask);
    std::free(stage);
  }
}

StageList parse_stage(RunnerMemory& memory, const char* stage_text, const char* value_mask) {
  StageList list(static_cast<CommandStage*>(memory.fresh(sizeof(CommandStage))));
  if (list == nullptr) return list;
  CommandStage* stage = list.get();
  for (int i = 0; i < kManagedHandles; ++i) {
    stage->handle_map[i] = static_cast<int16_t>(i);
    stage->saved_handles[i] = -1;
  }
  stage->input_mode = platform::HandleMode::kRead;
  stage->output_mode = platform::HandleMode::kWriteTruncate;

  const Source source{stage_text, value_mask};
  const char* p = stage_text;
  while (is_blank(*p)) ++p;
  p = read_word(memory, source, p, kProgramStep, &stage->program, &stage->program_mask);
  if (is_blank(*p)) ++p;

  MaskedStore arguments = masked_begin(memory, kArgumentStep, value_mask != nullptr);
  bool in_quotes = false;
  while (*p != '\0') {
    if (in_quotes) {
      if (source.is_syntax(p, '"')) in_quotes = false;
      masked_add(arguments, source, p++);
    } else if ((arguments.text.used == 0 || is_blank(p[-1])) && is_duplication(source, p)) {
      stage->handle_map[p[0] - '0'] = static_cast<int16_t>(p[3] - '0');
      p += 4;
    } else if (source.is_syntax(p, '<')) {
      char* name;
      p = read_file_name(memory, source, p + 1, &name);
      keep_first(&stage->input_file, name);
    } else if (source.is_syntax(p, '>')) {
      bool append = source.is_syntax(p + 1, '>');
      if (append) ++p;
      if (stage->output_file == nullptr) {
        stage->output_mode =
            append ? platform::HandleMode::kWriteAppend : platform::HandleMode::kWriteTruncate;
      }
      char* name;
      p = read_file_name(memory, source, p + 1, &name);
      keep_first(&stage->output_file, name);
    } else {
      if (source.is_syntax(p, '"')) in_quotes = true;
      masked_add(arguments, source, p++);
    }
  }
  stage->arguments = masked_finish(arguments, &stage->arguments_mask);
  if (memory.failed()) list.reset();
  return list;
}

StageList split_pipeline(RunnerMemory& memory, const char* command_line, const char* value_mask) {
  StageList list;
  CommandStage* last_stage = nullptr;
  const Source source{command_line, value_mask};
  MaskedStore buffer = masked_begin(memory, kSplitBufferStep, value_mask != nullptr);
  bool in_quotes = false;
  for (const char* p = command_line;; ++p) {
    auto c = static_cast<unsigned char>(*p);
    // A character of several bytes is copied whole; a value's byte and a
    // byte as written never make one together.
    if (const size_t n = text::char_length(p, strnlen(p, 4)); n > 1 && source.one_source(p, n)) {
      for (size_t i = 1; i < n; ++i) masked_add(buffer, source, p++);
      masked_add(buffer, source, p);
      continue;
    }
    bool last = c == '\0' || (source.is_syntax(p, '\n') && p[1] == '\0');
    if ((source.is_syntax(p, '|') && !in_quotes) || last) {
      // A store that failed holds part of the piece, or nothing at all.
      if (memory.failed()) break;
      buffer.text.text[buffer.text.used] = '\0';
      StageList stage =
          parse_stage(memory, buffer.text.text, buffer.masked ? buffer.mask.text : nullptr);
      if (stage == nullptr) break;
      CommandStage* added = stage.release();
      if (last_stage == nullptr) {
        list.reset(added);
      } else {
        last_stage->next = added;
      }
      last_stage = added;
      if (last) break;
      buffer.text.used = 0;
      buffer.mask.used = 0;
      continue;
    }
    if (source.is_syntax(p, '"')) in_quotes = !in_quotes;
    masked_add(buffer, source, p);
  }
  masked_release(buffer);
  if (memory.failed()) list.reset();
  return list;
}
