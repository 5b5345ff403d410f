// The words a program started directly receives: wildcards matched against
// the file names as a POSIX shell matches them, before the stage's
// redirections are carried out, and argv[0] as the command wrote it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "menu/runner/xsystem.h"
#include "tests/unit/runner/runner_fixture.h"

namespace {

namespace fs = runner_test::fs;
using runner_test::kProbe;
using runner_test::write_file;
using Strings = std::vector<std::string>;

class Words : public runner_test::RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    for (const char* name :
         {"b.m", "a.m", "x y.m", ".hidden.m", "c.txt", "sub/d.m", "\x83\x5Cx.m", "[a].m"}) {
      fs::create_directories(path(name).parent_path());
      write_file(path(name), "");
    }
  }

  // The arguments after argv[0] that the probe got for the words.
  Strings arguments_for(const std::string& words) {
    std::string line = "argv_probe " + words + " > out";
    EXPECT_EQ(xsystem(line.c_str()).status, 0) << line;
    Strings argv = report_in("out").argv;
    fs::remove(path("out"));
    return argv.empty() ? argv : Strings(argv.begin() + 1, argv.end());
  }
};

TEST_F(Words, WildcardsAreReplacedByTheNamesTheyMatchInByteOrder) {
  struct {
    const char* words;
    Strings arguments;  // as the probe writes them (\\ for a backslash, \xHH)
  } cases[] = {
      // words              arguments
      {"*.m", {"[a].m", "a.m", "b.m", "x y.m", "\\x83\\\\x.m"}},
      {"?.m", {"a.m", "b.m"}},
      {"[ab].m", {"a.m", "b.m"}},
      {"[!ab].txt", {"c.txt"}},
      {"sub/*", {"sub/d.m"}},
      {"*/d.?", {"sub/d.m"}},
      {"c.* a.m", {"c.txt", "a.m"}},
      // A name that begins with '.' only for a '.' written there.
      {".*.m", {".hidden.m"}},
      {".*", {".hidden.m"}},  // not "." and ".."
      {"sub/.*", {"sub/.*"}},
      // A word that matches nothing stays as it is.
      {"*.none", {"*.none"}},
      {"nosub/*", {"nosub/*"}},
      // Quoted wildcards, and the second byte of a double-byte character,
      // stand for themselves.
      {"\"*.m\"", {"*.m"}},
      {"\"*\".m", {"*.m"}},
      {"\"[a]\".m", {"[a].m"}},
      {"\\\"*.m\\\"", {"\"*.m\""}},
      {"\x83\x5C*", {"\\x83\\\\x.m"}},
      {"\"\x83\x5C\"*", {"\\x83\\\\x.m"}},
      // A backslash is an ordinary byte here, not an escape.
      {"\\*.m", {"\\\\*.m"}},
  };
  for (const auto& c : cases) EXPECT_EQ(arguments_for(c.words), c.arguments) << c.words;
}

TEST_F(Words, WordsAreExpandedBeforeTheRedirectionsAndTheSearch) {
  // The output file does not exist yet when the words are matched.
  fs::create_directory(path("new"));
  EXPECT_EQ(xsystem("argv_probe new/* > new/out").status, 0);
  EXPECT_EQ(runner_test::parse_report(runner_test::read_file(path("new/out"))).argv,
            Strings({"argv_probe", "new/*"}));
}

TEST_F(Words, TheInterpreterGetsTheWordsAsWrittenAndMatchesThemItself) {
  setenv("COMSPEC", kProbe.c_str(), 1);
  EXPECT_EQ(xsystem("dir *.m > out").status, 0);
  EXPECT_EQ(report_in("out").argv, Strings({kProbe, "-c", "dir *.m "}));
}

TEST_F(Words, ArgvZeroIsTheProgramWordAsWritten) {
  fs::create_directory(path("bin"));
  runner_test::install_probe(path("bin/tool"));
  runner_test::install_probe(path("bin/other.exe"));
  for (const char* word : {"argv_probe", "bin/tool", "./bin/../bin/tool", "bin/other"}) {
    std::string line = std::string(word) + " > out";
    EXPECT_EQ(xsystem(line.c_str()).status, 0) << word;
    EXPECT_EQ(report_in("out").argv.at(0), word);
  }
}

}  // namespace
