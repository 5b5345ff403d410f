// Bytes that came from a variable's value are data to the command runner:
// the split and the argument split take them literally, and the
// interpreter gets them beside its script, never in it.  Cases are written with the value between {
// and }.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/runner/command_stage.h"
#include "menu/runner/command_tail.h"
#include "menu/runner/xsystem.h"
#include "tests/unit/runner/runner_fixture.h"

namespace {

using runner_test::Masked;
using Strings = std::vector<std::string>;

Masked masked(const std::string& written) { return runner_test::masked(written, '{', '}'); }

// {program}{arguments} <input >output, as in the parser's own tests, with
// the value bytes of program and arguments between [ and ].
std::string describe(const CommandStage* stage) {
  auto marked = [](const char* text, const char* mask) {
    std::string out;
    bool in_value = false;
    for (size_t i = 0; text[i] != '\0'; ++i) {
      bool value = mask != nullptr && mask[i] != 0;
      if (value != in_value) out += value ? '[' : ']';
      in_value = value;
      out += text[i];
    }
    return in_value ? out + ']' : out;
  };
  std::string text = "{" + marked(stage->program, stage->program_mask) + "}{" +
                     marked(stage->arguments, stage->arguments_mask) + "}";
  if (stage->input_file != nullptr) text += " <" + std::string(stage->input_file);
  if (stage->output_file != nullptr) text += " >" + std::string(stage->output_file);
  for (int n = 0; n < kManagedHandles; ++n) {
    if (stage->handle_map[n] != n) text += " dup" + std::to_string(n);
  }
  return text;
}

TEST(ValueMask, ValuesAreNeverPipesRedirectionsOrQuotes) {
  struct {
    const char* line;
    Strings stages;
  } cases[] = {
      // line                     stages
      {"cat {evil.sh|sh}", {"{cat}{[evil.sh|sh]}"}},
      {"cat {a > b} >out", {"{cat}{[a > b] } >out"}},
      {"cat {<in >>o 2>&1}", {"{cat}{[<in >>o 2>&1]}"}},
      {"p {\"} | q", {"{p}{[\"] }", "{q}{}"}},
      {"p \"{a\" | b}\" x", {"{p}{\"[a\" | b]\" x}"}},
      {"{vi -R} file", {"{[vi]}{[-R] file}"}},  // a value's blanks still split words
      {"{a}\"b\" c", {"{[a]}{\"b\" c}"}},
      {"{pr'og}'x", {"{[pr'og]}{'x}"}},
      {"cat <{in|x} >{o<ut} b", {"{cat}{  b} <in|x >o<ut"}},
      {"cat <{a b}", {"{cat}{[ b]} <a"}},
      {"p {2}>&1", {"{p}{[2]} >&1"}},
      {"p {a\n}", {"{p}{[a\n]}"}},
      // Double-byte characters: a value's byte and a written byte never pair.
      {"p {\x83}|q", {"{p}{[\x83]}", "{q}{}"}},
      {"p \x83{|}q", {"{p}{\x83[|]q}"}},
      {"p {\x83|}|q", {"{p}{[\x83|]}", "{q}{}"}},
      {"p \x83|q", {"{p}{\x83|q}"}},
  };
  for (const auto& c : cases) {
    Masked line = masked(c.line);
    Strings stages;
    RunnerMemory memory;
    StageList list = split_pipeline(memory, line.text.c_str(), line.mask.c_str());
    for (const CommandStage* s = list.get(); s; s = s->next) stages.push_back(describe(s));
    EXPECT_EQ(stages, c.stages) << c.line;
  }
}

TEST(ValueMask, ArgumentsSplitAtAValuesBlanksOnly) {
  struct {
    const char* tail;
    Strings arguments;
  } cases[] = {
      // tail                  arguments
      {"{a b}\tc", {"a", "b", "c"}},
      {"\"{a b}\"", {"a b"}},
      {"{\"a b\"}", {"\"a", "b\""}},
      {"\"{dir\\}\" x", {"dir\\", "x"}},  // a value's backslash takes no quote
      {"\\\\{\"}x", {"\\\\\"x"}},
      {"{a\\\\}\"b c\"", {"a\\\\b c"}},
      {"\"{\x83}\" {\x83\x5C}", {"\x83", "\x83\x5C"}},
  };
  for (const auto& c : cases) {
    Masked tail = masked(c.tail);
    EXPECT_EQ(split_command_tail(tail.text.c_str(), tail.mask.c_str()), c.arguments) << c.tail;
  }
}

// The interpreter reads no value as syntax: a batch file, run by /bin/sh,
// writes the arguments that the shell gave it.
class ValueMaskShell : public runner_test::RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    runner_test::write_file(path("x.bat"), "printf '%s\\n' \"$@\" > args\n");
    runner_test::fs::permissions(path("x.bat"), runner_test::fs::perms::owner_all);
  }
};

TEST_F(ValueMaskShell, TheShellReadsValuesLiterally) {
  struct {
    const char* line;
    Strings arguments;
  } cases[] = {
      // line (after ./x.bat)                     arguments
      {"{evil;touch X}", {"evil;touch", "X"}},
      {"{`touch X`.txt}", {"`touch", "X`.txt"}},
      {"{$(touch X) ~ * a&b #c}", {"$(touch", "X)", "~", "*", "a&b", "#c"}},
      {"{it's}", {"it's"}},
      {"a{ }b{\n}c", {"a", "b\nc"}},
      {"\"{a b $HOME \"; touch X; \"}\"", {"a b $HOME \"; touch X; \""}},
      {"'{x'; touch X; '}' '{\\}'", {"x'; touch X; '", "\\"}},
      {"pre{ mid }post", {"pre", "mid", "post"}},
      // A backslash before a value: outside quotes it goes (it would only
      // keep the value's first byte literal); within "..." it stays.
      {"\\{a} \\{;touch X} \"\\{$}\"", {"a", ";touch", "X", "\\$"}},
      {"$'{a\\'; touch X; '}'", {"$a\\'; touch X; '$"}},  // dash: no $'...'
      {"$\"{`touch X`}\"", {"$`touch X`"}},
      {"`echo {a'b;touch X}`", {"a'b;touch", "X"}},
      {"`echo {x`;touch X;`}`", {"x`;touch", "X;`"}},  // a value's backquote ends nothing
      {"\"`printf %s {a\\$HOME\\\\\"`}`\"", {"a\\$HOME\\\\\"`"}},
      {"\"`echo \"{x\"; touch X; \"}\"`\"", {"x\"; touch X; \""}},
      {"\"$(echo \"{)\"; touch X; (\"}\")\"", {")\"; touch X; (\""}},
      {"a #{\ntouch X}", {"a"}},  // a line feed in a value ends no comment
      {"a{ }#{\ntouch X}", {"a"}},
      {"a{b}#{c}", {"ab#c"}},
  };
  for (const auto& c : cases) {
    Masked line = masked(std::string("./x.bat ") + c.line);
    EXPECT_EQ(xsystem(line.text.c_str(), line.mask.c_str()).status, 0) << c.line;
    std::string args = runner_test::read_file(path("args"));
    // printf writes a line per argument.
    std::string expected;
    for (const std::string& a : c.arguments) expected += a + "\n";
    EXPECT_EQ(args, expected) << c.line;
    EXPECT_FALSE(runner_test::fs::exists(path("X"))) << c.line;
  }
  // A program word from a value goes as a reference too.
  Masked line = masked("{./x.bat} {a|b}");
  EXPECT_EQ(xsystem(line.text.c_str(), line.mask.c_str()).status, 0);
  EXPECT_EQ(runner_test::read_file(path("args")), "a|b\n");
}

class ValueMaskRun : public runner_test::RunnerTest {};

TEST_F(ValueMaskRun, AValuesWildcardsStandForThemselves) {
  runner_test::write_file(path("a.txt"), "");
  runner_test::write_file(path("b.txt"), "");
  Masked line = masked("argv_probe {*.txt [ab].txt} *.txt > out");
  EXPECT_EQ(xsystem(line.text.c_str(), line.mask.c_str()).status, 0);
  EXPECT_EQ(report_in("out").argv, Strings({"argv_probe", "*.txt", "[ab].txt", "a.txt", "b.txt"}));
}

}  // namespace
