// Storing a chosen or typed value into a file or a variable.
#include "menu/runner/stores.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/environment.h"
#include "base/text_model.h"
#include "base/variables.h"
#include "menu/terminal/control_text.h"
#include "platform/own_environment.h"

namespace {

// "\r環境変数領域が足りません\n" and its parent form, in Shift-JIS.
constexpr char kMsgOwnEnvironmentFull[] =
    "\r\x8A\xC2\x8B\xAB\x95\xCF\x90\x94\x97\xCC\x88\xE6\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1\n";
constexpr char kMsgParentEnvironmentFailed[] =
    "\r\x8A\xC2\x8B\xAB\x95\xCF\x90\x94\x97\xCC\x88\xE6\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1(parent)(%d)\n";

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
  return StoreResult{-2, text::own_message(kMsgOwnEnvironmentFull)};
}

StoreResult store_into_variable(const char* target, const char* value) {
  const char* rest = target + 1;
  size_t rest_length = std::strlen(rest);
  size_t value_length = std::strlen(value);
  // NAME=value does not fit its buffer: refused like a full environment,
  // with neither environment changed.
  if (rest_length + 1 + value_length >= text::room(kStoreBufferSize)) {
    return own_environment_full();
  }
  char text[kStoreBufferRoom];
  std::memcpy(text, rest, rest_length);
  text[rest_length] = '\0';
  text::upper_case_ascii(text);
  text[rest_length] = '=';
  std::memcpy(text + rest_length + 1, value, value_length + 1);

  // The own environment takes the text as putenv would: the name ends at
  // the first '=', an empty value removes the variable.
  char name[kStoreBufferRoom];
  size_t name_length = static_cast<size_t>(std::strchr(text, '=') - text);
  std::memcpy(name, text, name_length);
  name[name_length] = '\0';
  const char* own_value = text + name_length + 1;
  if (*own_value == '\0') {
    platform::env_unset(name);
  } else if (!platform::env_set(name, own_value)) {
    return own_environment_full();
  }

  int result = parent_setenv(text);
  if (result != 0) {
    char message[text::utf8_room(sizeof kMsgParentEnvironmentFailed) + 16];
    std::snprintf(message, sizeof message, text::own_message(kMsgParentEnvironmentFailed), -result);
    return StoreResult{-3, message};
  }
  return StoreResult{};
}

}  // namespace

StoreResult set_variable_from_selection(const char* target, const char* value, char env_mark) {
  if (target == nullptr || target[0] == '\0' || target[1] == '\0') return StoreResult{};
  if (value == nullptr) value = "";
  if (target[0] == '>') return store_into_file(target, value, env_mark);
  if (target[0] == env_mark) return store_into_variable(target, value);
  return StoreResult{};
}
