// Taking command lines apart: stages, redirections, duplications, the
// internal command words, program extensions, the search path and the
// argument split.  No process is started here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/text_model.h"
#include "menu/runner/command_stage.h"
#include "menu/runner/command_tail.h"
#include "menu/runner/program_search.h"
#include "menu/runner/runner_memory.h"

namespace {

// {program}{arguments} <input >output (>> when appending) n>&m ...
std::string describe(const CommandStage* stage) {
  std::string text = "{" + std::string(stage->program) + "}{" + stage->arguments + "}";
  if (stage->input_file != nullptr) text += " <" + std::string(stage->input_file);
  if (stage->output_file != nullptr) {
    bool append = stage->output_mode == platform::HandleMode::kWriteAppend;
    text += (append ? " >>" : " >") + std::string(stage->output_file);
  }
  for (int n = 0; n < kManagedHandles; ++n) {
    if (stage->handle_map[n] != n) {
      text += " " + std::to_string(n) + ">&" + std::to_string(stage->handle_map[n]);
    }
  }
  return text;
}

std::vector<std::string> split(const char* line) {
  std::vector<std::string> stages;
  RunnerMemory memory;
  StageList list = split_pipeline(memory, line);
  for (const CommandStage* stage = list.get(); stage != nullptr; stage = stage->next) {
    stages.push_back(describe(stage));
  }
  return stages;
}

struct SplitCase {
  const char* line;
  std::vector<std::string> stages;
};

const SplitCase kSplitCases[] = {
    // line                       stages
    {"dir /w | more", {"{dir}{/w }", "{more}{}"}},
    {"a|b|c", {"{a}{}", "{b}{}", "{c}{}"}},
    {"a |", {"{a}{}", "{}{}"}},
    {"", {"{}{}"}},
    {"echo \"a|b\" c", {"{echo}{\"a|b\" c}"}},
    {"echo 'a|b'", {"{echo}{'a}", "{b}{'}"}},
    {"echo \x83\x7C x|y", {"{echo}{\x83\x7C x}", "{y}{}"}},
    {"echo a\x83", {"{echo}{a\x83}"}},
    {"prog\n", {"{prog}{}"}},
    {"a\nb", {"{a\nb}{}"}},
    {"  \tprog\targ", {"{prog}{arg}"}},
    {"it's", {"{it}{'s}"}},
    {"\"quoted\" x", {"{}{\"quoted\" x}"}},
    {"sort<in>out", {"{sort}{} <in >out"}},
    {"<in prog", {"{}{ prog} <in"}},
    {"prog <in1 <in2", {"{prog}{ } <in1"}},
    {"prog > a > b", {"{prog}{ } >a"}},
    {"prog >> a > b", {"{prog}{ } >>a"}},
    {"prog > a >> b", {"{prog}{ } >a"}},
    {"prog a > out b", {"{prog}{a  b} >out"}},
    {"prog >", {"{prog}{} >"}},
    {"prog >\"file\"", {"{prog}{\"file\"} >"}},
    {"prog \"a < b\" c", {"{prog}{\"a < b\" c}"}},
    {"cc 2>&1 x", {"{cc}{ x} 2>&1"}},
    {"cc x2>&1", {"{cc}{x2} >&1"}},
    {"cc 2>&1", {"{cc}{} 2>&1"}},
    {"cc  2>&1", {"{cc}{ } 2>&1"}},
    {"a 2>&1 > out", {"{a}{ } >out 2>&1"}},
    {"p 9>&0 0>&9", {"{p}{ } 0>&9 9>&0"}},
    {"p \"2>&1\"", {"{p}{\"2>&1\"}"}},
    {"a > out | b < in", {"{a}{ } >out", "{b}{} <in"}},
};

TEST(SplitPipeline, StagesRedirectionsAndDuplications) {
  for (const SplitCase& c : kSplitCases) {
    EXPECT_EQ(split(c.line), c.stages) << "line: " << c.line;
  }
}

TEST(SplitPipeline, TextsGrowPastTheirFirstStores) {
  std::string program(30, 'p');
  std::string arguments(120, 'a');
  std::string name(40, 'n');
  std::string line = program + " " + arguments + " <" + name + " >>" + name + "|" + program;
  std::vector<std::string> expected = {
      "{" + program + "}{" + arguments + "  } <" + name + " >>" + name, "{" + program + "}{}"};
  EXPECT_EQ(split(line.c_str()), expected);
}

// The Shift-JIS trail-byte rules hold in code page 932 runs only: ポ is 83h
// 7Ch there, and in a UTF-8 run 83h is a stray byte and 7Ch a bar.  The
// argument split keeps 5Ch after a lead byte the same way.
TEST(SplitPipeline, TrailBytesAreKeptWholeInCodePage932Only) {
  text::set_encoding(text::Encoding::kCp932);
  EXPECT_EQ(split("echo \x83|x"), (std::vector<std::string>{"{echo}{\x83|x}"}));
  // 95h 5Ch is one character: the quote after it opens a quoted part.
  EXPECT_EQ(split_command_tail("\x95\\\" a"), (std::vector<std::string>{"\x95\\ a"}));
  text::set_encoding(text::Encoding::kUtf8);
  EXPECT_EQ(split("echo \x83|x"), (std::vector<std::string>{"{echo}{\x83}", "{x}{}"}));
  EXPECT_EQ(split_command_tail("\x95\\\" a"), (std::vector<std::string>{"\x95\"", "a"}));
  // A UTF-8 character is kept whole (its bytes are never ASCII anyway).
  EXPECT_EQ(split("echo \xE6\x97\xA5|x"),
            (std::vector<std::string>{"{echo}{\xE6\x97\xA5}", "{x}{}"}));
  text::set_encoding(text::Encoding::kCp932);
}

TEST(SplitPipeline, EachSplitHasAListOfItsOwn) {
  RunnerMemory memory;
  StageList first = split_pipeline(memory, "a | b");
  StageList second = split_pipeline(memory, "c");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->next, nullptr);
  EXPECT_STREQ(second->program, "c");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->program, "a");
  ASSERT_NE(first->next, nullptr);
  EXPECT_STREQ(first->next->program, "b");
}

TEST(InternalCommands, WordsAndTheirFollowers) {
  for (const char* word : {"DIR", "dir/w", "cd..", "cd\\", "echo.", "Shift", "rename", "ren", "ver",
                           "verify", "cd\"x", "echo<x", "type'x", "rem>x", "cd x"}) {
    EXPECT_TRUE(is_internal_command(word)) << word;
  }
  for (const char* word :
       {"directory", "cdrom", "", "d", "rena", "renamed", "md5sum", "setx", "exit2", "echo-"}) {
    EXPECT_FALSE(is_internal_command(word)) << word;
  }
  EXPECT_STREQ(internal_command_match("CD.."), "cd");
  EXPECT_STREQ(internal_command_match("chdir/tmp"), "chdir");
  EXPECT_EQ(std::size(internal_commands), 32u);
}

TEST(ProgramExtension, FromTheFirstDotAfterTheLastSeparator) {
  struct {
    const char* word;
    const char* extension;  // null: none
  } cases[] = {
      {"a.b.bat", ".b.bat"},    {"dir/x.y/prog", nullptr}, {"./configure", nullptr},
      {"bin/tool.exe", ".exe"}, {"prog", nullptr},         {".hidden", ".hidden"},
  };
  for (const auto& c : cases) {
    const char* extension = program_extension(c.word);
    if (c.extension == nullptr) {
      EXPECT_EQ(extension, nullptr) << c.word;
    } else {
      EXPECT_STREQ(extension, c.extension) << c.word;
    }
  }
}

std::vector<std::string> candidates(const char* path_variable) {
  std::vector<std::string> list;
  char buffer[256];
  PathSearch search = path_search_begin("prog", path_variable);
  while (path_search_next(search, buffer, sizeof buffer)) list.push_back(buffer);
  return list;
}

TEST(PathSearch, EachElementInTurnAnEmptyOneForTheCurrentDirectory) {
  using List = std::vector<std::string>;
  EXPECT_EQ(candidates(nullptr), List({}));
  EXPECT_EQ(candidates(""), List({"prog"}));
  EXPECT_EQ(candidates("a:b/::c"), List({"a/prog", "b/prog", "prog", "c/prog"}));
  EXPECT_EQ(candidates(":x"), List({"prog", "x/prog"}));
  EXPECT_EQ(candidates("x:"), List({"x/prog", "prog"}));
  EXPECT_EQ(candidates(".:/"), List({"./prog", "/prog"}));
  std::string too_long = std::string(300, 'd') + ":y";
  EXPECT_EQ(candidates(too_long.c_str()), List({"y/prog"}));
}

TEST(CommandTail, SplitLikeTheCRunTime) {
  using List = std::vector<std::string>;
  struct {
    const char* tail;
    List arguments;
  } cases[] = {
      // tail                  arguments
      {"", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  trail  ", {"lead", "trail"}},
      {"\"b c\" d", {"b c", "d"}},
      {"x\"y z\"w", {"xy zw"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"a\\b", {"a\\b"}},
      {"a\\\\b", {"a\\\\b"}},
      {"\\\"x", {"\"x"}},
      {"\\\\\"x y\"", {"\\x y"}},
      {"\\\\\\\"x", {"\\\"x"}},
      {"\"a\\\"b\"", {"a\"b"}},
      {"\"open x", {"open x"}},
      {"trail\\\\", {"trail\\\\"}},
      {"'a b'", {"'a", "b'"}},
      // A Shift-JIS character whose second byte is 0x5C is no backslash.
      {"\"\x83\x5C\" x", {"\x83\x5C", "x"}},
      {"\x95\x5C\"a b\"",
       {"\x95\x5C"
        "a b"}},
      {"\x94\x5C\x5C\"q", {"\x94\x5C\"q"}},
      {"a\x83", {"a\x83"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_command_tail(c.tail), c.arguments) << c.tail;
}

TEST(CommandTail, QuotedBytesAreMarked) {
  struct {
    const char* tail;
    const char* text;
    const char* quoted;  // q for each quoted byte, - for the others
  } cases[] = {
      // tail              text      quoted
      {"a\"b*\"c", "ab*c", "-qq-"},
      {"\\\"*", "\"*", "q-"},
      {"\"[x]\"?", "[x]?", "qqq-"},
      {"\x83\x5B*", "\x83\x5B*", "qq-"},  // 0x5B is '[', here a second byte
  };
  for (const auto& c : cases) {
    std::vector<ArgumentWord> words = split_argument_words(c.tail);
    ASSERT_EQ(words.size(), 1u) << c.tail;
    EXPECT_EQ(words[0].text, c.text) << c.tail;
    std::string marks;
    for (bool quoted : words[0].quoted) marks += quoted ? 'q' : '-';
    EXPECT_EQ(marks, c.quoted) << c.tail;
  }
}

// Out of memory: the first failure's message (25 bytes) and exit code 1
// come back to the caller; nothing is told and nothing ends here.
void* failing_alloc(size_t, size_t) { return nullptr; }
void* failing_grow(void*, size_t) { return nullptr; }

// Fails the allocation numbered `fail_at` (from 0) of each split.
int allocations = 0;
int fail_at = -1;
void* counting_alloc(size_t count, size_t size) {
  return allocations++ == fail_at ? nullptr : std::calloc(count, size);
}
int grows = 0;
int grow_fail_at = -1;
void* counting_grow(void* block, size_t size) {
  return grows++ == grow_fail_at ? nullptr : std::realloc(block, size);
}

TEST(RunnerMemory, AFailedBlockIsNotedNotFatal) {
  struct {
    AllocFunction alloc;
    GrowFunction grow;
    const char* message;
  } cases[] = {
      // alloc         grow          the failure's message
      {failing_alloc, nullptr, "xsystem: Out of memory.!\n"},
      {nullptr, failing_grow, "xsystem: Out of memory!.\n"},
  };
  for (const auto& c : cases) {
    RunnerMemory memory(c.alloc, c.grow);
    void* block = memory.fresh(8);
    if (c.alloc != nullptr) {
      EXPECT_EQ(block, nullptr);
    } else {
      EXPECT_EQ(memory.grow(block, 16), nullptr);
      std::free(block);
    }
    ASSERT_TRUE(memory.failed());
    EXPECT_EQ(memory.failure().exit_code, 1);
    EXPECT_STREQ(memory.failure().message, c.message);
    EXPECT_EQ(std::strlen(memory.failure().message), 25u);
  }
}

TEST(RunnerMemory, FreshBlocksAreZeroAndGrownOnesKeepTheirBytes) {
  RunnerMemory memory;
  auto* block = static_cast<unsigned char*>(memory.fresh(64));
  for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0);
  block[63] = 0x5A;
  block = static_cast<unsigned char*>(memory.grow(block, 4096));
  EXPECT_EQ(block[63], 0x5A);
  std::free(block);
  EXPECT_FALSE(memory.failed());
}

// Every allocation and every enlargement of a split failing in turn: the
// split gives no list, its failure is the first one (under the sanitizer
// build and valgrind nothing of the partial list is left behind), and a
// split with the memory whole gives the list.
TEST(RunnerMemory, ASplitThatRunsOutGivesNoList) {
  const char* line = "prog aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa <in >>out 2>&1 | next \"q\"";
  const std::string mask(std::strlen(line), '\0');
  RunnerMemory counting(counting_alloc, counting_grow);
  allocations = grows = 0;
  fail_at = grow_fail_at = -1;
  ASSERT_NE(split_pipeline(counting, line, mask.c_str()), nullptr);
  const int total_allocations = allocations, total_grows = grows;
  ASSERT_GT(total_allocations, 8);
  ASSERT_GT(total_grows, 0);
  for (int n = 0; n < total_allocations + total_grows; ++n) {
    allocations = grows = 0;
    fail_at = n < total_allocations ? n : -1;
    grow_fail_at = n < total_allocations ? -1 : n - total_allocations;
    RunnerMemory memory(counting_alloc, counting_grow);
    EXPECT_EQ(split_pipeline(memory, line, mask.c_str()), nullptr) << n;
    ASSERT_TRUE(memory.failed()) << n;
    EXPECT_STREQ(memory.failure().message, fail_at >= 0 ? kMsgAllocFailed : kMsgGrowFailed) << n;
  }
  fail_at = grow_fail_at = -1;
}

}  // namespace
