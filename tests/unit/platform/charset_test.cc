/*
 * Checks the platform converter between CP932 and UTF-8 against the C library's iconv, which
 * serves as the reference. Each input goes through both and the results are compared as strings,
 * with the word failed standing for a refusal, so both must also refuse the same input. The CP932
 * tests are skipped where iconv has no such converter. Two further tests cover an unknown charset,
 * a null converter and a pair without CP932.
 */
#include "platform/charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

namespace {

// What the C library's own converter makes of one character: the answer the
// converter must give for every character, whichever way it finds it.
struct Iconv {
  Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Iconv() {
    // A failed iconv_open gives the value -1, not a descriptor, so it must not reach iconv_close.
    if (ok()) iconv_close(cd);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }  // NOLINT
  // The converted bytes, or "failed".
  std::string convert(const std::string& in) const {
    char result[16];
    char* from = const_cast<char*>(in.data());
    char* to = result;
    size_t in_left = in.size();
    size_t out_left = sizeof result;
    // Puts the descriptor back in its initial state, so that a failed conversion cannot affect the
    // next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t r = iconv(cd, &from, &in_left, &to, &out_left);
    if (r == static_cast<size_t>(-1) || in_left != 0) return "failed";
    return std::string(result, to - result);
  }
  iconv_t cd;
};

// Starts with seven bytes already in the output and drops them at the end: the converter must
// append, and clearing the string first would spoil the result.
std::string converted(void* converter, const std::string& in) {
  std::string out = "before:";
  if (!platform::convert_chars(converter, reinterpret_cast<const uint8_t*>(in.data()), in.size(),
                               out)) {
    return "failed";
  }
  return out.substr(7);
}

// Has no one-byte form, so cp must be 0x80 or more. For example, 0x3042 takes the three-byte
// branch and gives E3 81 82.
std::string utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  }
  s += static_cast<char>(0x80 | (cp & 0x3F));
  return s;
}

class Cp932Converter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!to_utf8_.ok() || !from_utf8_.ok()) GTEST_SKIP() << "no CP932 converter in the C library";
  }
  Iconv to_utf8_{"UTF-8", "CP932"};
  Iconv from_utf8_{"CP932", "UTF-8"};
};

TEST_F(Cp932Converter, ReadsEveryCharacterAsTheCLibraryDoes) {
  void* converter = platform::open_converter("UTF-8", "CP932");
  ASSERT_NE(converter, nullptr);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string in(1, static_cast<char>(byte));
    EXPECT_EQ(converted(converter, in), to_utf8_.convert(in)) << std::hex << byte;
  }
  // Every pair, the lead and trail ranges and the bytes around them.
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0x30; trail <= 0xFF; ++trail) {
      const std::string in{static_cast<char>(lead), static_cast<char>(trail)};
      EXPECT_EQ(converted(converter, in), to_utf8_.convert(in)) << std::hex << lead << " " << trail;
    }
  }
  platform::close_converter(converter);
}

TEST_F(Cp932Converter, WritesEveryCodePointAsTheCLibraryDoes) {
  void* converter = platform::open_converter("CP932", "UTF-8");
  ASSERT_NE(converter, nullptr);
  // Steps through the code points below 0x10000 one by one, then takes one in 63: as 63 is odd,
  // the last six bits still run through all their values.
  for (uint32_t cp = 0x80; cp <= 0x10FFFF; cp += cp < 0x10000 ? 1 : 0x3F) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string in = utf8(cp);
    EXPECT_EQ(converted(converter, in), from_utf8_.convert(in)) << std::hex << cp;
  }
  // Malformed characters: overlong, a surrogate, cut short, a stray
  // continuation, past U+10FFFF.
  for (const std::string in : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xE3\x81", "\x81",
                               "\xF4\x90\x80\x80", "\xE3\x81\x82\x82"}) {
    EXPECT_EQ(converted(converter, in), from_utf8_.convert(in));
  }
  platform::close_converter(converter);
}

TEST(Converter, IsNullForAPairTheCLibraryLacks) {
  EXPECT_EQ(platform::open_converter("UTF-8", "NO-SUCH-CHARSET"), nullptr);
  std::string out;
  EXPECT_FALSE(platform::convert_chars(nullptr, reinterpret_cast<const uint8_t*>("a"), 1, out));
  platform::close_converter(nullptr);
}

TEST(Converter, OtherPairsGoToTheCLibrary) {
  void* converter = platform::open_converter("UTF-8", "ISO-8859-1");
  ASSERT_NE(converter, nullptr);
  // U+00E9 takes two bytes in UTF-8: C3h holds its top two bits, A9h the lower six.
  EXPECT_EQ(converted(converter, "\xE9"), "\xC3\xA9");
  platform::close_converter(converter);
}

}  // namespace
