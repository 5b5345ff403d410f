#include "base/control_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/text_model.h"

namespace {

struct Case {
  const char* name;
  bool utf8;  // the text model
  std::string text;
  std::string screen;   // blank_control_functions
  std::string message;  // quote_control_functions
};

const Case kCases[] = {
    {"plain text stays", false, "abc $(X) ~", "abc $(X) ~", "abc $(X) ~"},
    {"C0 and DEL", false, "a\x1b]52;c;SGk\x07z\x7f", "a ]52;c;SGk z ", "a?]52;c;SGk?z?"},
    {"tab and line end", false, "a\tb\r\n", "a b  ", "a?b??"},
    // Shift-JIS: 80h-9Fh lead a double-byte character, whose trail byte may
    // itself look like a control byte's neighbour.
    {"double-byte kept", false, "\x93\xfa\x96\x7b\x82\xc2\x88\x9f",
     "\x93\xfa\x96\x7b\x82\xc2\x88\x9f", "\x93\xfa\x96\x7b\x82\xc2\x88\x9f"},
    {"half-width kana then kanji", false, "\xc2\x82\xa0", "\xc2\x82\xa0", "\xc2\x82\xa0"},
    {"lead byte without a trail", false,
     "x\x9b"
     "31m",
     "x 31m", "x?31m"},
    {"lone 80h and a lead at the end", false, "\x80y\x9d", " y ", "?y?"},
    {"lead byte before a control", false, "\x9b\x1b[m", "  [m", "??[m"},
    // Bytes that are no character of code page 932 go to messages as '?'
    // (the screen shows them as it can).
    {"bytes no character has", false, "\xa0x\xfd\xfe\xff", "\xa0x\xfd\xfe\xff", "?x???"},
    {"lead byte without its trail", false, "\xe0 x\xfc", "\xe0 x\xfc", "? x?"},
    // UTF-8: only U+0080..U+009F are C1; other continuation bytes are text.
    {"UTF-8 C1", true,
     "a\xc2\x9b"
     "31m\xc2\x85",
     "a  31m  ", "a?31m?"},
    {"UTF-8 text kept", true, "\xc3\xa9\xe6\x97\xa5\xc2\xa0", "\xc3\xa9\xe6\x97\xa5\xc2\xa0",
     "\xc3\xa9\xe6\x97\xa5\xc2\xa0"},
    {"UTF-8 C0", true, "\xe6\x97\xa5\x1b", "\xe6\x97\xa5 ", "\xe6\x97\xa5?"},
    // A byte of no valid UTF-8 character, each one a '?': a lone 9Bh (CSI
    // on an 8-bit terminal), a stray lead, a sequence cut short.
    {"UTF-8 invalid bytes", true,
     "a\x9b"
     "31m\xff\xc3\xa9\xe6\x97",
     "a\x9b"
     "31m\xff\xc3\xa9\xe6\x97",
     "a?31m?\xc3\xa9??"},
};

class ControlTextTest : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { text::set_encoding(text::Encoding::kCp932); }
};

TEST_P(ControlTextTest, ScreenAndMessage) {
  const Case& c = GetParam();
  text::set_encoding(c.utf8 ? text::Encoding::kUtf8 : text::Encoding::kCp932);
  std::string screen = c.text;
  blank_control_functions(screen.data());
  EXPECT_EQ(screen, c.screen);
  char quoted[64];
  EXPECT_EQ(std::string(quote_control_functions(quoted, sizeof quoted, c.text.c_str())), c.message);
}

INSTANTIATE_TEST_SUITE_P(Texts, ControlTextTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (char ch : std::string(info.param.name)) {
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  }
  return name;
});

TEST(ControlTextCut, QuotingStopsAtTheBufferWithoutSplittingACharacter) {
  text::set_encoding(text::Encoding::kCp932);
  char quoted[4];
  EXPECT_STREQ(quote_control_functions(quoted, sizeof quoted, "\x1b\x93\xfa\x41"), "?\x93\xfa");
  EXPECT_STREQ(quote_control_functions(quoted, sizeof quoted, "ab\x93\xfa"), "ab");
  EXPECT_STREQ(quote_control_functions(quoted, 1, "abc"), "");
}

}  // namespace
