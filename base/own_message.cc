#include "base/own_message.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/console_encoding.h"
#include "base/text_model.h"
#include "platform/charset.h"

namespace text {
namespace {

struct OwnTextRow {
  OwnText id;
  const char* english;
  const char* japanese;  // code page 932
};

// Every own text that has a Japanese form.  The Japanese texts are the
// original bytes, so that a Japanese run shows them as it always has.
constexpr OwnTextRow kOwnTexts[] = {
    // id, English, Japanese
    {OwnText::kOwnEnvironmentFull, "\rOut of environment space\n",
     // 環境変数領域が足りません
     "\r\x8A\xC2\x8B\xAB\x95\xCF\x90\x94\x97\xCC\x88\xE6\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9"
     "\x82\xF1\n"},
    {OwnText::kParentEnvironmentFailed, "\rOut of environment space(parent)(%d)\n",
     "\r\x8A\xC2\x8B\xAB\x95\xCF\x90\x94\x97\xCC\x88\xE6\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9"
     "\x82\xF1(parent)(%d)\n"},
    {OwnText::kKeysetIntro, "Setting up the keys. The result goes to menu!.key.\n",
     // キー設定を行います。結果は menu!.key に作られます。
     "\x83L\x81[\x90\xDD\x92\xE8\x82\xF0\x8Ds\x82\xA2\x82\xDC\x82\xB7\x81"
     "B\x8C\x8B\x89\xCA\x82\xCD menu!.key \x82\xC9\x8D\xEC\x82\xE7\x82\xEA\x82\xDC\x82\xB7\x81"
     "B\n"},
    {OwnText::kKeysetPrompt, "Press the %s key.>",
     // %sキーを押してください。>
     "%s\x83L\x81[\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
     "B>"},
    {OwnText::kKeysetCutWarning,
     "Only the first 16 bytes of this key can be recorded; the rest were dropped.\n",
     // このキーは最初の 16 バイトしか記録できません。残りは捨てました。
     "\x82\xB1\x82\xCC\x83L\x81[\x82\xCD\x8D\xC5\x8F\x89\x82\xCC 16 \x83o\x83"
     "C\x83g\x82\xB5\x82\xA9\x8BL\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81"
     "B\x8E"
     "c\x82\xE8\x82\xCD\x8E\xCC\x82\xC4\x82\xDC\x82\xB5\x82\xBD\x81"
     "B\n"},
    {OwnText::kKeysetCannotCreate, "Cannot create menu!.key.(%s)\n",
     // menu!.key を作れません。(reason)
     "menu!.key \x82\xF0\x8D\xEC\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x81"
     "B(%s)\n"},
    {OwnText::kKeyUp, "Up", "\x8F\xE3\x81\xAA"},                  // 上↑
    {OwnText::kKeyDown, "Down", "\x89\xBA\x81\xAB"},              // 下↓
    {OwnText::kKeyRight, "Right", "\x89\x45\x81\xA8"},            // 右→
    {OwnText::kKeyLeft, "Left", "\x8D\xB6\x81\xA9"},              // 左←
    {OwnText::kKeyNext, "Page Down", "\x8E\x9F\x83y\x81[\x83W"},  // 次ページ
    {OwnText::kKeyPrev, "Page Up", "\x91O\x83y\x81[\x83W"},       // 前ページ
};
static_assert(std::size(kOwnTexts) == static_cast<size_t>(OwnText::kCount));

constexpr bool rows_in_order() {
  for (size_t i = 0; i < std::size(kOwnTexts); ++i) {
    if (static_cast<size_t>(kOwnTexts[i].id) != i) return false;
  }
  return true;
}
static_assert(rows_in_order(), "the rows stand in the order of OwnText");

// The language of the own texts: chosen once, like the text encoding, and
// read by the messages of the exit path too.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
bool language_chosen = false;
Language chosen_language = Language::kEnglish;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

Language language() {
  if (!language_chosen) {
    // A code page 932 run is the Japanese one of old: its messages stay the
    // bytes they always were, whatever the locale's name.
    const bool japanese = platform::locale_speaks_japanese() || !utf8();
    set_language(japanese ? Language::kJapanese : Language::kEnglish);
  }
  return chosen_language;
}

void set_language(Language language) {
  chosen_language = language;
  language_chosen = true;
}

const char* own_text_cp932(OwnText id) {
  const OwnTextRow& row = kOwnTexts[static_cast<size_t>(id)];
  return language() == Language::kJapanese ? row.japanese : row.english;
}

const char* own_text(OwnText id) { return own_message(own_text_cp932(id)); }

const char* program_version() { return MENU_VERSION; }

const char* own_message(const char* cp932) {
  if (!utf8()) return cp932;
  // The messages are few and fixed: each is converted the first time it is
  // written.
  static std::vector<std::pair<const char*, std::string>> converted;
  for (const auto& [message, text] : converted) {
    if (message == cp932) return text.c_str();
  }
  std::string out;
  text::cp932_text_to_utf8(cp932, std::char_traits<char>::length(cp932), out);
  converted.emplace_back(cp932, std::move(out));
  return converted.back().second.c_str();
}

}  // namespace text
