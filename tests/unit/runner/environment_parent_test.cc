// The parent command interpreter's environment: reading and changing it,
// and the one start-up builds from the process environment.
#include "base/environment.h"
#include "tests/unit/runner/environment_fixture.h"

namespace {

using ParentEnvironmentTest = EnvironmentTest;

std::string value_of(const BlockValue& value) {
  return value.text != nullptr ? std::string(value.text, value.length) : "<none>";
}

TEST_F(ParentEnvironmentTest, GetenvComparesWholeNames) {
  build({"HOME=C:\\USR", "HOMEDIR=D:", "PATH=A;B", "HOME=second"}, 64, {"ONLYSTART=1"});
  EXPECT_EQ(value_of(parent_getenv("HOME")), "C:\\USR");  // the first of two
  EXPECT_EQ(value_of(parent_getenv("PATH")), "A;B");
  EXPECT_EQ(value_of(parent_getenv("HOM")), "<none>");
  EXPECT_EQ(value_of(parent_getenv("home")), "<none>");  // case matters
  // The start-up copy only stands in when no parent environment is found.
  EXPECT_EQ(value_of(parent_getenv("ONLYSTART")), "<none>");
  drop_parent();
  EXPECT_EQ(value_of(parent_getenv("ONLYSTART")), "1");
  EXPECT_EQ(value_of(parent_getenv("HOME")), "<none>");
}

// One that holds no variable is taken for none: stores fail, lookups read
// the start-up copy.
TEST_F(ParentEnvironmentTest, AnEmptyParentIsNone) {
  build({"ONLY=1"}, 64, {"ONLY=start"});
  EXPECT_NE(find_parent_environment(), nullptr);
  EXPECT_EQ(parent_setenv("ONLY="), 0);
  EXPECT_EQ(find_parent_environment(), nullptr);
  EXPECT_EQ(value_of(parent_getenv("ONLY")), "start");
  EXPECT_EQ(parent_setenv("ONLY=2"), -2);
}

TEST_F(ParentEnvironmentTest, SetenvReplacesAtTheEnd) {
  build({"A=1", "CHOICE=old", "CHOICEX=1", "CHOICE=second", "B=2"}, 64);
  EXPECT_EQ(parent_setenv("CHOICE=abc"), 0);
  EXPECT_EQ(parent_texts(),
            (std::vector<std::string>{"A=1", "CHOICEX=1", "CHOICE=second", "B=2", "CHOICE=abc"}));
  EXPECT_EQ(parent_setenv("CHOICEX="), 0);  // an empty value removes
  EXPECT_EQ(parent_texts(),
            (std::vector<std::string>{"A=1", "CHOICE=second", "B=2", "CHOICE=abc"}));
  EXPECT_EQ(parent_setenv("NEW="), 0);
  EXPECT_EQ(parent_texts().size(), 4u);
  EXPECT_EQ(parent_setenv("NOEQUALS"), -3);

  drop_parent();
  EXPECT_EQ(parent_setenv("A=2"), -2);  // no stand-in for stores
}

TEST_F(ParentEnvironmentTest, SetenvInAFullEnvironment) {
  build(filled_list({"A=1", "VAR=abc", "B=2"}, 48), 48);
  EXPECT_EQ(parent_setenv("VAR=xyz"), 0);  // same length
  EXPECT_EQ(parent_texts().back(), "VAR=xyz");
  EXPECT_EQ(parent_setenv("VAR=xy"), 0);   // shorter
  EXPECT_EQ(parent_setenv("VAR=xyz"), 0);  // back to the exact fit
  EXPECT_EQ(environment_bytes(inherited_environments().parent->entries()), 48u);
  EXPECT_EQ(parent_setenv("VAR=wxyz"), -1);  // one byte over
  std::vector<std::string> texts = parent_texts();
  EXPECT_EQ(texts.size(), 3u);
  for (const std::string& s : texts) EXPECT_NE(s.substr(0, 4), "VAR=");
}

// A name ends at its first '=': values holding '=' keep the environment
// usable for every later store and lookup.
TEST_F(ParentEnvironmentTest, ValuesHoldingEquals) {
  build({"A=1"}, 64);
  EXPECT_EQ(parent_setenv("EQ=a=b"), 0);
  EXPECT_EQ(parent_setenv("W=2"), 0);
  EXPECT_EQ(parent_setenv("EQ=c==d"), 0);  // replaces EQ=a=b, not a second EQ
  EXPECT_EQ(parent_texts(), (std::vector<std::string>{"A=1", "W=2", "EQ=c==d"}));
  EXPECT_EQ(value_of(parent_getenv("EQ")), "c==d");
  // A name holds no '=', in neither environment.
  EXPECT_EQ(value_of(parent_getenv("EQ=c")), "<none>");
  setenv("B", "x=y", 1);
  char name[] = "b=x";
  char found[16] = "untouched";
  EXPECT_FALSE(lookup_variable(found, sizeof found, name));
  EXPECT_STREQ(found, "untouched");
  EXPECT_EQ(parent_setenv("EQ="), 0);
  EXPECT_EQ(parent_texts(), (std::vector<std::string>{"A=1", "W=2"}));
  // Only nothing after the name's '=' is an empty value.
  EXPECT_EQ(parent_setenv("B64=YWI="), 0);
  EXPECT_EQ(parent_setenv("W=="), 0);
  EXPECT_EQ(parent_texts(), (std::vector<std::string>{"A=1", "B64=YWI=", "W=="}));
}

TEST_F(ParentEnvironmentTest, StartupBuildsBothFromTheProcessEnvironment) {
  const char* const environment[] = {"A=1", "B=x=y", "C=", "=bad", "NOEQUALS", nullptr};
  InheritedEnvironments inherited = inherit_environments(environment);
  ASSERT_TRUE(inherited.parent && inherited.startup);
  const std::vector<std::string> held = {"A=1", "B=x=y", "C="};
  EXPECT_EQ(texts_of(*inherited.parent), held);
  EXPECT_EQ(inherited.parent->capacity(), 272u);  // 14 bytes and 256 spare, in paragraphs
  EXPECT_EQ(texts_of(*inherited.startup), held);
  EXPECT_EQ(inherited.startup->capacity(), 16u);

  // A list that does not fit below 64 KB leaves the interpreter without an
  // environment.
  std::string big = "BIG=" + std::string(65536 - 4 - 256 - 16, 'b');
  const char* const large[] = {big.c_str(), nullptr};
  inherited = inherit_environments(large);
  EXPECT_FALSE(inherited.parent);
  EXPECT_TRUE(inherited.startup);
  big += std::string(256, 'b');
  const char* const larger[] = {big.c_str(), nullptr};
  inherited = inherit_environments(larger);
  EXPECT_FALSE(inherited.parent || inherited.startup);
}

}  // namespace
