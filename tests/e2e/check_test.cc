// menu --check as its user meets it: one line on standard output for each
// problem of the menu files, in the files' order, and an exit code for the
// script that runs it; and --help and --version of both programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/pipe_run.h"
#include "tests/support/temp_dir.h"

namespace {

using pipe_run::run_menu;
using pipe_run::RunResult;
using pipe_run::usage;

class CheckE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.made()); }
  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(temp_.file(name)).parent_path());
    temp_.write_file(name, bytes);
  }
  RunResult check(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), {"menu", "--check"});
    return run_menu({.argv = args, .env = env, .cwd = temp_.path()});
  }
  TempDir temp_{"check_e2e"};
};

// A menu's first lines, for the cases that only add to it.
const std::string kHead = "#m (1,1)\r\n'T', 0\r\n";

struct BrokenFile {
  const char* what;
  std::string bytes;    // the file b.m
  std::string printed;  // what --check b prints
};

TEST_F(CheckE2eTest, EachProblemOnItsLine) {
  std::string many_menus;
  for (int i = 0; i < 33; ++i) many_menus += "#a" + std::to_string(i) + " (1,1)\r\n'T', 0\r\n";
  const std::string long_line = "'" + std::string(125, 'x') + "'";
  const BrokenFile cases[] = {
      {"unquoted label", kHead + "Editor, !'vi'\r\n",
       "b.m(3): line ignored: the label \"Editor\" is not quoted\n"},
      {"missing comma", kHead + "'Edit' !'vi'\r\n",
       "b.m(3): a comma is missing before \"!'vi'\": the rest of the line is ignored\n"},
      {"unclosed quote", kHead + "'Edit, 1\r\n",
       "b.m(3): the quote of the label is not closed: it takes the rest of the line\n"},
      {"unclosed command", kHead + "'Edit', !'vi x\r\n",
       "b.m(3): the quote of the command is not closed: it takes the rest of the line\n"},
      {"header without its blank", kHead + "#x(1,1)\r\n",
       "b.m(3): line ignored: not a header (a blank must stand between the name and '(')\n"},
      {"header with a blank before ','", kHead + "#x (1 ,1)\r\n",
       "b.m(3): line ignored: not a header (the position is written (x,y), with no blank before "
       "',' or ')')\n"},
      {"header without ')'", "#m (1,1[20]\r\n'T', 0\r\n",
       "b.m(1): the header's position has no ')': the menu's size is automatic\n"},
      {"size not a number", "#m (1,1)[ab*3]\r\n'T', 0\r\n",
       "b.m(1): the size \"[ab*3]\" is not [w*h] or [w]*h in numbers: the menu's size is "
       "automatic\n"},
      {"height not a number", "#m (1,1)[30*x]\r\n'T', 0\r\n",
       "b.m(1): the size \"[30*x]\" is not [w*h] or [w]*h in numbers: taken as width 30, height "
       "automatic\n"},
      {"size after a blank", "#m (1,1) [30*8]\r\n'T', 0\r\n",
       "b.m(1): the size \"[30*8]\" is not read: no blank may stand before '['\n"},
      {"line in no menu", kHead + "\r\n'Lost', 1\r\n",
       "b.m(4): line ignored: it is in no menu (an empty line or a line of blanks ended the menu "
       "before it)\n"},
      {"unknown directive", "#ansi NEC\r\n" + kHead,
       "b.m(1): line ignored: no directive is named \"ansi\"\n"},
      {"a shell comment", "# my menu\r\n" + kHead,
       "b.m(1): line ignored: no header or directive (comments begin with ';')\n"},
      {"mark not punctuation", "#MARK a\r\n" + kHead,
       "b.m(1): line ignored: the new mark is not a punctuation character\n"},
      {"jump to no menu", kHead + "'Sub', #sub\r\n",
       "b.m(3): the item \"Sub\" jumps to #sub, which no file defines: choosing it ends the run\n"},
      {"escape to no menu", "#m (1,1)\r\n'T', #back\r\n",
       "b.m(2): the item \"T\" jumps to #back, which no file defines: choosing it ends the run\n"},
      {"companion of no menu", kHead + "+, #bar\r\n",
       "b.m(3): the companion menu #bar is defined by no file: opening #m ends the run\n"},
      {"two menus of one name", kHead + "\r\n#m (5,5)\r\n'U', 0\r\n",
       "b.m(4): the menu #m is defined again (first in b.m(1)): jumps go to the first\n"},
      {"time-out on two items", kHead + "'A', 1, \"10\r\n'B', 2, 5\"\r\n",
       "b.m(4): a time-out on a second item of the menu (also on line 3): only the last one "
       "counts\n"},
      {"unknown frame style", "#line XYZ\r\n" + kHead,
       "b.m(1): no frame style is named \"XYZ\": line ignored\n"},
      {"label wider than the menu", "#m (1,1)[5]\r\n'T', 0\r\n'Too wide', 1\r\n",
       "b.m(3): the label \"Too wide\" takes 8 columns, more than the menu's width 5: it is cut\n"},
      {"menu of no width", kHead + "\r\n#e (1,1)\r\n'', 0\r\n",
       "b.m(4): the menu #e has no width (no label has a text): opening it ends the run\n"},
      // The errors that end a run, with the run's own message; the reading
      // stops there, as the run's does.
      {"a fifth key", kHead + "'A', 1, a, b, c, d, e\r\n'Sub', #sub\r\n",
       "b.m(3): item option over 4. 'A', 1, a, b, c, d, e\n"},
      {"syntax error", kHead + "'Run', mi\r\n", "b.m(3): item syntax error. 'Run', mi\n"},
      {"return code", kHead + "'Quit', 300\r\n", "b.m(3): item return code error. 'Quit', 300\n"},
      {"jump without a name", kHead + "'Back', #\r\n", "b.m(3): item number error. 'Back', #\n"},
      {"line too long", kHead + long_line + ",\r\n",
       "b.m(3): line too long. " + long_line.substr(0, 126) + "\n"},
      {"33 menus", many_menus, "b.m(65): MENUMAX over!\n"},
      // The file's own texts reach the terminal quoted.
      {"control functions", kHead + "'\x1b]0;x\x07', #z\r\n",
       "b.m(3): the item \"?]0;x?\" jumps to #z, which no file defines: choosing it ends the "
       "run\n"},
  };
  for (const BrokenFile& c : cases) {
    SCOPED_TRACE(c.what);
    write("b.m", c.bytes);
    const RunResult result = check({"b"});
    EXPECT_EQ(result.out, c.printed);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.code, 1);
  }
}

TEST_F(CheckE2eTest, ACleanFileGivesNothingAndZero) {
  write("tools.m",
        "; my tools\r\n#1 (10,5)[20*4]\r\n'Tools', 0\r\n'Build', 1, b\r\n'Test', 2, \"30\r\n-\r\n"
        "'More', #more\r\n\r\n#more (14,8)\r\n'More', #1\r\n'Shell', !'sh'\r\n");
  // A check writes no file, not even the one a run leaves for MENUENV.
  const RunResult result = check({"tools", "#more", "-M#"}, {"MENUENV=env.sh"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.code, 0);
  EXPECT_FALSE(temp_.exists("env.sh"));
}

TEST_F(CheckE2eTest, FilesInTheirOrderAndTheStartMenu) {
  write("a.m", "#main (1,1)\r\n'Main', 0\r\n'Sub', #sub\r\nlost line\r\n");
  write("b.m", "#sub (1,1)\r\n'Sub', #main\r\n'Main', #mian\r\n");
  // The jump to sub is good once b.m is read; the typo in b.m is not.
  RunResult result = check({"a", "b", "#start"});
  EXPECT_EQ(result.out,
            "a.m(4): line ignored: the label \"lost\" is not quoted\n"
            "b.m(3): the item \"Main\" jumps to #mian, which no file defines: choosing it ends "
            "the run\n"
            "menu: no menu is named #start: a run starts with #main\n");
  EXPECT_EQ(result.code, 1);
  // The mark of -M holds for the start menu and the jumps.
  write("c.m", "%main (1,1)\r\n'Main', 0\r\n'Sub', %sub\r\n");
  result = check({"-M%", "c", "%main"});
  EXPECT_EQ(result.out,
            "c.m(3): the item \"Sub\" jumps to %sub, which no file defines: choosing it ends the "
            "run\n");
  write("none.m", "; nothing yet\r\n");
  result = check({"none"});
  EXPECT_EQ(result.out, "menu: the files define no menu: a run shows its usage text\n");
  EXPECT_EQ(result.code, 1);
}

// The check reads what a run reads, and no more: the terminal's file only
// beside the program or in MENUPATH, and nothing after an error that would
// end the run.
TEST_F(CheckE2eTest, ReadsTheFilesARunReads) {
  write("good.m", "#1 (1,1)\r\n'Main', 0\r\n");
  write("xterm-256color.m", "#KEY\r\nplanted, 1\r\n");
  RunResult result = check({"good"}, {"TERM=xterm-256color"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.code, 0);
  write("lib/xterm-256color.m", "#1 (1,1)\r\n'Term', 0\r\nEditor, 1\r\n");
  result = check({"good"}, {"TERM=xterm-256color", "MENUPATH=" + temp_.file("lib")});
  EXPECT_EQ(result.out, temp_.file("lib") +
                            "/xterm-256color.m(3): line ignored: the label \"Editor\" is not "
                            "quoted\n" +
                            "good.m(1): the menu #1 is defined again (first in " +
                            temp_.file("lib") + "/xterm-256color.m(1)): jumps go to the first\n");
  // A run ends at the first file's error and never looks for the second.
  write("bad.m", "#m (1,1)\r\n'T', 0\r\n'Run', mi\r\n");
  result = check({"bad", "missing"});
  EXPECT_EQ(result.out, "bad.m(3): item syntax error. 'Run', mi\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.code, 1);
}

TEST_F(CheckE2eTest, AFileThatCannotBeRead) {
  write("a.m", "#m (1,1)\r\n'T', 0\r\nEditor, 1\r\n");
  const std::string first = "menu: tools.m: No such file or directory\n";
  RunResult result = check({"a", "tools"});
  EXPECT_EQ(result.code, 255);
  EXPECT_EQ(result.out, "a.m(3): line ignored: the label \"Editor\" is not quoted\n");
  EXPECT_EQ(result.err, first + usage("menu"));
  // A run says the same before its usage text, and so does a directory.
  result = run_menu({.argv = {"menu", "a", "tools"}, .cwd = temp_.path()});
  EXPECT_EQ(result.code, 255);
  EXPECT_EQ(result.err, first + usage("menu"));
  EXPECT_EQ(result.out, "");
  write("dir.m/x", "");
  result = check({"dir"});
  EXPECT_EQ(result.err, "menu: dir.m: Is a directory\n" + usage("menu"));
  // Without a file: the usage text alone.
  result = check({});
  EXPECT_EQ(result.code, 255);
  EXPECT_EQ(result.err, usage("menu"));
}

TEST_F(CheckE2eTest, HelpAndVersionOfBothPrograms) {
  struct Case {
    const char* program;
    std::vector<std::string> argv;
    std::string out;
  };
  const std::string help_more =
      "   --check : check the menu files, show and run nothing\n"
      "   --help, --version\n"
      "See menu(1).\n";
  const Case cases[] = {
      {MENU_BIN, {"./menu", "--help"}, usage("./menu") + help_more},
      // The options are read first: the mark of -M shows, nothing is read.
      {MENU_BIN, {"menu", "missing", "-M%", "--help"}, usage("menu", '%') + help_more},
      {MENU_BIN, {"menu", "--version"}, "menu 2.3\n"},
      {KEYSET_BIN,
       {"keyset", "--help"},
       "usage: keyset [--help | --version]\n"
       "Asks for each special key of the keyboard in turn and writes the codes\n"
       "they send as one KEY line into menu!.key in the current directory.\n"
       "See keyset(1).\n"},
      {KEYSET_BIN, {"keyset", "--version"}, "keyset 2.3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv.back());
    const RunResult result = run_menu({.argv = c.argv, .cwd = temp_.path(), .program = c.program});
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.code, 0);
    EXPECT_FALSE(temp_.exists("menu!.key")) << "no keys were recorded";
  }
}

}  // namespace
