// The parent command interpreter's environment block: finding it, testing
// it, reading and changing it.
#include "base/environment.h"
#include "tests/unit/runner/environment_arena.h"

namespace {

using ParentEnvironmentTest = ArenaTest;

struct BlockCase {
  const char* what;
  std::string contents;
  uint16_t paragraphs;
  bool valid;
};

TEST_F(ParentEnvironmentTest, TellsEnvironmentBlocks) {
  const BlockCase cases[] = {
      // what                        contents                          paragraphs  valid
      {"two strings", "A=1\0B=2\0\0"s, 1, true},
      {"empty value", "A=\0\0"s, 1, true},
      {"begins with '='", "=A\0\0"s, 1, false},
      {"begins with NUL", "\0\0"s, 1, false},
      {"value holding '='", "A=1\0B=2=3\0\0"s, 1, true},
      {"empty value then '='", "A==\0\0"s, 1, true},
      {"string without '='", "A=1\0B\0\0"s, 1, false},
      {"no empty string", std::string("A=") + std::string(14, 'x'), 1, false},
      {"empty string on the last byte", "A=" + std::string(12, 'x') + "\0\0"s, 1, true},
      {"empty string one byte late", "A=" + std::string(13, 'x') + "\0\0"s, 1, false},
      {"4095 paragraphs", "A=1\0\0"s, 4095, true},
      {"4096 paragraphs", "A=1\0\0"s, 4096, false},
  };
  for (const BlockCase& c : cases) {
    dos::MemoryArena arena;
    dos::set_memory_arena(&arena);
    Paragraph id = arena.add_block(1, c.paragraphs);
    size_t capacity = 0;
    uint8_t* data = arena.block_data(id, &capacity);
    std::string contents = c.contents.substr(0, capacity);
    contents.copy(reinterpret_cast<char*>(data), contents.size());
    EXPECT_EQ(is_environment_block(id), c.valid) << c.what;
  }
  dos::set_memory_arena(&arena_);
  EXPECT_FALSE(is_environment_block(0));
  EXPECT_FALSE(is_environment_block(0xF000));  // outside the arena
}

TEST_F(ParentEnvironmentTest, OtherVersionsTakeTheNamedBlock) {
  build("A=1\0\0"s, 2);
  Paragraph other = add_block(parent_, 1, "B=1\0\0"s);
  EXPECT_EQ(shell_parent_process(), parent_);
  EXPECT_EQ(find_parent_environment(parent_), parent_block_);
  arena_.set_version(3, 10);
  EXPECT_EQ(find_parent_environment(parent_), parent_block_);

  // A named block that fails the test is no environment, whatever else
  // the process owns.
  arena_.set_version(5, 0);
  size_t capacity = 0;
  arena_.block_data(parent_block_, &capacity)[1] = '\0';  // "A\0" has no '='
  EXPECT_EQ(find_parent_environment(parent_), 0);

  // Nothing named: the first other block of the owner, untested.
  arena_.set_process_environment(parent_, 0);
  EXPECT_EQ(find_parent_environment(parent_), parent_block_);
  arena_.set_block_owner(parent_block_, 0);
  EXPECT_EQ(find_parent_environment(parent_), other);
  arena_.set_block_owner(other, 0);
  EXPECT_EQ(find_parent_environment(parent_), 0);
}

TEST_F(ParentEnvironmentTest, Version330SearchesTheOwnersBlocks) {
  build("A=1\0\0"s, 2);
  arena_.set_version(3, 30);
  Paragraph broken = add_block(parent_, 1, "B\0\0"s);
  Paragraph second = add_block(parent_, 1, "C=1\0\0"s);
  // Another valid block of the owner comes before the named one.
  EXPECT_EQ(find_parent_environment(parent_), second);
  // The walk ends after the 'Z' block.
  arena_.set_block_type(broken, 'Z');
  EXPECT_EQ(find_parent_environment(parent_), parent_block_);
  arena_.set_block_type(broken, 'M');
  arena_.set_block_owner(second, 0);
  EXPECT_EQ(find_parent_environment(parent_), parent_block_);
  // Then the named block, if it passes the test.
  size_t capacity = 0;
  arena_.block_data(parent_block_, &capacity)[0] = '=';
  EXPECT_EQ(find_parent_environment(parent_), 0);
  arena_.set_process_environment(parent_, 0);
  EXPECT_EQ(find_parent_environment(parent_), 0);
  arena_.set_block_owner(second, parent_);
  EXPECT_EQ(find_parent_environment(parent_), second);
}

TEST_F(ParentEnvironmentTest, GetenvComparesWholeNames) {
  build("HOME=C:\\USR\0HOMEDIR=D:\0PATH=A;B\0\0"s, 4, "ONLYSTART=1\0\0"sv);
  BlockValue home = parent_getenv("HOME", parent_);
  ASSERT_NE(home.text, nullptr);
  EXPECT_EQ(std::string(home.text, home.length), "C:\\USR");
  BlockValue path = parent_getenv("PATH", parent_);
  EXPECT_EQ(std::string(path.text, path.length), "A;B");
  EXPECT_EQ(parent_getenv("HOM", parent_).text, nullptr);
  EXPECT_EQ(parent_getenv("home", parent_).text, nullptr);  // case matters
  // The start-up block only stands in when no parent block is found.
  EXPECT_EQ(parent_getenv("ONLYSTART", parent_).text, nullptr);
  arena_.set_process_environment(parent_, 0);
  arena_.set_block_owner(parent_block_, 0);
  BlockValue start = parent_getenv("ONLYSTART", parent_);
  ASSERT_NE(start.text, nullptr);
  EXPECT_EQ(std::string(start.text, start.length), "1");
}

TEST_F(ParentEnvironmentTest, GetenvStaysInsideAnUntestedBlock) {
  // Taken without the test (nothing named, version 5.0), and full to the
  // last byte with no end: the value is cut at the block's end.
  build("A=1\0\0"s, 1);
  arena_.set_process_environment(parent_, 0);
  std::string full = "X=1\0LAST="s + std::string(7, 'v');
  size_t capacity = 0;
  full.copy(reinterpret_cast<char*>(arena_.block_data(parent_block_, &capacity)), 16);
  BlockValue last = parent_getenv("LAST", parent_);
  ASSERT_NE(last.text, nullptr);
  EXPECT_EQ(last.length, 7u);
  EXPECT_EQ(parent_getenv("NOSUCH", parent_).text, nullptr);
  EXPECT_EQ(parent_setenv("X=2", parent_), -1);
  EXPECT_EQ(bytes_of(parent_block_), full);  // left as it was
}

TEST_F(ParentEnvironmentTest, SetenvReplacesAtTheEnd) {
  build("A=1\0CHOICE=old\0CHOICEX=1\0CHOICE=second\0B=2\0\0"s, 4);
  EXPECT_EQ(parent_setenv("CHOICE=abc", parent_), 0);
  EXPECT_EQ(strings_of(parent_block_),
            (std::vector<std::string>{"A=1", "CHOICEX=1", "CHOICE=second", "B=2", "CHOICE=abc"}));
  EXPECT_EQ(parent_setenv("CHOICEX=", parent_), 0);  // an empty value removes
  EXPECT_EQ(strings_of(parent_block_),
            (std::vector<std::string>{"A=1", "CHOICE=second", "B=2", "CHOICE=abc"}));
  EXPECT_EQ(parent_setenv("NEW=", parent_), 0);
  EXPECT_EQ(strings_of(parent_block_).size(), 4u);
  EXPECT_EQ(parent_setenv("NOEQUALS", parent_), -3);

  arena_.set_process_environment(parent_, 0);
  arena_.set_block_owner(parent_block_, 0);
  EXPECT_EQ(parent_setenv("A=2", parent_), -2);  // no stand-in block for stores
}

TEST_F(ParentEnvironmentTest, SetenvInAFullBlock) {
  std::string list = filled_list({"A=1", "VAR=abc", "B=2"}, 48);
  build(list, 3);
  EXPECT_EQ(parent_setenv("VAR=xyz", parent_), 0);  // same length
  EXPECT_EQ(strings_of(parent_block_).back(), "VAR=xyz");
  EXPECT_EQ(parent_setenv("VAR=xy", parent_), 0);   // shorter
  EXPECT_EQ(parent_setenv("VAR=xyz", parent_), 0);  // back to the exact fit
  EXPECT_EQ(bytes_of(parent_block_).back(), '\0');
  EXPECT_EQ(parent_setenv("VAR=wxyz", parent_), -1);  // one byte over
  std::vector<std::string> strings = strings_of(parent_block_);
  EXPECT_EQ(strings.size(), 3u);
  for (const std::string& s : strings) EXPECT_NE(s.substr(0, 4), "VAR=");
}

// A name ends at its first '=': values holding '=' keep the block usable
// for every later store and lookup.
TEST_F(ParentEnvironmentTest, ValuesHoldingEqualsKeepTheBlock) {
  build("A=1\0\0"s, 4);
  EXPECT_EQ(parent_setenv("EQ=a=b", parent_), 0);
  EXPECT_TRUE(is_environment_block(parent_block_));
  EXPECT_EQ(find_parent_environment(parent_), parent_block_);
  EXPECT_EQ(parent_setenv("W=2", parent_), 0);
  EXPECT_EQ(parent_setenv("EQ=c==d", parent_), 0);  // replaces EQ=a=b, not a second EQ
  EXPECT_EQ(strings_of(parent_block_), (std::vector<std::string>{"A=1", "W=2", "EQ=c==d"}));
  BlockValue value = parent_getenv("EQ", parent_);
  ASSERT_NE(value.text, nullptr);
  EXPECT_EQ(std::string(value.text, value.length), "c==d");
  // A name holds no '=', in neither environment.
  EXPECT_EQ(parent_getenv("EQ=c", parent_).text, nullptr);
  setenv("B", "x=y", 1);
  char name[] = "b=x";
  char found[16] = "untouched";
  EXPECT_FALSE(lookup_variable(found, sizeof found, name));
  EXPECT_STREQ(found, "untouched");
  EXPECT_EQ(parent_setenv("EQ=", parent_), 0);
  EXPECT_EQ(strings_of(parent_block_), (std::vector<std::string>{"A=1", "W=2"}));
  // Only nothing after the name's '=' is an empty value.
  EXPECT_EQ(parent_setenv("B64=YWI=", parent_), 0);
  EXPECT_EQ(parent_setenv("W==", parent_), 0);
  EXPECT_EQ(strings_of(parent_block_), (std::vector<std::string>{"A=1", "B64=YWI=", "W=="}));
}

}  // namespace
