// The programs' own messages in the user's language: Japanese, byte for
// byte the old texts in the run's encoding, when the locale's language is
// Japanese (LC_ALL, then LC_MESSAGES, then LANG) or the run is a code page
// 932 one (LANG=C), plain English under any other.  The locales need not be installed: their names
// decide.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/pty_screen.h"
#include "tests/support/temp_dir.h"

namespace {

struct Locale {
  const char* name;
  std::vector<std::string> env;
  std::string intro;    // keyset's first line, as it reaches the terminal
  std::string prompt;   // its first prompt
  std::string no_room;  // the environment-full message
};

// The Japanese texts in UTF-8 and in Shift-JIS.
const std::string kIntroUtf8 = "キー設定を行います。結果は menu!.key に作られます。";
// On a UTF-8 terminal the arrow takes one column, and a blank after it
// keeps the two the name had.
const std::string kPromptUtf8 = "上↑ キーを押してください。>";
const std::string kNoRoomUtf8 = "環境変数領域が足りません";
const std::string kIntroSjis =
    "\x83L\x81[\x90\xDD\x92\xE8\x82\xF0\x8Ds\x82\xA2\x82\xDC\x82\xB7\x81"
    "B\x8C\x8B\x89\xCA\x82\xCD menu!.key \x82\xC9\x8D\xEC\x82\xE7\x82\xEA\x82\xDC\x82\xB7\x81"
    "B";
const std::string kPromptSjis =
    "\x8F\xE3\x81\xAA\x83L\x81[\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2"
    "\x81"
    "B>";
const std::string kNoRoomSjis =
    "\x8A\xC2\x8B\xAB\x95\xCF\x90\x94\x97\xCC\x88\xE6\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1";
const std::string kIntroEnglish = "Setting up the keys. The result goes to menu!.key.";
const std::string kPromptEnglish = "Press the Up key.>";
const std::string kNoRoomEnglish = "Out of environment space";

const Locale kLocales[] = {
    // name, environment, intro, prompt, environment full
    {"ja_JP.UTF-8", {"LANG=ja_JP.UTF-8"}, kIntroUtf8, kPromptUtf8, kNoRoomUtf8},
    {"C.UTF-8", {"LANG=C.UTF-8"}, kIntroEnglish, kPromptEnglish, kNoRoomEnglish},
    {"C", {"LANG=C"}, kIntroSjis, kPromptSjis, kNoRoomSjis},
    {"ja_JP.SJIS", {"LANG=ja_JP.SJIS"}, kIntroSjis, kPromptSjis, kNoRoomSjis},
    {"LC_ALL first",
     {"LC_ALL=C.UTF-8", "LANG=ja_JP.UTF-8"},
     kIntroEnglish,
     kPromptEnglish,
     kNoRoomEnglish},
    {"LC_MESSAGES before LANG",
     {"LC_MESSAGES=ja_JP.UTF-8", "LANG=C.UTF-8"},
     kIntroUtf8,
     kPromptUtf8,
     kNoRoomUtf8},
};

class OwnLanguage : public ::testing::TestWithParam<Locale> {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.made()); }
  PtyOptions options(std::vector<std::string> argv) const {
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = GetParam().env;
    env.push_back("TERM=xterm-256color");
    env.push_back(std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"));
    return {.argv = std::move(argv), .env = env, .cwd = temp_.path()};
  }
  bool sent(const PtyScreen& screen, const std::string& bytes) const {
    return screen.output().find(bytes) != std::string::npos;
  }
  TempDir temp_{"own_language_e2e"};
};

TEST_P(OwnLanguage, KeysetAsksInTheLanguage) {
  PtyScreen screen(options({KEYSET_BIN}));
  const Locale& locale = GetParam();
  ASSERT_TRUE(screen.wait_until([&] { return sent(screen, locale.prompt); })) << screen.output();
  EXPECT_TRUE(sent(screen, locale.intro + "\r\n" + locale.prompt)) << screen.output();
  screen.send("\x0b");
  ASSERT_TRUE(screen.wait_until([&] { return sent(screen, locale.prompt + "000B"); }))
      << screen.output();
}

TEST_P(OwnLanguage, TheEnvironmentFullMessage) {
  // The chosen text does not fit a variable: the store's message, which
  // waits for a key.
  temp_.write_dos("s.m", "#s (10,3)[30]\n'Store', 0, %CHOICE\n'$(LONG)', #s\n'Two', 2\n");
  PtyOptions o = options({MENU_BIN, "s"});
  o.env.push_back("LONG=" + std::string(400, 'x'));
  PtyScreen screen(o);
  ASSERT_TRUE(screen.wait_for_text("Two")) << screen.text();
  screen.settle();
  screen.send("\r");
  const Locale& locale = GetParam();
  ASSERT_TRUE(screen.wait_until([&] { return sent(screen, locale.no_room); })) << screen.output();
}

INSTANTIATE_TEST_SUITE_P(Locales, OwnLanguage, ::testing::ValuesIn(kLocales), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    const bool word = std::isalnum(static_cast<unsigned char>(*p)) != 0;
    name += word ? *p : '_';
  }
  return name;
});

}  // namespace
