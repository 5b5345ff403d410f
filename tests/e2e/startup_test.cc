// The menu program's start-up as a batch file sees it: the usage text, the
// messages on standard error and the exit codes, with nothing on standard
// output.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/pipe_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pipe_run::run_menu;
using pipe_run::RunResult;
using pipe_run::usage;

class StartupE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.made()); }
  void write(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  RunResult run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), "menu");
    return run_menu({.argv = args, .env = env, .cwd = dir_.string()});
  }
  TempDir temp_{"startup_e2e"};
  const fs::path dir_ = temp_.path();
};

const char kGoodMenu[] = "#main (1,1)\r\n'Main', 7\r\n'Entry', 1\r\n";

TEST_F(StartupE2eTest, NoArgumentsShowTheUsageTextAsTyped) {
  RunResult result = run_menu({.argv = {"./some/where/menu"}, .cwd = dir_.string()});
  EXPECT_EQ(result.code, 255);
  EXPECT_EQ(result.err, usage("./some/where/menu"));
  EXPECT_EQ(result.out, "");
  // Control characters of the path as typed are shown as '?'.
  result = run_menu({.argv = {"./\x1b]0;title\x07menu"}, .cwd = dir_.string()});
  EXPECT_EQ(result.err, usage("./?]0;title?menu"));
}

TEST_F(StartupE2eTest, UnusableCommandLines) {
  write("good.m", kGoodMenu);
  write("lib/myterm.m", kGoodMenu);
  const std::string menupath = "MENUPATH=" + (dir_ / "lib").string();
  write("empty.m", "; no menus here\r\n#VER 220\r\n");
  write("narrow.m", "#n (1,1)\r\n'', 0\r\n");
  write("nokey.m", "#k (1,1)\r\n'T', 0, ^@\r\n");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string first = "";  // the line before the usage text
  };
  const std::string missing = "menu: missing.m: No such file or directory\n";
  const Case cases[] = {
      // later files are not read once one is missing
      {{"good", "missing"}, {}, missing},
      {{"missing", "good"}, {}, missing},
      {{"#main"}, {"TERM=MyTerm", menupath}},  // the file read for TERM does not count
      {{"-V", "-3"}, {"TERM=myterm", menupath}},
      {{"empty"}, {}},   // no menu
      {{"narrow"}, {}},  // the start menu has no width
      {{"nokey"}, {}},   // its title has no key
      {{"good", "#n", "narrow"}, {}},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    RunResult result = run(c.args, c.env);
    EXPECT_EQ(result.code, 255);
    EXPECT_EQ(result.err, c.first + usage("menu"));
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(StartupE2eTest, CommandsWorkWhenStartedWithChildSignalIgnored) {
  write("cmd.m", "#c (1,1)\r\n'T', 0\r\n'Run', !'sh -c \"exit 3\"'\r\n");
  RunResult result = run_menu(
      {.argv = {"menu", "cmd"}, .cwd = dir_.string(), .input = "\r", .child_signal_ignored = true});
  EXPECT_EQ(result.code, 3) << result.err;
}

TEST_F(StartupE2eTest, MenuMarkFromOptionsAndTheTerminalFile) {
  const std::string missing = "menu: missing.m: No such file or directory\n";
  RunResult result = run({"missing", "-M%"});
  EXPECT_EQ(result.code, 255);
  EXPECT_EQ(result.err, missing + usage("menu", '%'));
  // TERM is lower-cased and read as a menu file before the arguments.
  write("lib/vt-test.m", "#MARK &\r\n");
  result = run({"missing"}, {"TERM=VT-Test", "MENUPATH=" + (dir_ / "lib").string()});
  EXPECT_EQ(result.err, missing + usage("menu", '&'));

  // -M without its character is a usage error, whatever else the line
  // holds; the text shows the mark in force and carries no NUL.
  write("good.m", kGoodMenu);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-M", "good"}, {"good", "-m"}}) {
    result = run(args);
    EXPECT_EQ(result.code, 255);
    EXPECT_EQ(result.err, usage("menu"));
  }
  result = run({"-M%", "good", "-M"});
  EXPECT_EQ(result.err, usage("menu", '%'));
  EXPECT_EQ(result.out, "");
}

TEST_F(StartupE2eTest, TheTerminalFileIsNotTakenFromTheCurrentDirectory) {
  // A file named after the terminal, left in the directory menu starts in,
  // would come first and replace the start menu.  Only one beside the
  // program or in MENUPATH is the terminal's own.
  const char planted[] = "#1 (1,1)\r\n'Planted', 9\r\n";
  write("real.m", "#1 (1,1)\r\n'Real', 7\r\n");
  write("xterm-256color.m", planted);
  auto start = [&](std::vector<std::string> env) {
    env.push_back("TERM=xterm-256color");
    return run_menu({.argv = {"menu", "real"}, .env = env, .cwd = dir_.string(), .input = "\x1b"});
  };
  RunResult result = start({});
  EXPECT_EQ(result.code, 7) << result.err;
  // In MENUPATH it is read, and its menu "1" comes first.
  write("lib/xterm-256color.m", planted);
  result = start({"MENUPATH=" + (dir_ / "lib").string()});
  EXPECT_EQ(result.code, 9) << result.err;
}

TEST_F(StartupE2eTest, MenuFileErrorsNameFileAndLine) {
  write("bad.m", "#m (1,1)\r\n'T', 0\r\n; a comment counts\r\n'RunResult', mi\r\n");
  RunResult result = run({"bad"});
  EXPECT_EQ(result.code, 255);
  EXPECT_EQ(result.err, "bad.m(4) item syntax error. 'RunResult', mi\n");
  EXPECT_EQ(result.out, "");
  // The path shown is the one the file was found under.
  write("lib/deep.m", "#m (1,1)\r\n'Back', #\r\n");
  result = run({"deep"}, {"MENUPATH=" + (dir_ / "lib").string()});
  EXPECT_EQ(result.code, 255);
  EXPECT_EQ(result.err, (dir_ / "lib").string() + "/deep.m(2) item number error. 'Back', #\n");
}

TEST_F(StartupE2eTest, MenumaxOverAcrossFiles) {
  std::string first, second;
  for (int i = 0; i < 20; ++i) first += "#a" + std::to_string(i) + " (1,1)\r\n'T', 0\r\n";
  for (int i = 0; i < 13; ++i) second += "#b" + std::to_string(i) + " (1,1)\r\n'T', 0\r\n";
  write("first.m", first);
  write("second.m", second);
  RunResult result = run({"first", "second"});
  EXPECT_EQ(result.code, 255);
  EXPECT_EQ(result.err, "MENUMAX over!\r\n");
  EXPECT_EQ(result.out, "");
}

TEST_F(StartupE2eTest, HostileFilesEndInAMessageOrAStart) {
  std::string noise;
  unsigned state = 12345;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1103515245 + 12345;
    noise += static_cast<char>(state >> 16);
  }
  write("noise.m", noise);
  write("nul.m", std::string("#m (1,1)\r\n'T\0', 0\r\n", 18) + std::string(1000, '\0'));
  write("wide.m", "#m (1,1)\r\n'T', 0\r\n" + std::string(1 << 20, 'w') + "\r\n");
  std::string many = "#m (1,1)\r\n'T', 0\r\n";
  for (int i = 0; i < 100000; ++i) many += ";\r\n";
  write("many.m", many);
  for (const char* name : {"noise", "nul", "wide", "many"}) {
    RunResult result = run({name}, {});
    SCOPED_TRACE(name);
    EXPECT_NE(result.code, -1) << "hung";
    EXPECT_TRUE(result.code == 255 || result.code == 0 || result.code == 7) << result.code;
    EXPECT_EQ(result.err.find("ERROR: AddressSanitizer"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("runtime error"), std::string::npos) << result.err;
  }
}

TEST_F(StartupE2eTest, AGoodFileStarts) {
  write("good.m", kGoodMenu);
  RunResult result = run_menu({.argv = {"menu", "good"}, .cwd = dir_.string(), .input = "\x1b"});
  EXPECT_NE(result.code, 255);
  EXPECT_NE(result.code, -1);
  EXPECT_EQ(result.err.find("ver 2.3"), std::string::npos) << result.err;
}

}  // namespace
