/*
 * Checks the conversion of console output from CP932 bytes to UTF-8, of key input the other way,
 * and the choice of encoding from the locale variables. Table cases run through a fresh converter,
 * and both sides are compared through hex. The converters keep unfinished characters between calls
 * of put, so other tests feed text in pieces and use finish to flush what is still held. The
 * locale tests change the environment of the whole process, which their fixture saves and
 * restores.
 */
#include "base/console_encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>

#include <cstdlib>
#include <cwchar>
#include <string>

#include "tests/support/console_encoding_test_util.h"

namespace {

using encoding_test::columns;
using encoding_test::hex;
using text::ConsoleEncoding;

// finish matters here: put holds back a lead byte at the end of its input, so "A\x93" would give
// just "A" without the replacement character.
std::string to_utf8(const std::string& cp932) {
  text::Cp932ToUtf8 converter;
  std::string out;
  converter.put(cp932.data(), cp932.size(), out);
  converter.finish(out);
  return out;
}

// Does not call finish, so an incomplete character at the end of the input would leave nothing in
// the result. The table cases therefore all end in a byte that settles the last character.
std::string to_cp932(const std::string& utf8) {
  text::Utf8ToCp932 converter;
  std::string out;
  converter.put(utf8.data(), utf8.size(), out);
  return out;
}

// The strings are built from C literals, so a NUL byte inside one would end it early.
struct Case {
  const char* what;
  std::string in;
  std::string out;
};

// ---- screen output, Shift-JIS to UTF-8 ----

TEST(Cp932ToUtf8, ConvertsCharactersAndKeepsTheirColumns) {
  // A double-byte code fills two columns. Where its UTF-8 character fills one, a blank follows: 81
  // 9B becomes E2 97 8B 20. A code without a mapping becomes the two-column E3 80 93 and needs no
  // blank. A lead byte without a trail turns into one replacement character, and the byte after it
  // is still handled by itself.
  const Case cases[] = {
      {"ASCII and controls", "A~\\z\r\n\b\x07\x7f", "A~\\z\r\n\b\x07\x7f"},
      {"half-width katakana", "\xB1\xDF", "\xEF\xBD\xB1\xEF\xBE\x9F"},
      {"kanji", "\x93\xFA\x96\x7B\x8C\xEA", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {"ideographic space", "\x81\x40", "\xE3\x80\x80"},
      {"wide tilde", "\x81\x60", "\xEF\xBD\x9E"},
      {"white circle: one column, so a blank", "\x81\x9B", "\xE2\x97\x8B "},
      {"multiplication sign", "\x81\x7E", "\xC3\x97 "},
      {"box drawing", "\x84\x9F\x84\xBE", "\xE2\x94\x80 \xE2\x95\x82 "},
      {"circled one, Roman one", "\x87\x40\x87\x54", "\xE2\x91\xA0 \xE2\x85\xA0 "},
      {"Greek alpha", "\x83\x9F", "\xCE\x91 "},
      {"bytes that start no character", "\x80\xA0\xFD\xFE\xFF",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"double-byte code without a mapping", "\x85\x40\x86\x52", "\xE3\x80\x93\xE3\x80\x93"},
      {"lead byte before ESC", "\x93\x1b[m", "\xEF\xBF\xBD\x1b[m"},
      {"lead byte before CR", "\x93\r", "\xEF\xBF\xBD\r"},
      {"lead byte before a digit",
       "\x93"
       "1",
       "\xEF\xBF\xBD"
       "1"},
      {"lead byte at the end", "A\x93", "A\xEF\xBF\xBD"},
      {"cursor move", "\x1b[23;1H", "\x1b[23;1H"},
      {"private modes", "\x1b[?25l\x1b[>5h", "\x1b[?25l\x1b[>5h"},
      {"character-set switches", "\x1b)3\x1b(B", "\x1b)3\x1b(B"},
      {"a string sequence passes whole", "\x1b]0;\x93\xFA\x07", "\x1b]0;\x93\xFA\x07"},
      {"string ended by ESC backslash", "\x1b]2;x\x1b\\\x93\xFA", "\x1b]2;x\x1b\\\xE6\x97\xA5"},
      {"ESC before a high byte is no sequence", "\x1b\x93\xFA", "\x1b\xE6\x97\xA5"},
      {"sequence cut by a control", "\x1b[2\r", "\x1b[2\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(to_utf8(c.in)), hex(c.out)) << c.what;
  }
}

TEST(Cp932ToUtf8, OneColumnPerByteOfText) {
  // Every character of this text takes as many columns as it has bytes.
  std::string text =
      "A\xB1\x93\xFA\x81\x9B\x84\xA1\x87\x40\x83\x9F\x84\x40\x81\xA8\x80\x85\x40\x81\x60";
  // Here 21 bytes must give 21 columns: nine double-byte codes make 18, and A, B1 and the invalid
  // 80 make one each.
  EXPECT_EQ(columns(to_utf8(text)), static_cast<int>(text.size()));
}

TEST(Cp932ToUtf8, SplitWritesConvertLikeOneWrite) {
  // Holds escape sequences, a string sequence, double-byte codes and a lead byte cut off by ESC,
  // so the splits fall inside each kind of state.
  std::string text =
      "\x1b[7m\x93\xFA\x96\x7B\x1b[m\x81\x9B\x1b]0;t\x07\x93\x1b[2;3H\x84\x9F\xB1\x85\x40x";
  std::string whole = to_utf8(text);
  for (size_t a = 0; a <= text.size(); ++a) {
    // Starting b at a and running both to the full size includes empty pieces. With b = a + 1 the
    // middle piece is a single byte, so state has to survive two calls in a row.
    for (size_t b = a; b <= text.size(); ++b) {
      text::Cp932ToUtf8 converter;
      std::string out;
      converter.put(text.data(), a, out);
      converter.put(text.data() + a, b - a, out);
      converter.put(text.data() + b, text.size() - b, out);
      // Called once, after the last piece; between pieces it would flush a lead byte whose trail
      // is still to come.
      converter.finish(out);
      ASSERT_EQ(hex(out), hex(whole)) << "split at " << a << " and " << b;
    }
  }
}

TEST(Cp932ToUtf8, HoldsALeadByteUntilItsTrailComes) {
  text::Cp932ToUtf8 converter;
  std::string out;
  converter.put("\x93", 1, out);
  EXPECT_EQ(out, "");
  converter.put("\xFA", 1, out);
  EXPECT_EQ(hex(out), hex("\xE6\x97\xA5"));
}

TEST(Cp932ToUtf8, OverlongSequencesPassInPieces) {
  // The sequence is 103 bytes long. The kanji behind it shows that conversion resumes after the
  // final m.
  std::string seq = "\x1b[" + std::string(100, '1') + "m";
  EXPECT_EQ(to_utf8(seq + "\x93\xFA"), seq + "\xE6\x97\xA5");
}

// The table of one-column characters against the C library: every code
// that CP932 decodes is one column wide exactly when the table says so.
TEST(Cp932Width, NarrowTableAgreesWithTheCLibrary) {
  // wcwidth depends on the current LC_CTYPE, so the widths can be compared only where a UTF-8
  // locale exists.
  if (encoding_test::utf8_locale() == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  iconv_t cd = iconv_open("WCHAR_T", "CP932");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int narrow = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    // Bytes A0 to DF do not start a double-byte code; A1 to DF are half-width katakana.
    if (lead >= 0xA0 && lead <= 0xDF) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t wc[2];
      char* ip = in;
      char* op = reinterpret_cast<char*>(wc);
      size_t il = 2, ol = sizeof wc;
      // Resets the conversion state, so a code that failed cannot affect the next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // Codes that iconv rejects are skipped, and the table's answer for them is not checked.
      if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) continue;
      int width = encoding_test::in_utf8_locale([&] { return wcwidth(wc[0]); });
      uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
      ASSERT_EQ(text::cp932_is_narrow(code), width == 1) << std::hex << code;
      narrow += width == 1;
    }
  }
  iconv_close(cd);
  // Guards against an empty run: if iconv rejected every code, the loop would compare nothing and
  // still pass.
  EXPECT_EQ(narrow, 2186);
}

// ---- key input, UTF-8 to Shift-JIS ----

TEST(Utf8ToCp932, ConvertsTypedCharacters) {
  // Characters outside CP932 keep their width: a one-column character becomes "?", a two-column
  // one the two bytes 81 AC, and a combining mark vanishes. A sequence cut short gives one "?" and
  // the interrupting byte is kept, while overlong forms and surrogates give one "?" per byte.
  const Case cases[] = {
      {"kanji", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\x93\xFA\x96\x7B\x8C\xEA"},
      {"half-width katakana", "\xEF\xBD\xB1", "\xB1"},
      {"circled one", "\xE2\x91\xA0", "\x87\x40"},
      {"wave dash and fullwidth tilde", "\xE3\x80\x9C\xEF\xBD\x9E", "\x81\x60\x81\x60"},
      {"backslash and yen sign", "\\\xC2\xA5", "\\\\"},
      {"keys and controls pass", "\x1b[A\r\x7f\x08", "\x1b[A\r\x7f\x08"},
      {"C1 control (8-bit CSI)",
       "\xC2\x9B"
       "A",
       "\x9B"
       "A"},
      {"one-column character outside CP932", "\xC3\xA9", "?"},
      {"two-column characters outside CP932", "\xF0\x9F\x98\x80\xED\x95\x9C", "\x81\xAC\x81\xAC"},
      {"combining mark", "e\xCC\x81", "e"},
      {"cut short by an ASCII byte",
       "\xE6\x97"
       "a",
       "?a"},
      {"cut short by ESC", "\xE6\x1b", "?\x1b"},
      {"stray continuation byte", "\x97", "?"},
      {"overlong form", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "???"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(to_cp932(c.in)), hex(c.out)) << c.what;
  }
}

TEST(Utf8ToCp932, WaitsForTheRestOfACharacter) {
  text::Utf8ToCp932 converter;
  std::string out;
  converter.put(0xE6, out);
  converter.put(0x97, out);
  EXPECT_TRUE(converter.waiting());
  EXPECT_EQ(out, "");
  converter.put(0xA5, out);
  EXPECT_FALSE(converter.waiting());
  EXPECT_EQ(hex(out), hex("\x93\xFA"));
  converter.put(0xE6, out);
  // Ends the input after one byte of three, which yields a single "?" behind the 93 FA already in
  // out.
  converter.finish(out);
  EXPECT_EQ(hex(out), hex("\x93\xFA?"));
}

// ---- the choice from the locale ----

class LocaleChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* v = std::getenv(kNames[i]);
      // Copied because later setenv and unsetenv calls may invalidate the pointer from getenv.
      // had_ tells an unset variable from an empty one.
      saved_[i] = v != nullptr ? v : "";
      had_[i] = v != nullptr;
      unsetenv(kNames[i]);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (had_[i]) {
        setenv(kNames[i], saved_[i].c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  // In order of precedence: the first one set decides, so LC_ALL=POSIX wins over LANG=C.UTF-8 in
  // the table below.
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved_[3];
  bool had_[3];
};

TEST_F(LocaleChoice, FollowsTheCharacterSetOfTheLocale) {
  struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    ConsoleEncoding expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, ConsoleEncoding::kPassThrough},
      {"C", nullptr, nullptr, ConsoleEncoding::kPassThrough},
      {"POSIX", nullptr, "C.UTF-8", ConsoleEncoding::kPassThrough},
      {"C.UTF-8", nullptr, nullptr, ConsoleEncoding::kUtf8},
      {nullptr, "C.UTF-8", "C", ConsoleEncoding::kUtf8},
      {nullptr, nullptr, "C.UTF-8", ConsoleEncoding::kUtf8},
      // Locales this system does not have: the name still tells.
      {nullptr, nullptr, "xx_XX.utf8", ConsoleEncoding::kUtf8},
      {nullptr, nullptr, "xx_XX.SJIS", ConsoleEncoding::kPassThrough},
  };
  for (const auto& c : cases) {
    // Clears the previous row; a leftover LC_ALL=C.UTF-8 would override the LANG of the rows after
    // it.
    for (int i = 0; i < 3; ++i) unsetenv(kNames[i]);
    if (c.lc_all) setenv("LC_ALL", c.lc_all, 1);
    if (c.lc_ctype) setenv("LC_CTYPE", c.lc_ctype, 1);
    if (c.lang) setenv("LANG", c.lang, 1);
    EXPECT_EQ(text::console_encoding_from_locale(), c.expected)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
    // The program's own locale stays as it was.
    EXPECT_STREQ(setlocale(LC_CTYPE, nullptr), "C");
  }
}

}  // namespace
