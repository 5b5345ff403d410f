#include "keyset/keyset.h"

#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/console_encoding_stage.h"
#include "platform/error_stream.h"
#include "text/text_model.h"

// Texts in Shift-JIS.
const char* const kKeysetNames[kKeysetKeyCount] = {
    "\x8F\xE3\x81\xAA",  // 上↑  up
    "\x89\xBA\x81\xAB",  // 下↓  down
    "\x89"
    "E\x81\xA8",                // 右→  right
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
// このキーは最初の 2 バイトしか記録できません。残りは捨てました。
constexpr char kCutWarning[] =
    "\x82\xB1\x82\xCC\x83L\x81[\x82\xCD\x8D\xC5\x8F\x89\x82\xCC 2 \x83o\x83"
    "C\x83g\x82\xB5\x82\xA9\x8BL\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\x8E"
    "c\x82\xE8\x82\xCD\x8E\xCC\x82\xC4\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n";
// menu!.key を作れません。(reason)
constexpr char kCannotCreate[] =
    "menu!.key \x82\xF0\x8D\xEC\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x81"
    "B(%s)\n";

}  // namespace

uint16_t keyset_read_key(bool* cut) {
  *cut = false;
  uint16_t code = platform::console_read_byte();
  if (!platform::console_byte_available()) return code;
  code = static_cast<uint16_t>(code | platform::console_read_byte() << 8);
  while (platform::console_byte_available()) {
    platform::console_read_byte();
    *cut = true;
  }
  return code;
}

int keyset_record(std::FILE* file) {
  platform::error_puts(kIntro);
  // The line is written whole at the end, so that a run cut short (end of
  // input, a signal) leaves no half line behind.
  char line[8 + 5 * kKeysetKeyCount] = "#KEY";
  for (const char* name : kKeysetNames) {
    platform::error_printf(kPrompt, name);
    bool cut = false;
    uint16_t code = keyset_read_key(&cut);
    platform::error_printf("%04X\n", code);
    if (cut) platform::error_puts(kCutWarning);
    size_t n = std::strlen(line);
    std::snprintf(line + n, sizeof line - n, " %04X", code);
  }
  std::fputs(line, file);
  std::fputs("\r\n", file);
  return 0;
}

int keyset_main() {
  platform::console_encoding_start_messages();
  std::FILE* file = std::fopen(kKeyFileName, "wb");
  if (file == nullptr) {
    platform::error_printf(kCannotCreate, std::strerror(errno));
    return 1;
  }
  platform::ConsoleSession session;
  // Keys are recorded as the menu will read them: unconverted on a UTF-8
  // terminal.  The messages are the program's own (Shift-JIS), converted.
  platform::console_encoding_start(nullptr, text::utf8());
  int code = keyset_record(file);
  std::fclose(file);
  platform::console_encoding_stop();
  return code;
}
