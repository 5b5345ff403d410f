// keyset's dialogue against the scripted console.
#include "keyset/keyset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/own_message.h"
#include "platform/console.h"
#include "platform/error_stream.h"
#include "tests/support/fake_console.h"

namespace {

// The error sink is a plain function without a context argument, so what it collects has to be
// global and SetUp must empty it before each test.
std::string errors;
void capture(const char* bytes, size_t length) { errors.append(bytes, length); }

class KeysetTest : public ::testing::Test {
 protected:
  // Language and error sink are settings of the whole process; TearDown puts both back, or later
  // tests would run with them.
  void SetUp() override {
    // The prompts as a Japanese run writes them.
    text::set_language(text::Language::kJapanese);
    errors.clear();
    platform::set_error_sink(capture);
    file_ = std::tmpfile();
    ASSERT_NE(file_, nullptr);
  }
  void TearDown() override {
    text::set_language(text::Language::kEnglish);
    platform::set_error_sink(nullptr);
    std::fclose(file_);
  }
  // Reads the file from its start through the same handle that wrote it; the flush and rewind are
  // needed between writing and reading.
  std::string written() {
    std::fflush(file_);
    std::rewind(file_);
    std::string out;
    // An int, so that a 0xFF byte is not taken for EOF.
    int c;
    while ((c = std::fgetc(file_)) != EOF) out += static_cast<char>(c);
    return out;
  }
  FakeConsole console_;
  std::FILE* file_ = nullptr;
};

TEST_F(KeysetTest, RecordsEachKeyAsLowAndHighByte) {
  // A key's bytes are read as a number with the first byte lowest: 1B 53 becomes 531B, and a
  // single 0B is padded to 000B. The key that starts with a zero byte needs its length given,
  // since a plain literal would end there.
  const std::vector<std::string> presses = {"\x0b",     std::string("\x00\x48", 2),
                                            "\x1b\x53", "\x08",
                                            "\x1b",     "\x0d",
                                            "\x7f",     "a",
                                            "\x81\x40", "\x1b\x54",
                                            "\x1b\x55", "\x1b\x56",
                                            "\x1b\x57", "\x1b\x45",
                                            "\x1b\x4a", "\x1b\x50",
                                            "\x1b\x51", "\x1b\x21"};
  for (const std::string& p : presses) console_.burst(p);
  EXPECT_TRUE(keyset_record(console_.terminal(), file_));
  EXPECT_EQ(written(),
            "#KEY 000B 4800 531B 0008 001B 000D 007F 0061 4081 541B 551B 561B 571B 451B 4A1B "
            "501B 511B 211B\r\n");
  EXPECT_EQ(console_.bytes_left(), 0u);
}

TEST_F(KeysetTest, PromptsAndCodesOnStandardError) {
  for (int i = 0; i < kKeysetKeyCount; ++i) console_.burst("\x0b");
  EXPECT_TRUE(keyset_record(console_.terminal(), file_));
  // The literals are split before a B because it is a hex digit and would otherwise be read as
  // part of the escape in front of it.
  const std::string intro =
      "\x83L\x81[\x90\xDD\x92\xE8\x82\xF0\x8Ds\x82\xA2\x82\xDC\x82\xB7\x81"
      "B\x8C\x8B\x89\xCA\x82\xCD menu!.key \x82\xC9\x8D\xEC\x82\xE7\x82\xEA\x82\xDC\x82\xB7\x81"
      "B\n";
  const std::string please =
      "\x83L\x81[\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
      "B>";
  ASSERT_EQ(errors.substr(0, intro.size()), intro);
  const std::string up = "\x8F\xE3\x81\xAA";  // the first name
  // The 5 is the length of the code and its newline, "000B\n".
  EXPECT_EQ(errors.substr(intro.size(), up.size() + please.size() + 5), up + please + "000B\n");
  EXPECT_NE(errors.find("PF10" + please + "000B\n"), std::string::npos);
  EXPECT_EQ(errors.substr(errors.size() - 5), "000B\n");
}

TEST_F(KeysetTest, KeyOfManyBytesIsRecordedWhole) {
  console_.burst("\x1b[A");               // xterm Up: three bytes, last byte first
  console_.burst("\x1b[15~");             // xterm F5: five bytes
  console_.burst(std::string(300, 'z'));  // a long one: 16 bytes kept, the rest dropped
  for (int i = 3; i < kKeysetKeyCount; ++i) console_.burst("\x0b");
  EXPECT_TRUE(keyset_record(console_.terminal(), file_));
  std::string sixteen_z;
  for (int i = 0; i < kKeysetKeyBytes; ++i) sixteen_z += "7A";
  // 61 characters are the 5 of the tag, then 7, 11 and 32 for the three keys with their blanks
  // counted up to the last z, and 6 for " 000B ".
  EXPECT_EQ(written().substr(0, 61), "#KEY 415B1B 7E35315B1B " + sixteen_z + " 000B ");
  EXPECT_NE(errors.find(">415B1B\n"), std::string::npos) << "the code after its prompt";
  const std::string warning_start = "\x82\xB1\x82\xCC\x83L\x81[";
  // Both short codes end in 5B1B, so one search covers the two of them.
  EXPECT_EQ(errors.find("5B1B\n" + warning_start), std::string::npos) << "nothing was cut";
  EXPECT_NE(errors.find("7A7A\n" + warning_start), std::string::npos);
  // The 284 bytes beyond the 16 kept are read as well; left in the queue they would answer the
  // next prompts.
  EXPECT_EQ(console_.bytes_left(), 0u);
}

TEST_F(KeysetTest, LateSecondByteAnswersTheNextPrompt) {
  // The same two bytes sent as one burst are recorded as the single key 531B. In two bursts they
  // fill two prompts, so the loop below starts at 2.
  console_.burst("\x1b").burst("\x53");
  for (int i = 2; i < kKeysetKeyCount; ++i) console_.burst("\x0b");
  EXPECT_TRUE(keyset_record(console_.terminal(), file_));
  EXPECT_EQ(written().substr(0, 15), "#KEY 001B 0053 ");
}

TEST_F(KeysetTest, EndOfInputLeavesNoHalfLine) {
  console_.burst("\x0b").burst("\x0a");
  // Input ends after two keys. The first two codes must not reach the file, so nothing is written
  // before the whole set has been read.
  EXPECT_FALSE(keyset_record(console_.terminal(), file_));
  EXPECT_EQ(written(), "");
}

}  // namespace
