#include "keyset/keyset.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "base/exit_status.h"
#include "base/own_message.h"
#include "base/text_model.h"
#include "menu/terminal/console_encoding_stage.h"
#include "menu/terminal/terminal.h"
#include "platform/error_stream.h"
#include "platform/exit_hooks.h"
#include "platform/file_replacement.h"

namespace {

// The names of the prompts, in the order of the KEY line: the six that are
// words are in the user's language (code page 932, as the messages).
using text::OwnText;
struct KeyName {
  OwnText own;        // kCount: the name below, in every language
  const char* plain;  // the name that is the key's label
};
constexpr KeyName kKeyNames[kKeysetKeyCount] = {
    // own text, label
    {OwnText::kKeyUp, ""},    {OwnText::kKeyDown, ""},  {OwnText::kKeyRight, ""},
    {OwnText::kKeyLeft, ""},  {OwnText::kKeyNext, ""},  {OwnText::kKeyPrev, ""},
    {OwnText::kCount, "DEL"}, {OwnText::kCount, "BS"},  {OwnText::kCount, "PF1"},
    {OwnText::kCount, "PF2"}, {OwnText::kCount, "PF3"}, {OwnText::kCount, "PF4"},
    {OwnText::kCount, "PF5"}, {OwnText::kCount, "PF6"}, {OwnText::kCount, "PF7"},
    {OwnText::kCount, "PF8"}, {OwnText::kCount, "PF9"}, {OwnText::kCount, "PF10"},
};

constexpr char kUsage[] =
    "usage: keyset [--help | --version]\n"
    "Asks for each special key of the keyboard in turn and writes the codes\n"
    "they send as one KEY line into menu!.key in the current directory.\n"
    "See keyset(1).\n";

// The messages go out through the converting stream of the console
// encoding, so they are given in code page 932.
const char* own(OwnText id) { return text::own_text_cp932(id); }

void output_puts(const std::string& text) { platform::output_write(text.data(), text.size()); }

}  // namespace

const char* keyset_key_name(int index) {
  const KeyName& name = kKeyNames[index];
  return name.own == OwnText::kCount ? name.plain : own(name.own);
}

std::optional<KeysetKey> keyset_read_key(terminal::Terminal& terminal) {
  KeysetKey key{};
  const int first = terminal.read_byte();
  if (first < 0) return std::nullopt;
  key.bytes[key.length++] = static_cast<uint8_t>(first);
  while (terminal.byte_available()) {
    const int next = terminal.read_byte();
    if (next < 0) break;
    const auto byte = static_cast<uint8_t>(next);
    if (key.length < kKeysetKeyBytes) {
      key.bytes[key.length++] = byte;
    } else {
      key.cut = true;
    }
  }
  return key;
}

void keyset_format_key(const KeysetKey& key, char (&code)[kKeysetCodeSize]) {
  if (key.length <= 2) {
    const unsigned second = key.length == 2 ? key.bytes[1] : 0;
    std::snprintf(code, sizeof code, "%04X", second << 8 | key.bytes[0]);
    return;
  }
  for (int i = 0; i < key.length; ++i) {
    const size_t at = 2 * static_cast<size_t>(i);
    std::snprintf(code + at, sizeof code - at, "%02X", key.bytes[key.length - 1 - i]);
  }
}

bool keyset_record(terminal::Terminal& terminal, std::FILE* file) {
  platform::error_puts(own(OwnText::kKeysetIntro));
  // The line is written whole at the end, so that a run cut short (end of
  // input, a signal) leaves no half line behind.
  char line[8 + (kKeysetCodeSize + 1) * kKeysetKeyCount] = "#KEY";
  for (int i = 0; i < kKeysetKeyCount; ++i) {
    platform::error_printf(own(OwnText::kKeysetPrompt), keyset_key_name(i));
    const std::optional<KeysetKey> read = keyset_read_key(terminal);
    if (!read) return false;
    const KeysetKey& key = *read;
    char code[kKeysetCodeSize];
    keyset_format_key(key, code);
    platform::error_printf("%s\n", code);
    if (key.cut) platform::error_puts(own(OwnText::kKeysetCutWarning));
    size_t n = std::strlen(line);
    std::snprintf(line + n, sizeof line - n, " %s", code);
  }
  std::fputs(line, file);
  std::fputs("\r\n", file);
  return true;
}

namespace {

// The new key file while keys are being recorded: the exit hook below
// removes it when the run ends before it is complete.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
platform::FileReplacement* unfinished_key_file = nullptr;

void remove_unfinished_key_file() {
  if (unfinished_key_file != nullptr) unfinished_key_file->remove_new_file();
}

}  // namespace

int keyset_main(int argc, char** argv) {
  // --help and --version answer on standard output; any other argument is
  // left alone, as it always was.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      output_puts(kUsage);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      output_puts(std::string("keyset ") + text::program_version() + "\n");
      return 0;
    }
  }
  terminal::console_encoding_start_messages();
  // The line goes to a new file that replaces menu!.key only once it is
  // complete: a run cut short (end of input, a signal) or a failed write
  // leaves the old file as it was.
  platform::FileReplacement file;
  if (!file.open(kKeyFileName, platform::NewFileAccess::kOrdinary)) {
    platform::error_printf(own(OwnText::kKeysetCannotCreate), std::strerror(errno));
    return 1;
  }
  unfinished_key_file = &file;
  platform::push_exit_hook(remove_unfinished_key_file, true);
  bool recorded = false;
  {
    terminal::Terminal terminal;
    // Keys are recorded as the menu will read them: unconverted on a UTF-8
    // terminal.  The messages are the program's own (Shift-JIS), converted.
    terminal.start(nullptr, text::utf8());
    recorded = keyset_record(terminal, file.stream());
    terminal.stop();
  }
  // The key input ended before every key was pressed: the old file stays.
  if (!recorded) {
    platform::run_exit_hooks();
    platform::error_puts(kMsgEndOfInput);
    return kExitError;
  }
  terminal::console_encoding_stop_messages();
  bool written = file.commit();
  int error = errno;
  unfinished_key_file = nullptr;
  if (!written) {
    platform::error_printf(own(OwnText::kKeysetCannotCreate), std::strerror(error));
    return 1;
  }
  return 0;
}
