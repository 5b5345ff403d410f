// Which lines go whole to the interpreter, the variables that carry the
// values, and the run of such a line.
#include "menu/runner/shell_line.h"

#include <cstring>
#include <string>

#include "base/ascii.h"
#include "base/control_text.h"
#include "base/text_model.h"
#include "menu/runner/program_search.h"
#include "platform/error_stream.h"
#include "platform/own_environment.h"
#include "platform/process.h"

namespace {

using text::is_blank;
using text::is_name_start;

// The line and its mask as the syntax test reads them.
struct WrittenLine {
  const char* text;
  const char* mask;
  size_t length;

  bool value_at(size_t i) const { return mask != nullptr && mask[i] != 0; }
  bool written(size_t i, char c) const { return i < length && text[i] == c && !value_at(i); }
  bool written_run(size_t i, size_t n) const {
    for (size_t k = i; k < i + n; ++k) {
      if (k >= length || value_at(k)) return false;
    }
    return true;
  }
  bool written_digit(size_t i) const {
    return i < length && !value_at(i) && text::is_digit(text[i]);
  }

  // The '&' at i is the third byte of an n>&m (the runner's, or in cc
  // x2>&1 an argument and an output file, as the runner has it).
  bool duplication_at(size_t i) const {
    return i >= 2 && written(i - 1, '>') && written_digit(i - 2) && written_digit(i + 1);
  }

  // '$' at i begins a parameter, a command substitution or an arithmetic
  // expansion: a name, '{' or '(' written after it.
  bool expansion_at(size_t i) const {
    return i + 1 < length && !value_at(i + 1) &&
           (is_name_start(text[i + 1]) || text[i + 1] == '{' || text[i + 1] == '(');
  }

  // A word begins at i: at the start, after a blank (of either kind) or
  // after an operator as written.
  bool word_begins_at(size_t i) const {
    if (i == 0 || is_blank(text[i - 1])) return true;
    return !value_at(i - 1) && std::strchr("|<>", text[i - 1]) != nullptr;
  }

  // A word that begins with a handle number and '<' or '>' (2>err, 2>>log,
  // 0<in) redirects that handle, as the shell reads it; the runner knows
  // only n>&m.
  bool numbered_redirection_at(size_t i) const {
    if (!written_digit(i) || !word_begins_at(i)) return false;
    if (!written(i + 1, '>') && !written(i + 1, '<')) return false;
    return !(written(i + 2, '&') && written_digit(i + 3));
  }

  // Shell syntax outside quotes at i (a written byte).
  bool syntax_at(size_t i) const {
    switch (text[i]) {
      case ';':
      case '(':
      case ')':
      case '`':
      case '{':
        return true;
      case '&':
        return !duplication_at(i);
      case '|':
        return written(i + 1, '|');
      case '<':
        return written(i + 1, '<');
      case '$':
        return expansion_at(i);
      case '~':
        return word_begins_at(i);
      default:
        return numbered_redirection_at(i);
    }
  }
};

enum class Quote : uint8_t { kNone, kSingle, kDouble };

}  // namespace

bool line_needs_shell(const char* line, const char* value_mask) {
  const WrittenLine text{line, value_mask, std::strlen(line)};
  Quote quote = Quote::kNone;
  for (size_t i = 0; i < text.length; ++i) {
    if (text.value_at(i)) continue;
    // A character of several bytes as written is one character, whatever
    // its bytes; a value's byte and a written one never make one.
    if (const size_t n = text::char_length(line + i, strnlen(line + i, 4));
        n > 1 && text.written_run(i, n)) {
      i += n - 1;
      continue;
    }
    const char c = line[i];
    if (quote == Quote::kSingle) {
      if (c == '\'') quote = Quote::kNone;
      continue;
    }
    if (c == '\\') {
      ++i;  // the byte after it stands for itself
      continue;
    }
    if (quote == Quote::kDouble) {
      if (c == '"') quote = Quote::kNone;
      if (c == '`' || (c == '$' && text.expansion_at(i))) return true;
      continue;
    }
    if (c == '\'') {
      quote = Quote::kSingle;
    } else if (c == '"') {
      quote = Quote::kDouble;
    } else if (text.syntax_at(i)) {
      return true;
    }
  }
  return false;
}

ValueVariables::ValueVariables(const std::vector<std::string>& values) {
  for (size_t n = 0; n < values.size(); ++n) {
    std::string name = kValueVariablePrefix + std::to_string(n + 1);
    const char* old_value = platform::env_get(name.c_str());
    saved_.push_back(Saved{name, old_value != nullptr, old_value != nullptr ? old_value : ""});
    if (!platform::env_set(name.c_str(), values[n].c_str())) {
      complete_ = false;
      return;
    }
  }
}

ValueVariables::~ValueVariables() {
  for (const Saved& saved : saved_) {
    if (saved.was_set) {
      platform::env_set(saved.name.c_str(), saved.old_value.c_str());
    } else {
      platform::env_unset(saved.name.c_str());
    }
  }
}

ShellScript interpreter_script(const CommandStage* stage) {
  std::string text = stage->program;
  text += ' ';
  text += stage->arguments;
  if (stage->program_mask == nullptr && stage->arguments_mask == nullptr) {
    return shell_script(text, {});
  }
  const size_t program_length = std::strlen(stage->program);
  std::string mask = stage->program_mask != nullptr
                         ? std::string(stage->program_mask, program_length)
                         : std::string(program_length, '\0');
  mask += '\0';
  const size_t arguments_length = std::strlen(stage->arguments);
  if (stage->arguments_mask != nullptr) {
    mask.append(stage->arguments_mask, arguments_length);
  } else {
    mask.append(arguments_length, '\0');
  }
  return shell_script(text, mask);
}

int run_line_in_shell(const char* line, const char* value_mask) {
  const char* interpreter = command_interpreter();
  const char option[] = {switch_character(), 'c', '\0'};
  const std::string text = line;
  const ShellScript script = shell_script(
      text, value_mask != nullptr ? std::string(value_mask, text.size()) : std::string());
  const char* argv[] = {interpreter, option, script.text.c_str(), nullptr};
  int result = kRunNoInterpreter;
  long child = 0;
  std::string reason;
  {
    // The values stand in the environment while the child starts only.
    const ValueVariables variables(script.values);
    if (!variables.complete()) {
      reason = "no room in the environment for the values";
    } else if (platform::start_program(interpreter, argv, child) != 0) {
      reason = platform::last_error_text();
    }
  }
  if (reason.empty()) {
    result = platform::wait_program(child);
    if (result < 0) {
      reason = platform::last_error_text();
      result = kRunNotFound;
    }
  }
  if (!reason.empty()) {
    platform::error_printf("%s: %s: %s\n", kShellName, quoted_text(interpreter).c_str(),
                           reason.c_str());
  }
  return result;
}
