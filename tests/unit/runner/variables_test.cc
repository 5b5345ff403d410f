// Variable references: expansion and lookup.
#include <cstring>

#include "base/environment.h"
#include "tests/unit/runner/environment_fixture.h"

namespace {

// Checks how $(NAME) references are replaced and how a name is looked up, with the variables
// spread over a parent block and the process's own environment. Before each test the fixture
// builds the block and puts one further name into the own environment only, so a result shows
// which of the two answered. Tests of plain expansion go through expand, which surrounds
// expand_variables with checks on the buffer; the tests of expand_command and lookup_variable call
// them directly.
class VariablesTest : public EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    // The size cases below count on C:\USR being six bytes, so that it fills a buffer of 7 with
    // its null.
    build({"HOME=C:\\USR", "TABBED=a\tb", "EMPTY="}, 128);
    setenv("HOME_ONLY_OWN", "own", 1);
  }
  std::string expand(const char* source, int blank_controls, size_t size = 128,
                     char esc_mark = '$') {
    // Four bytes beyond the size passed on act as a guard: a write past the end changes a '#'.
    std::vector<char> buffer(size + 4, '#');
    char* result = expand_variables(buffer.data(), size, source, blank_controls, esc_mark);
    EXPECT_EQ(result, buffer.data());
    EXPECT_EQ(std::string(buffer.data() + size, 4), "####") << "wrote past the buffer";
    return buffer.data();
  }
};

struct ExpandCase {
  const char* source;
  int blank_controls;
  const char* expected;
};

// A name runs to the first ')'. In "$($(HOME))" it is therefore "$(HOME", which no variable has,
// so the reference gives nothing and the second ')' is left as text.
TEST_F(VariablesTest, ExpandsReferences) {
  const ExpandCase cases[] = {
      // source                   blank  expected
      {"cd $(home)", 0, "cd C:\\USR"},  // the name is upper-cased
      {"$(NOSUCH)x", 0, "x"},
      {"$HOME", 0, "$HOME"},
      {"$(HOME", 0, "$(HOME"},
      {"a$(HOME_ONLY_OWN)b", 0, "aownb"},  // the own environment, second
      {"$()x$(EMPTY)y", 0, "xy"},
      {"$(HOME)$(HOME)", 0, "C:\\USRC:\\USR"},
      {"$$(HOME)", 0, "$C:\\USR"},
      {"$(HOME)) (x", 0, "C:\\USR) (x"},
      {"$($(HOME))", 0, ")"},  // references do not nest
      {"a\tb\x7f"
       "c",
       1, "a b c"},
      {"a\tb", 0, "a\tb"},
      {"[$(TABBED)]\t", 1, "[a\tb] "},  // values are not blanked
      {"\x82\xA0$(HOME)", 0,
       "\x82\xA0"
       "C:\\USR"},
  };
  for (const ExpandCase& c : cases) {
    EXPECT_EQ(expand(c.source, c.blank_controls), c.expected) << c.source;
  }
}

TEST_F(VariablesTest, ParentBlockComesBeforeOwnEnvironment) {
  // The same name with another value in the own environment, so that the answer tells which source
  // was searched first.
  setenv("HOME", "/home/own", 1);
  EXPECT_EQ(expand("$(HOME)", 0), "C:\\USR");
  // Without any parent environment the shell's start-up copy is searched, then
  // the own environment.
  drop_parent();
  EXPECT_EQ(expand("$(STARTUP)", 0), "yes");
  EXPECT_EQ(expand("$(HOME)", 0), "/home/own");
  std::string saved = "/root";
  if (const char* home = std::getenv("HOME")) saved = home;
  unsetenv("HOME");
  // No source holds HOME any more, and the reference vanishes as for any unknown name.
  EXPECT_EQ(expand("$(HOME)", 0), "");
  setenv("HOME", saved.c_str(), 1);
}

TEST_F(VariablesTest, FollowsTheEscapeMark) {
  EXPECT_EQ(expand("#(HOME) $(HOME)", 0, 128, '#'), "C:\\USR $(HOME)");
}

TEST_F(VariablesTest, LongNamesAreCutTo31Bytes) {
  std::string name(31, 'L');
  setenv(name.c_str(), "long", 1);
  // The name has 36 bytes. Its first 31 find the variable, the other five are skipped up to the
  // ')', and the '!' after it is kept.
  std::string source = "$(" + name + "ONGER)!";
  EXPECT_EQ(expand(source.c_str(), 0), "long!");
  unsetenv(name.c_str());
}

TEST_F(VariablesTest, ExpansionStopsAtTheBufferEnd) {
  // Size 6 leaves room for five bytes and the null: "ab" and the first three of the value.
  EXPECT_EQ(expand("ab$(HOME)cd", 0, 6), "abC:\\");
  EXPECT_EQ(expand("abcdefgh", 1, 6), "abcde");
  EXPECT_EQ(expand("$(HOME)", 0, 7), "C:\\USR");  // exact fit
  EXPECT_EQ(expand("$(HOME)x", 0, 7), "C:\\USR");
  EXPECT_EQ(expand("x", 0, 1), "");
}

TEST_F(VariablesTest, CommandExpansionMarksValuesAndRefusesWhatDoesNotFit) {
  struct Case {
    const char* source;
    size_t size;
    // False as soon as one byte is lost, though the text is still cut to the room and ended with a
    // null. A full buffer alone is no failure: "ab$(NOSUCH)" fits in 3.
    bool fits;
    const char* text;
    const char* mask;  // '1' for a byte from a value
  };
  const Case cases[] = {
      // source               size fits   text                 mask
      {"cd $(home)\t", 128, true, "cd C:\\USR ", "000 111111 0"},
      {"[$(TABBED)]", 128, true, "[a\tb]", "01110"},
      {"$(NOSUCH)$(EMPTY)x", 128, true, "x", "0"},
      {"$(HOME)", 7, true, "C:\\USR", "111111"},     // exact fit
      {"ab$(NOSUCH)", 3, true, "ab", "00"},          // nothing to add
      {"$(HOME)x", 7, false, "C:\\USR", "111111"},   // a byte too many
      {"ab$(HOME)cd", 6, false, "abC:\\", "00111"},  // a value cut
      {"abcdefgh", 6, false, "abcde", "00000"},
  };
  for (const Case& c : cases) {
    std::vector<char> text(c.size + 4, '#');
    // Filled with a byte that is neither 0 nor 1, so a mask position left unwritten shows up as
    // '?' in the marks.
    std::vector<char> mask(c.size + 4, '#');
    EXPECT_EQ(expand_command(text.data(), mask.data(), c.size, c.source, 1, '$'), c.fits)
        << c.source;
    EXPECT_EQ(std::string(text.data()), c.text) << c.source;
    std::string marks;
    for (size_t i = 0; text[i] != '\0'; ++i) marks += mask[i] == 1 ? '1' : mask[i] == 0 ? '0' : '?';
    std::string expected = c.mask;
    // The blanks in the expected masks only line them up with the words of the text.
    std::erase(expected, ' ');
    EXPECT_EQ(marks, expected) << c.source;
    EXPECT_EQ(std::string(text.data() + c.size, 4), "####") << "wrote past the buffer";
    EXPECT_EQ(std::string(mask.data() + c.size, 4), "####") << "mask past the buffer";
  }
}

TEST_F(VariablesTest, LookupMayOverlapTheName) {
  char buffer[128] = "%home";
  // The name lies inside the output buffer, so the lookup has to be done with it before the value
  // is written over it.
  EXPECT_TRUE(lookup_variable(buffer, sizeof buffer, buffer + 1));
  EXPECT_STREQ(buffer, "C:\\USR");

  char missing[128] = "%nosuch";
  EXPECT_FALSE(lookup_variable(missing, sizeof missing, missing + 1));
  EXPECT_STREQ(missing, "%NOSUCH");  // upper-cased in place, nothing written

  char small[4];
  char name[] = "HOME";
  // True means found, not whole: of the six bytes three fit beside the null. The name is a
  // writable array because the lookup upper-cases it in place.
  EXPECT_TRUE(lookup_variable(small, sizeof small, name));
  EXPECT_STREQ(small, "C:\\");
}

}  // namespace
