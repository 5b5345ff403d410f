// The programs' own messages and prompts in the user's language: Japanese
// when the locale's language is Japanese or the run is a code page 932 one,
// plain English otherwise, each in the run's text encoding.
#pragma once

#include <cstdint>

namespace text {

enum class Language : uint8_t { kEnglish, kJapanese };

// The language of the run's own texts: decided by the first call (from the
// locale variables), or by set_language before it.
Language language();
void set_language(Language language);

// The texts that have a Japanese form, by name.  The order is that of the
// table in own_message.cc.
enum class OwnText : uint8_t {
  kOwnEnvironmentFull,       // a store found no room in the own environment
  kParentEnvironmentFailed,  // ... or in the parent's (%d: 1, 2 or 3)
  kKeysetIntro,              // keyset's first line
  kKeysetPrompt,             // %s: the key's name; the key's code follows
  kKeysetCutWarning,         // a key sent more than 16 bytes
  kKeysetCannotCreate,       // %s: the system's reason
  kKeyUp,                    // the key names of the prompts that are words
  kKeyDown,
  kKeyRight,
  kKeyLeft,
  kKeyNext,
  kKeyPrev,
  kCount
};

// The text in the run's language and encoding (a Japanese text is written
// in code page 932 and converted in a UTF-8 run).
const char* own_text(OwnText id);
// The text as written, in code page 932 (a Japanese text) or ASCII: for a
// program whose message stream converts from code page 932 itself.
const char* own_text_cp932(OwnText id);

// The version of menu and keyset, as --version tells it ("2.3").
const char* program_version();

}  // namespace text
