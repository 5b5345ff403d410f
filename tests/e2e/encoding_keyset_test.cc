// keyset's own Japanese texts: readable on a UTF-8 terminal, the original
// Shift-JIS bytes in a Japanese locale that is not UTF-8.
#include <cstdlib>
#include <string>

#include "tests/e2e/encoding_fixture.h"

namespace {

using encoding_e2e::EncodingRun;

PtyOptions keyset_in(const std::string& dir, const std::string& locale) {
  const char* path = std::getenv("PATH");
  return {.argv = {KEYSET_BIN},
          .env = {"LC_ALL=" + locale, std::string("PATH=") + (path ? path : "/usr/bin:/bin")},
          .cwd = dir};
}

TEST_F(EncodingRun, KeysetPromptsShowInJapanese) {
  PtyScreen screen(keyset_in(dir_, "ja_JP.UTF-8"));
  ASSERT_TRUE(screen.wait_for_text("キー設定を行います。結果は menu!.key に作られます。"))
      << screen.text();
  // The arrow is one column wide there, so a blank keeps its two columns.
  ASSERT_TRUE(screen.wait_for_text("上↑ キーを押してください。>")) << screen.text();
  screen.send("\x0b");
  ASSERT_TRUE(screen.wait_for_text("000B")) << screen.text();
  EXPECT_TRUE(screen.wait_for_text("下↓ キーを押してください。>")) << screen.text();
}

TEST_F(EncodingRun, KeysetPromptsLeaveAsShiftJisInAShiftJisLocale) {
  PtyScreen screen(keyset_in(dir_, "ja_JP.SJIS"));
  const std::string prompt = "\x8F\xE3\x81\xAA\x83L\x81[\x82\xF0\x89\x9F";  // 上↑キーを押
  ASSERT_TRUE(screen.wait_until([&] { return screen.output().find(prompt) != std::string::npos; }))
      << screen.output();
  EXPECT_NE(screen.output().find("\x83L\x81[\x90\xDD\x92\xE8"), std::string::npos);  // キー設定
}

}  // namespace
