#include <cstdlib>
#include <cstring>

#include "menu/runner/command_stage.h"
#include "menu/runner/runner_memory.h"
#include "text/text_model.h"

CommandStage* command_stages = nullptr;

namespace {

// Starting sizes (and growth steps) of the texts.
constexpr size_t kSplitBufferStep = 128;
constexpr size_t kProgramStep = 8;
constexpr size_t kArgumentStep = 32;
constexpr size_t kFileNameStep = 16;

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The bytes that end a program word or a redirection file name.
constexpr bool ends_word(char c) {
  return c == '\0' || is_blank(c) || c == '"' || c == '\'' || c == '<' || c == '>';
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Copies a word from p up to its end; returns the position after it.
const char* read_word(const char* p, size_t step, char** word) {
  TextStore store = store_begin(step);
  for (; !ends_word(*p); ++p) store_add(store, *p);
  *word = store_finish(store);
  return p;
}

// Reads the file name of a redirection, p being just past the operator.
const char* read_file_name(const char* p, char** name) {
  while (is_blank(*p)) ++p;
  return read_word(p, kFileNameStep, name);
}

// Keeps the name when the slot is empty; a later name is dropped.
void keep_first(char** slot, char* name) {
  if (*slot == nullptr) {
    *slot = name;
  } else {
    std::free(name);
  }
}

// An n>&m at p, standing where a duplication may begin.
bool is_duplication(const char* p) {
  return is_digit(p[0]) && p[1] == '>' && p[2] == '&' && is_digit(p[3]);
}

void append_stage(CommandStage* stage) {
  CommandStage** link = &command_stages;
  while (*link != nullptr) link = &(*link)->next;
  *link = stage;
}

}  // namespace

CommandStage* parse_stage(const char* stage_text) {
  auto* stage = static_cast<CommandStage*>(alloc_or_die(sizeof(CommandStage)));
  for (int i = 0; i < kManagedHandles; ++i) {
    stage->handle_map[i] = static_cast<int16_t>(i);
    stage->saved_handles[i] = -1;
  }
  stage->input_mode = platform::HandleMode::kRead;
  stage->output_mode = platform::HandleMode::kWriteTruncate;

  const char* p = stage_text;
  while (is_blank(*p)) ++p;
  p = read_word(p, kProgramStep, &stage->program);
  if (is_blank(*p)) ++p;

  TextStore arguments = store_begin(kArgumentStep);
  bool in_quotes = false;
  while (*p != '\0') {
    if (in_quotes) {
      if (*p == '"') in_quotes = false;
      store_add(arguments, *p++);
    } else if ((arguments.used == 0 || is_blank(p[-1])) && is_duplication(p)) {
      stage->handle_map[p[0] - '0'] = static_cast<int16_t>(p[3] - '0');
      p += 4;
    } else if (*p == '<') {
      char* name;
      p = read_file_name(p + 1, &name);
      keep_first(&stage->input_file, name);
    } else if (*p == '>') {
      bool append = p[1] == '>';
      if (append) ++p;
      if (stage->output_file == nullptr) {
        stage->output_mode =
            append ? platform::HandleMode::kWriteAppend : platform::HandleMode::kWriteTruncate;
      }
      char* name;
      p = read_file_name(p + 1, &name);
      keep_first(&stage->output_file, name);
    } else {
      if (*p == '"') in_quotes = true;
      store_add(arguments, *p++);
    }
  }
  stage->arguments = store_finish(arguments);
  return stage;
}

CommandStage* split_pipeline(const char* command_line) {
  release_command_stages();
  TextStore buffer = store_begin(kSplitBufferStep);
  bool in_quotes = false;
  for (const char* p = command_line;; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (const size_t n = text::char_length(p, strnlen(p, 4)); n > 1) {
      for (size_t i = 1; i < n; ++i) store_add(buffer, *p++);
      store_add(buffer, *p);
      continue;
    }
    bool last = c == '\0' || (c == '\n' && p[1] == '\0');
    if ((c == '|' && !in_quotes) || last) {
      buffer.text[buffer.used] = '\0';
      append_stage(parse_stage(buffer.text));
      if (last) break;
      buffer.used = 0;
      continue;
    }
    if (c == '"') in_quotes = !in_quotes;
    store_add(buffer, *p);
  }
  std::free(buffer.text);
  return command_stages;
}

void release_command_stages() {
  while (command_stages != nullptr) {
    CommandStage* stage = command_stages;
    command_stages = stage->next;
    std::free(stage->program);
    std::free(stage->arguments);
    std::free(stage->input_file);
    std::free(stage->output_file);
    std::free(stage);
  }
}
