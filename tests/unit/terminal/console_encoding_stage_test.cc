#include "menu/terminal/console_encoding_stage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/error_stream.h"
#include "tests/support/console_encoding_test_util.h"
#include "tests/support/fake_console.h"

namespace {

using encoding_test::hex;
using platform::ConsoleChannel;
using platform::ConsoleWait;
using terminal::EncodingConsole;
using text::ConsoleEncoding;

// The terminal type the stage reads at every write.
TerminalType type_in_force = kAnsi;

class Stage : public ::testing::Test {
 protected:
  void SetUp() override { type_in_force = kAnsi; }
  void write(EncodingConsole& stage, ConsoleChannel channel, const std::string& bytes) {
    stage.write(channel, bytes.data(), bytes.size());
  }
  FakeConsole fake_;
};

TEST_F(Stage, ScreenChannelsLeaveInUtf8) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force);
  write(stage, ConsoleChannel::kStandardOutput, "\x1b[1;1H\x93\xFA\x81\x9B");
  write(stage, ConsoleChannel::kDevice, "\xB1");
  stage.flush();
  EXPECT_EQ(hex(fake_.flushed()), hex("\x1b[1;1H\xE6\x97\xA5\xE2\x97\x8B "));
  EXPECT_EQ(hex(fake_.flushed(ConsoleChannel::kDevice)), hex("\xEF\xBD\xB1"));
}

// The line editor echoes a double-byte character one byte per key, with a
// key wait (and so a flush) between the two.
TEST_F(Stage, ACharacterSplitOverAFlushComesOutWhole) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force);
  write(stage, ConsoleChannel::kStandardOutput, "\x93");
  stage.flush();
  EXPECT_EQ(fake_.flushed(), "");
  write(stage, ConsoleChannel::kStandardOutput, "\xFA");
  stage.flush();
  EXPECT_EQ(hex(fake_.flushed()), hex("\xE6\x97\xA5"));
}

// Texts that are UTF-8 already: passed as they are on both channels (the
// machine consoles still do their cursor sequences), a stray byte and a
// C1 control shown as U+FFFD, and keys read unconverted.
TEST_F(Stage, Utf8TextPassesAndKeysStayUtf8) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force, true);
  write(stage, ConsoleChannel::kStandardOutput, "\x1b[1;1HCaf\xC3\xA9 \xE6\x97\xA5\xFF\xC2\x85|");
  type_in_force = kNec;
  write(stage, ConsoleChannel::kDevice, "\x1b[>5h\xE2\x94\x80");
  stage.flush();
  EXPECT_EQ(hex(fake_.flushed()),
            hex("\x1b[1;1HCaf\xC3\xA9 \xE6\x97\xA5\xEF\xBF\xBD\xEF\xBF\xBD|"));
  EXPECT_EQ(hex(fake_.flushed(ConsoleChannel::kDevice)), hex("\x1b[?25l\xE2\x94\x80"));
  fake_.burst("\xC3\xA9");
  EXPECT_EQ(stage.read_byte(), 0xC3);
  EXPECT_EQ(stage.read_byte(), 0xA9);
}

TEST_F(Stage, HeldByteIsGivenUpBeforeAChildRuns) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force);
  write(stage, ConsoleChannel::kStandardOutput, "A\x93");
  stage.suspend();
  EXPECT_EQ(hex(fake_.flushed()), hex("A\xEF\xBF\xBD"));
  EXPECT_TRUE(fake_.suspended());
}

TEST_F(Stage, DeviceChannelShowsTheConsoleOfTheTerminalType) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force);
  type_in_force = kNec;
  write(stage, ConsoleChannel::kDevice, "\x1b[>5h\x86\x52");
  type_in_force = kIbm;
  write(stage, ConsoleChannel::kDevice, "\x01");
  type_in_force = kFmr;
  write(stage, ConsoleChannel::kDevice, "\x1b\x98\x1b[0v");
  type_in_force = kAnsi;  // ANSI: the frame code still drawn, the FMR cursor not
  write(stage, ConsoleChannel::kDevice, "\x01\x1b[1v");
  stage.flush();
  EXPECT_EQ(hex(fake_.flushed(ConsoleChannel::kDevice)),
            hex("\x1b[?25l\u250C\u250C\u250C\x1b[?25h\u250C\x1b[1v"));
}

// Standard output is the ANSI type's: text converted, frame codes of every
// style drawn, the machines' cursor sequences untouched.
TEST_F(Stage, StandardOutputDrawsFrameCodesOnAUtf8Terminal) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force);
  write(stage, ConsoleChannel::kStandardOutput,
        "\x1b)3\x98\x95\x1b)0\x86\x46\x05\x1b\x9B\x1b[>5h\x93\xFA\xB3");
  stage.flush();
  EXPECT_EQ(hex(fake_.flushed()), hex("\u250C\u2500\u2502\u2502\u2518\x1b[>5h\u65E5\uFF73"));
}

// Frame bytes in a run whose texts are UTF-8 come converted by the console
// of the type in force, standard output's for the ANSI type: the IBM type's
// box bytes, the ANSI type's katakana.  The device channel's console that
// a type change replaces sends what it held first (a character cut short,
// as substitutes).  Texts in code page 932 leave them to the channel's
// console.
TEST_F(Stage, FrameTextIsShownByTheConsoleOfTheTypeInForce) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force, true);
  EXPECT_EQ(hex(stage.frame_text("\x1b)3\x98\x1b)0\xB3")), hex("\u250C\uFF73"));
  type_in_force = kIbm;
  EXPECT_EQ(hex(stage.frame_text("\xB3\x01")), hex("\u2502\u250C"));
  write(stage, ConsoleChannel::kDevice, "\xE6\x97");
  type_in_force = kNec;
  EXPECT_EQ(hex(stage.frame_text("\x1b[>5h\x86\x52")), hex("\x1b[?25l\u250C"));
  stage.flush();
  EXPECT_EQ(hex(fake_.flushed(ConsoleChannel::kDevice)), hex("\uFFFD\uFFFD"));
  EXPECT_EQ(fake_.flushed(), "");
  EncodingConsole cp932(&fake_, ConsoleEncoding::kUtf8, &type_in_force);
  EXPECT_EQ(hex(cp932.frame_text("\x86\x52")), hex("\x86\x52"));
}

TEST_F(Stage, OtherLocalesGetTheBytesUnchanged) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kPassThrough, &type_in_force);
  write(stage, ConsoleChannel::kStandardOutput, "\x93\xFA\x86\x52\x80");
  fake_.burst("\xE6\x97\xA5");
  stage.flush();
  EXPECT_EQ(hex(fake_.flushed()), hex("\x93\xFA\x86\x52\x80"));
  std::string keys;
  for (int i = 0; i < 3; ++i) keys += static_cast<char>(stage.read_byte());
  EXPECT_EQ(hex(keys), hex("\xE6\x97\xA5"));
  // The machine consoles still draw their frames, in ASCII.
  type_in_force = kNec;
  write(stage, ConsoleChannel::kDevice, "\x1b[>5h\x86\x52\x86\x44\x93\xFA");
  stage.flush();
  EXPECT_EQ(hex(fake_.flushed(ConsoleChannel::kDevice)), hex("\x1b[?25l+-\x93\xFA"));
}

TEST_F(Stage, TypedCharactersArriveAsShiftJisBytesOneByOne) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force);
  fake_.burst("\xE6\x97\xA5\xE6\x9C\xAC").burst("\x1b").burst("\xE8\xAA\x9E");
  std::string keys;
  for (int i = 0; i < 4; ++i) keys += static_cast<char>(stage.read_byte());
  EXPECT_FALSE(stage.byte_available());
  // ESC alone is there at once: nothing waits behind it.
  EXPECT_EQ(stage.wait_byte(100), ConsoleWait::kReady);
  EXPECT_TRUE(stage.byte_available());
  keys += static_cast<char>(stage.read_byte());
  keys += static_cast<char>(stage.read_byte());
  EXPECT_TRUE(stage.byte_available());  // the trail byte follows at once
  keys += static_cast<char>(stage.read_byte());
  EXPECT_EQ(hex(keys), hex("\x93\xFA\x96\x7B\x1b\x8C\xEA"));
  EXPECT_EQ(stage.read_byte(), -1);
}

TEST_F(Stage, WaitGoesOnUntilTheRestOfACharacterCame) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force);
  fake_.burst("\xE6\x97").burst("\xA5", 40);
  EXPECT_FALSE(stage.byte_available());
  EXPECT_EQ(stage.wait_byte(1000), ConsoleWait::kReady);
  EXPECT_EQ(stage.read_byte(), 0x93);
  EXPECT_EQ(stage.read_byte(), 0xFA);
}

TEST_F(Stage, ACharacterCutByTheEndOfInputIsASubstitute) {
  EncodingConsole stage(&fake_, ConsoleEncoding::kUtf8, &type_in_force);
  fake_.burst("a\xE6");
  EXPECT_EQ(stage.read_byte(), 'a');
  EXPECT_EQ(stage.wait_byte(1000), ConsoleWait::kReady);
  EXPECT_EQ(stage.read_byte(), '?');
  EXPECT_EQ(stage.read_byte(), -1);
}

// Messages on the standard error stream, caught on a pipe.
TEST(EncodingStart, ConvertsMessagesUntilStopped) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int saved = dup(2);
  dup2(fds[1], 2);
  text::set_console_encoding(ConsoleEncoding::kUtf8);
  terminal::console_encoding_start_messages();
  platform::error_puts("\r\x8A\xC2\x8B\xAB\x95\xCF\x90");  // 環境変 and a lead byte
  platform::error_puts("\x94\x82");                        // its trail byte, then a lead
  terminal::console_encoding_stop_messages();
  platform::error_puts("\x8A\xC2");
  dup2(saved, 2);
  close(saved);
  close(fds[1]);
  char buffer[256];
  ssize_t n = read(fds[0], buffer, sizeof buffer);
  close(fds[0]);
  ASSERT_GT(n, 0);
  // 環境変数, the lead byte cut off by the stop as a substitute, then the
  // plain bytes again.
  EXPECT_EQ(hex(std::string(buffer, n)),
            hex("\r\xE7\x92\xB0\xE5\xA2\x83\xE5\xA4\x89\xE6\x95\xB0\xEF\xBF\xBD\x8A\xC2"));
}

}  // namespace
