/*
 * Tests reading a file in DOS text mode, where CR LF reads as LF and a 1Ah byte ends the text,
 * while positions still count the bytes as stored. The fixture writes given bytes to a temporary
 * file and opens it; the tests then read it by byte, line or raw block and seek about in it. A
 * pipe can be read by line too, but refuses seeks and raw reads. The last test checks the path of
 * the running program.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/program_path.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.made()); }
  // The unnamed stream is destroyed at the end of its statement, so the bytes are in the file
  // before it is opened; binary mode keeps CR and LF as given.
  std::unique_ptr<platform::TextFile> open(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary) << bytes;
    return platform::TextFile::open(path_.c_str());
  }
  TempDir temp_{"text_file_test"};
  // Built from temp_, so it must be declared after it.
  const fs::path path_ = temp_.file("text");
};

// Everything the file reads as, byte by byte.
std::string text_of(platform::TextFile* file) {
  std::string text;
  for (int c; (c = file->get_byte()) >= 0;) text += static_cast<char>(c);
  return text;
}

TEST_F(TextFileTest, DosTextMode) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // Only a CR directly before LF is dropped: CR CR LF gives CR LF. Texts with zero bytes carry an
  // explicit length, since a literal alone would end at the first zero.
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\nb", "a\nb"},
      {"a\rb\r", "a\rb\r"},
      {"\r\r\n", "\r\n"},
      {"a\r\n\x1a after", "a\n"},
      {std::string("\0\r\n\0", 4), std::string("\0\n\0", 3)},
      {"\x1a", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::unique_ptr<platform::TextFile> file = open(c.bytes);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(text_of(file.get()), c.text);
    EXPECT_TRUE(file->at_end());
    EXPECT_EQ(file->get_byte(), -1) << "the end stays the end";
  }
}

TEST_F(TextFileTest, LineReadsLikeFgets) {
  std::unique_ptr<platform::TextFile> file = open("first\r\nsecond line\r\n\r\nlast");
  // Eight bytes hold seven characters and the ending zero, so the second line comes in two pieces,
  // seven characters and then the rest.
  char buffer[8];
  std::vector<std::string> lines;
  while (file->gets(buffer, sizeof buffer) != nullptr) lines.push_back(buffer);
  EXPECT_EQ(lines, (std::vector<std::string>{"first\n", "second ", "line\n", "\n", "last"}));
  EXPECT_EQ(file->read_line(buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
}

TEST_F(TextFileTest, PositionsAreSeekPositions) {
  // Lines across the buffer boundary, with a CR LF pair split by it.
  std::string bytes;
  std::vector<int64_t> starts;
  for (int i = 0; bytes.size() < 200000; ++i) {
    starts.push_back(static_cast<int64_t>(bytes.size()));
    bytes += "line " + std::to_string(i) + std::string(i % 37, 'x') + "\r\n";
  }
  std::unique_ptr<platform::TextFile> file = open(bytes);
  std::vector<int64_t> told;
  std::vector<std::string> lines;
  char buffer[128];
  for (;;) {
    told.push_back(file->tell());
    if (file->gets(buffer, sizeof buffer) == nullptr) break;
    lines.push_back(buffer);
  }
  // The last position was taken before the read that found the end, so it starts no line.
  told.pop_back();
  EXPECT_EQ(told, starts);
  EXPECT_EQ(file->tell(), static_cast<int64_t>(bytes.size()));
  // Every told position reads its line again, in any order.
  for (size_t i = lines.size(); i-- > 0;) {
    ASSERT_TRUE(file->seek(told[i]));
    ASSERT_NE(file->gets(buffer, sizeof buffer), nullptr);
    ASSERT_EQ(lines[i], buffer) << i;
  }
}

TEST_F(TextFileTest, WalkingBackward) {
  std::string bytes;
  for (int i = 0; i < 30000; ++i) bytes += "row " + std::to_string(i) + "\n";
  std::unique_ptr<platform::TextFile> file = open(bytes);
  // Byte by byte from the end to the start, as a page-up walk does.
  std::string reversed;
  for (int64_t position = static_cast<int64_t>(bytes.size()) - 1; position >= 0; --position) {
    ASSERT_TRUE(file->seek(position));
    int c = file->get_byte();
    ASSERT_GE(c, 0);
    reversed += static_cast<char>(c);
  }
  EXPECT_EQ(std::string(reversed.rbegin(), reversed.rend()), bytes);
  // Block reads give the bytes as stored.
  std::string block(10, '\0');
  EXPECT_EQ(file->read_raw(4, block.data(), block.size()), 10);
  EXPECT_EQ(block, bytes.substr(4, 10));
  EXPECT_EQ(file->read_raw(static_cast<int64_t>(bytes.size()), block.data(), 10), 0);
  EXPECT_EQ(file->size(), static_cast<int64_t>(bytes.size()));
  EXPECT_FALSE(file->seek(-1));
}

TEST_F(TextFileTest, PipesAndFailures) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "a\r\nb", 4), 4);
  // With the write end closed, the reader meets the end of the data instead of waiting for more.
  close(fds[1]);
  platform::TextFile pipe_file(fds[0]);
  char buffer[16];
  EXPECT_STREQ(pipe_file.gets(buffer, sizeof buffer), "a\n");
  // The two characters read took three stored bytes, CR included.
  EXPECT_EQ(pipe_file.tell(), 3);
  EXPECT_FALSE(pipe_file.seek(0));
  EXPECT_EQ(pipe_file.read_raw(0, buffer, 1), -1);
  EXPECT_STREQ(pipe_file.gets(buffer, sizeof buffer), "b");
  EXPECT_EQ(pipe_file.size(), -1);

  EXPECT_EQ(platform::TextFile::open("/nonexistent/file"), nullptr);
  EXPECT_EQ(platform::TextFile::open(fs::temp_directory_path().c_str()), nullptr);
}

TEST(ProgramPath, IsTheRunningExecutable) {
  char path[4096];
  ASSERT_TRUE(platform::program_path(path, sizeof path, "ignored"));
  EXPECT_EQ(fs::path(path), fs::canonical("/proc/self/exe"));
  // Too small for the path: the call fails and leaves an empty string, not a cut one.
  char tiny[4];
  EXPECT_FALSE(platform::program_path(tiny, sizeof tiny, "long argv0"));
  EXPECT_STREQ(tiny, "");
}

}  // namespace
