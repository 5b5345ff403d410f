#include "base/text_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using text::Encoding;

class TextModel : public ::testing::Test {
 protected:
  void TearDown() override { text::set_encoding(Encoding::kCp932); }
  static std::string cut(std::string s, int n) {
    s.push_back('\0');
    text::cut(s.data(), n);
    return s.c_str();
  }
};

// "日本" in code page 932 and in UTF-8; e with a combining acute; an emoji.
constexpr char kSjis[] = "\x93\xfa\x96\x7b";
constexpr char kNihon[] = "\xe6\x97\xa5\xe6\x9c\xac";
constexpr char kEAcute[] = "e\xcc\x81";
constexpr char kRocket[] = "\xf0\x9f\x9a\x80";
constexpr char kKana[] = "\xef\xbd\xb1";  // half-width katakana A

TEST_F(TextModel, Cp932KeepsTheClassicRules) {
  text::set_encoding(Encoding::kCp932);
  EXPECT_EQ(text::columns(kSjis), 4);
  EXPECT_EQ(text::columns("\xb1\xb2"), 2);  // half-width kana: a byte each
  struct Case {
    const char* in;
    int n;
    const char* out;
  };
  // clang-format off
  const Case cases[] = {
      // in, n, out
      {"ab\x93\xfa", 3, "ab"},        // the lead at the cut goes
      {"ab\x93\xfa", 4, "ab\x93\xfa"},
      {"a\x93" "1x", 3, "a"},         // a lead with an invalid byte after it goes too
      {"abc", 0, ""},
      {"abc", 9, "abc"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(cut(c.in, c.n), c.out) << c.in << " " << c.n;
  const std::string s = std::string("a") + kSjis + "b";
  EXPECT_EQ(text::byte_class(s.c_str(), 1), text::ByteClass::kLead);
  EXPECT_EQ(text::byte_class(s.c_str(), 2), text::ByteClass::kTrail);
  EXPECT_EQ(text::next(s.c_str(), 1), 3u);
  EXPECT_EQ(text::previous(s.c_str(), 3), 1u);
  EXPECT_EQ(text::previous(s.c_str(), 6), 5u);
}

TEST_F(TextModel, Utf8ColumnsPerCharacter) {
  text::set_encoding(Encoding::kUtf8);
  struct Case {
    std::string in;
    int columns;
  };
  // clang-format off
  const Case cases[] = {
      // in, columns
      {"Caf\xc3\xa9", 4},
      {kNihon, 4},
      {kEAcute, 1},               // the mark takes no column
      {kRocket, 2},
      {kKana, 1},
      {"\xc2\x85", 1},            // a C1 control is unprintable: one column
      {"a\xff" "b", 3},           // a stray byte is one column
      {"\xe6\x97", 2},            // so is each byte of a cut sequence
      {"\xed\xa0\x80", 3},        // a surrogate is no valid sequence
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(text::columns(c.in.c_str()), c.columns) << c.in;
}

TEST_F(TextModel, Utf8CutsAtCharacterBoundaries) {
  text::set_encoding(Encoding::kUtf8);
  struct Case {
    std::string in;
    int n;
    std::string out;
  };
  // clang-format off
  const Case cases[] = {
      // in, n, out
      {std::string("a") + kNihon, 2, "a"},  // a wide character straddling the cut goes
      {std::string("a") + kNihon, 3, std::string("a") + "\xe6\x97\xa5"},
      {std::string(kEAcute) + "x", 1, kEAcute},  // the mark stays with its e
      {std::string("x") + kRocket, 2, "x"},
      {"a\xff" "b", 2, "a\xff"},
      {"abc", 0, ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(cut(c.in, c.n), c.out) << c.in << " " << c.n;
  int used = 0;
  EXPECT_EQ(text::fit(kNihon, 3, &used), 3u);
  EXPECT_EQ(used, 2);
}

TEST_F(TextModel, Utf8StepsMoveOverWholeCharacters) {
  text::set_encoding(Encoding::kUtf8);
  const std::string s = std::string("a") + kEAcute + kNihon + "\xff";
  // Boundaries: a(0) e+mark(1) 日(4) 本(7) FF(10) end(11).
  const std::vector<size_t> bounds = {0, 1, 4, 7, 10, 11};
  for (size_t i = 0; i + 1 < bounds.size(); ++i) {
    EXPECT_EQ(text::next(s.c_str(), bounds[i]), bounds[i + 1]);
    EXPECT_EQ(text::previous(s.c_str(), bounds[i + 1]), bounds[i]);
  }
  EXPECT_EQ(text::next(s.c_str(), 11), 12u);  // past the end: the caller extends
  EXPECT_EQ(text::byte_class(s.c_str(), 4), text::ByteClass::kLead);
  EXPECT_EQ(text::byte_class(s.c_str(), 5), text::ByteClass::kTrail);
  EXPECT_EQ(text::byte_class(s.c_str(), 10), text::ByteClass::kSingle);
}

// What the splitters keep whole, and where a text is cut to fit a buffer.
TEST_F(TextModel, CharLengthAndWholeCharsFollowTheEncoding) {
  struct Case {
    Encoding encoding;
    std::string in;
    size_t max_bytes;
    size_t first_length, whole;
  };
  // clang-format off
  const Case cases[] = {
      // encoding, in, max_bytes, length of the first character, head that fits
      {Encoding::kCp932, "\x95\\x", 1, 2, 0},  // 95h 5Ch is one character
      {Encoding::kCp932, "\x95", 9, 1, 1},      // a lead byte at the end stands alone
      {Encoding::kUtf8, "\x95\\x", 1, 1, 1},   // 95h is a stray byte in UTF-8
      {Encoding::kUtf8, kNihon, 5, 3, 3},
      {Encoding::kUtf8, kRocket, 3, 4, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    text::set_encoding(c.encoding);
    EXPECT_EQ(text::char_length(c.in.c_str(), c.in.size()), c.first_length) << c.in;
    EXPECT_EQ(text::whole_chars(c.in.c_str(), c.in.size(), c.max_bytes), c.whole) << c.in;
  }
}

TEST_F(TextModel, DecodedLinesAreInTheRunsEncoding) {
  char out[64];
  text::set_encoding(Encoding::kUtf8);
  EXPECT_EQ(text::decode_line(kSjis, 4, text::LineCode::kDecide, out, sizeof out), 6u);
  EXPECT_STREQ(out, kNihon);
  EXPECT_EQ(text::decode_line(kNihon, 6, text::LineCode::kDecide, out, sizeof out), 6u);
  EXPECT_STREQ(out, kNihon);
  // A buffer too small keeps whole characters.
  EXPECT_EQ(text::decode_line(kSjis, 4, text::LineCode::kCp932, out, 6), 3u);
  text::set_encoding(Encoding::kCp932);
  EXPECT_EQ(text::decode_line(kSjis, 4, text::LineCode::kDecide, out, sizeof out), 4u);
  EXPECT_STREQ(out, kSjis);
}

TEST_F(TextModel, ValidUtf8) {
  EXPECT_TRUE(text::valid_utf8(kNihon, 6));
  EXPECT_FALSE(text::valid_utf8(kSjis, 4));
  EXPECT_FALSE(text::valid_utf8("\xc0\xaf", 2));          // overlong
  EXPECT_FALSE(text::valid_utf8("\xf4\x90\x80\x80", 4));  // past 10FFFFh
  EXPECT_FALSE(text::valid_utf8(kNihon, 5));              // cut short
}

}  // namespace
