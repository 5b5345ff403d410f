// Storing a chosen or typed value into a file or a variable.
#include "menu/runner/stores.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/control_text.h"
#include "base/environment.h"
#include "base/own_message.h"
#include "base/text_model.h"
#include "base/variables.h"
#include "platform/own_environment.h"

namespace {

// A file that was not written: its name and the system's text.
StoreResult open_failure(const char* file_name, int error) {
  char quoted[kStoreBufferSize * 2];
  quote_control_functions(quoted, sizeof quoted, file_name);
  std::string message = quoted;
  message += ": ";
  message += std::strerror(error);
  message += '\n';
  return StoreResult{-1, std::move(message)};
}

// The file part of a file store, or the value of the variable it names
// with a leading EnvMark.  A failure when that value does not fit a
// file-name buffer.
std::optional<StoreResult> store_file_name(const char* part, char env_mark,
                                           char (&buffer)[kStoreBufferRoom],
                                           const char** file_name) {
  const size_t limit = text::room(kStoreBufferSize);
  *file_name = part;
  if (part[0] != env_mark || std::strlen(part + 1) >= limit) return std::nullopt;
  char name[kStoreBufferRoom];
  std::strcpy(name, part + 1);
  text::upper_case_ascii(name);
  VariableValue value = find_variable(name);
  if (value.text == nullptr) return std::nullopt;
  if (value.length >= limit) {
    // Cutting the name would write some other file: refuse instead.
    std::snprintf(buffer, limit, "%.*s", static_cast<int>(value.length), value.text);
    return open_failure(buffer, ENAMETOOLONG);
  }
  std::memcpy(buffer, value.text, value.length);
  buffer[value.length] = '\0';
  *file_name = buffer;
  return std::nullopt;
}

StoreResult store_into_file(const char* target, const char* value, char env_mark) {
  bool append = target[1] == '>';
  char buffer[kStoreBufferRoom];
  const char* file_name = nullptr;
  if (auto failure = store_file_name(target + (append ? 2 : 1), env_mark, buffer, &file_name)) {
    return std::move(*failure);
  }
  std::FILE* file = std::fopen(file_name, append ? "a" : "w");
  if (file == nullptr) return open_failure(file_name, errno);
  // A value that did not reach the file (a full disk) is told like a file
  // that did not open.
  bool written = std::fputs(value, file) >= 0 && std::fputc('\n', file) != EOF;
  int error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) return open_failure(file_name, error);
  return StoreResult{};
}

StoreResult own_environment_full() {
  return StoreResult{-2, text::own_text(text::OwnText::kOwnEnvironmentFull)};
}

StoreResult store_into_variable(const char* target, const char* value) {
  // NAME=value, whole: the environment's own room is the only limit.
  std::string text = target + 1;
  text::upper_case_ascii(text.data());
  text += '=';
  text += value;

  // The own environment takes the text as putenv would: the name ends at
  // the first '=', an empty value removes the variable.
  const size_t name_length = text.find('=');
  const std::string name = text.substr(0, name_length);
  const char* own_value = text.c_str() + name_length + 1;
  if (*own_value == '\0') {
    platform::env_unset(name.c_str());
  } else if (!platform::env_set(name.c_str(), own_value)) {
    return own_environment_full();
  }

  int result = parent_setenv(text.c_str());
  if (result != 0) {
    char message[128];
    std::snprintf(message, sizeof message, text::own_text(text::OwnText::kParentEnvironmentFailed),
                  -result);
    return StoreResult{-3, message};
  }
  return StoreResult{};
}

}  // namespace

StoreResult store_chosen_value(const char* target, const char* value, char env_mark) {
  if (target == nullptr || target[0] == '\0' || target[1] == '\0') return StoreResult{};
  if (value == nullptr) value = "";
  if (target[0] == '>') return store_into_file(target, value, env_mark);
  if (target[0] == env_mark) return store_into_variable(target, value);
  return StoreResult{};
}
