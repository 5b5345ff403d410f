// Storing a chosen or typed value into a file or a variable.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/menu_table.h"
#include "base/environment.h"
#include "menu/runner/stores.h"
#include "base/variables.h"
#include "menu/terminal/control_text.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/error_stream.h"
#include "platform/own_environment.h"
#include "base/text_model.h"

namespace {

// "\r環境変数領域が足りません\n" and its parent form, in Shift-JIS.
constexpr char kMsgOwnEnvironmentFull[] =
    "\r\x8A\xC2\x8B\xAB\x95\xCF\x90\x94\x97\xCC\x88\xE6\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1\n";
constexpr char kMsgParentEnvironmentFailed[] =
    "\r\x8A\xC2\x8B\xAB\x95\xCF\x90\x94\x97\xCC\x88\xE6\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1(parent)(%d)\n";

// After a message the user presses a key, which is read and discarded.
void key_wait(KeyReader& keys) { keys.read(); }

// A message of a store goes out after what was painted before it, so that
// nothing sent at the key wait paints over it.
void report(const char* message) {
  scr_flush();
  platform::error_puts(message);
}

void upper_case(char* text) {
  for (; *text; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}

// The run goes on after a file that was not written, and what it draws
// next would paint over the message at once: like the messages of a
// variable store, it stays until a key is pressed.
void report_open_failure(const char* file_name, int error, KeyReader& keys) {
  char quoted[kStoreBufferSize * 2];
  quote_control_functions(quoted, sizeof quoted, file_name);
  char message[sizeof quoted + 256];  // the name and the system's text
  std::snprintf(message, sizeof message, "%s: %s\n", quoted, std::strerror(error));
  report(message);
  key_wait(keys);
}

// The file part of a file store, or the value of the variable it names
// with a leading EnvMark.  False (after the message) when that value does
// not fit a file-name buffer.
bool store_file_name(const char* part, char (&buffer)[kStoreBufferRoom], const char** file_name,
                     KeyReader& keys) {
  const size_t limit = text::room(kStoreBufferSize);
  *file_name = part;
  if (part[0] != EnvMark || std::strlen(part + 1) >= limit) return true;
  char name[kStoreBufferRoom];
  std::strcpy(name, part + 1);
  upper_case(name);
  VariableValue value = find_variable(name);
  if (value.text == nullptr) return true;
  if (value.length >= limit) {
    // Cutting the name would write some other file: refuse instead.
    std::snprintf(buffer, limit, "%.*s", static_cast<int>(value.length), value.text);
    report_open_failure(buffer, ENAMETOOLONG, keys);
    return false;
  }
  std::memcpy(buffer, value.text, value.length);
  buffer[value.length] = '\0';
  *file_name = buffer;
  return true;
}

int store_into_file(const char* target, const char* value, KeyReader& keys) {
  bool append = target[1] == '>';
  char buffer[kStoreBufferRoom];
  const char* file_name = nullptr;
  if (!store_file_name(target + (append ? 2 : 1), buffer, &file_name, keys)) return -1;
  std::FILE* file = std::fopen(file_name, append ? "a" : "w");
  if (file == nullptr) {
    report_open_failure(file_name, errno, keys);
    return -1;
  }
  // A value that did not reach the file (a full disk) is told like a file
  // that did not open.
  bool written = std::fputs(value, file) >= 0 && std::fputc('\n', file) != EOF;
  int error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    report_open_failure(file_name, error, keys);
    return -1;
  }
  return 0;
}

int report_own_environment_full(KeyReader& keys) {
  report(text::own_message(kMsgOwnEnvironmentFull));
  key_wait(keys);
  return -2;
}

int store_into_variable(const char* target, const char* value, KeyReader& keys) {
  const char* rest = target + 1;
  size_t rest_length = std::strlen(rest);
  size_t value_length = std::strlen(value);
  // NAME=value does not fit its buffer: refused like a full environment,
  // with neither environment changed.
  if (rest_length + 1 + value_length >= text::room(kStoreBufferSize)) {
    return report_own_environment_full(keys);
  }
  char text[kStoreBufferRoom];
  std::memcpy(text, rest, rest_length);
  text[rest_length] = '\0';
  upper_case(text);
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
    return report_own_environment_full(keys);
  }

  int result = parent_setenv(text, shell_parent_process());
  if (result != 0) {
    char message[text::utf8_room(sizeof kMsgParentEnvironmentFailed) + 16];
    std::snprintf(message, sizeof message, text::own_message(kMsgParentEnvironmentFailed), -result);
    report(message);
    key_wait(keys);
    return -3;
  }
  return 0;
}

}  // namespace

int set_variable_from_selection(const char* target, const char* value, KeyReader& keys) {
  if (target == nullptr || target[0] == '\0' || target[1] == '\0') return 0;
  if (value == nullptr) value = "";
  if (target[0] == '>') return store_into_file(target, value, keys);
  if (target[0] == EnvMark) return store_into_variable(target, value, keys);
  return 0;
}
