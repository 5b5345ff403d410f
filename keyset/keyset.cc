#include "keyset/keyset.h"

#include <cerrno>
#include <cstring>

#include "base/text_model.h"
#include "menu/terminal/console_encoding_stage.h"
#include "platform/console.h"
#include "platform/error_stream.h"
#include "platform/exit_hooks.h"
#include "platform/file_replacement.h"

// Texts in Shift-JIS.
const char* const kKeysetNames[kKeysetKeyCount] = {
    "\x8F\xE3\x81\xAA",         // 上↑  up
    "\x89\xBA\x81\xAB",         // 下↓  down
    "\x89\x45\x81\xA8",         // 右→  right
    "\x8D\xB6\x81\xA9",         // 左←  left
    "\x8E\x9F\x83y\x81[\x83W",  // 次ページ  next
    "\x91O\x83y\x81[\x83W",     // 前ページ  prev
    "DEL",
    "BS",
    "PF1",
    "PF2",
    "PF3",
    "PF4",
    "PF5",
    "PF6",
    "PF7",
    "PF8",
    "PF9",
    "PF10",
};

namespace {

// キー設定を行います。結果は menu!.key に作られます。
constexpr char kIntro[] =
    "\x83L\x81[\x90\xDD\x92\xE8\x82\xF0\x8Ds\x82\xA2\x82\xDC\x82\xB7\x81"
    "B\x8C\x8B\x89\xCA\x82\xCD menu!.key \x82\xC9\x8D\xEC\x82\xE7\x82\xEA\x82\xDC\x82\xB7\x81"
    "B\n";
// %sキーを押してください。>
constexpr char kPrompt[] =
    "%s\x83L\x81[\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B>";
// このキーは最初の 16 バイトしか記録できません。残りは捨てました。
constexpr char kCutWarning[] =
    "\x82\xB1\x82\xCC\x83L\x81[\x82\xCD\x8D\xC5\x8F\x89\x82\xCC 16 \x83o\x83"
    "C\x83g\x82\xB5\x82\xA9\x8BL\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\x8E"
    "c\x82\xE8\x82\xCD\x8E\xCC\x82\xC4\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n";
// menu!.key を作れません。(reason)
constexpr char kCannotCreate[] =
    "menu!.key \x82\xF0\x8D\xEC\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x81"
    "B(%s)\n";

}  // namespace

KeysetKey keyset_read_key() {
  KeysetKey key{};
  key.bytes[key.length++] = platform::console_read_byte();
  while (platform::console_byte_available()) {
    const uint8_t byte = platform::console_read_byte();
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

void keyset_record(std::FILE* file) {
  platform::error_puts(kIntro);
  // The line is written whole at the end, so that a run cut short (end of
  // input, a signal) leaves no half line behind.
  char line[8 + (kKeysetCodeSize + 1) * kKeysetKeyCount] = "#KEY";
  for (const char* name : kKeysetNames) {
    platform::error_printf(kPrompt, name);
    const KeysetKey key = keyset_read_key();
    char code[kKeysetCodeSize];
    keyset_format_key(key, code);
    platform::error_printf("%s\n", code);
    if (key.cut) platform::error_puts(kCutWarning);
    size_t n = std::strlen(line);
    std::snprintf(line + n, sizeof line - n, " %s", code);
  }
  std::fputs(line, file);
  std::fputs("\r\n", file);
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

int keyset_main() {
  terminal::console_encoding_start_messages();
  // The line goes to a new file that replaces menu!.key only once it is
  // complete: a run cut short (end of input, a signal) or a failed write
  // leaves the old file as it was.
  platform::FileReplacement file;
  if (!file.open(kKeyFileName, platform::NewFileAccess::kOrdinary)) {
    platform::error_printf(kCannotCreate, std::strerror(errno));
    return 1;
  }
  unfinished_key_file = &file;
  platform::push_exit_hook(remove_unfinished_key_file, true);
  {
    platform::ConsoleSession session;
    // Keys are recorded as the menu will read them: unconverted on a UTF-8
    // terminal.  The messages are the program's own (Shift-JIS), converted.
    terminal::console_encoding_start(nullptr, text::utf8());
    keyset_record(file.stream());
    terminal::console_encoding_stop();
  }
  bool written = file.commit();
  int error = errno;
  unfinished_key_file = nullptr;
  if (!written) {
    platform::error_printf(kCannotCreate, std::strerror(error));
    return 1;
  }
  return 0;
}
