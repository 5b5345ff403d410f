// Command lines run through xsystem with real children: the probe reports
// its arguments, its descriptors and its input, and the tests check what it
// saw.  Every test also checks (in the fixture) that no descriptor of the
// test process moved or leaked.
#include "menu/runner/xsystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "menu/runner/redirection.h"
#include "platform/error_stream.h"
#include "platform/process.h"
#include "tests/unit/runner/runner_fixture.h"

namespace {

using runner_test::install_probe;
using runner_test::kProbe;
using runner_test::read_file;
using runner_test::write_file;
using Strings = std::vector<std::string>;

// argv[0] is the program word as the command wrote it.
const std::string kProbeWord = "argv_probe";

class Xsystem : public runner_test::RunnerTest {};

TEST_F(Xsystem, RunsTheProgramFoundAlongPathWithItsArguments) {
  EXPECT_EQ(xsystem("argv_probe a \"b c\"  d\\e > out").status, 0);
  runner_test::Report report = report_in("out");
  EXPECT_EQ(report.argv, Strings({kProbeWord, "a", "b c", "d\\\\e"}));
  EXPECT_EQ(report.exe, kProbe);
  EXPECT_EQ(report.fd[0], own_target(0));
  EXPECT_EQ(report.fd[1], path("out").string());
  EXPECT_EQ(report.fd[3], own_target(3));
  EXPECT_EQ(report.extra, runner_test::inheritable_above_nine());
  EXPECT_EQ(listing(), Strings({"out"}));
}

TEST_F(Xsystem, StatusWordCarriesTheLastStagesExitCode) {
  struct {
    const char* line;
    int status;
  } cases[] = {
      // line                                   status
      {"argv_probe @exit=3 > out", 0x0300},
      {"argv_probe @exit=0 > out", 0x0000},
      {"argv_probe @exit=255 > out", 0xFF00},
      {"argv_probe @signal=9 > out", (128 + 9) << 8},
      {"argv_probe @signal=15 > out", (128 + 15) << 8},
      {"nosuchprog", 0xFF00},
      {"", 0xFF00},
      {"argv_probe @exit=5 > out | nosuchprog", 0xFF00},
      {"nosuchprog | argv_probe @exit=4 > out", 0x0400},
      {"argv_probe @exit=1 | argv_probe @exit=2 > out", 0x0200},
  };
  for (const auto& c : cases) EXPECT_EQ(xsystem(c.line).status, c.status) << c.line;
  EXPECT_EQ(status_exit_code(0x8900), 137);
  EXPECT_EQ(status_exit_code(0x007F), 0);
}

TEST_F(Xsystem, ChildrenGetTheInterruptSignalBackAtItsDefault) {
  auto previous = std::signal(SIGINT, SIG_IGN);
  int status = xsystem("argv_probe @interrupt > out").status;
  std::signal(SIGINT, previous);
  EXPECT_EQ(status, (128 + SIGINT) << 8);
}

TEST_F(Xsystem, InputAndOutputRedirections) {
  write_file(path("in"), "b\na\n");
  EXPECT_EQ(xsystem("sort<in>out").status, 0);
  EXPECT_EQ(read_file(path("out")), "a\nb\n");

  // The first output redirection fixes the file and the mode.
  EXPECT_EQ(xsystem("argv_probe first > a > b").status, 0);
  EXPECT_EQ(report_in("a").argv.at(1), "first");
  EXPECT_FALSE(runner_test::fs::exists(path("b")));
  EXPECT_EQ(xsystem("argv_probe @say=one >> log > b").status, 0);
  EXPECT_EQ(xsystem("argv_probe @say=two >>log").status, 0);
  EXPECT_EQ(read_file(path("log")), "one\ntwo\n");
  EXPECT_FALSE(runner_test::fs::exists(path("b")));

  // A '<' inside quotes is an argument.
  EXPECT_EQ(xsystem("argv_probe \"x < in\" > out").status, 0);
  EXPECT_EQ(report_in("out").argv, Strings({kProbeWord, "x < in"}));
}

TEST_F(Xsystem, DuplicationsActAfterTheFileRedirections) {
  std::string out = path("out").string();
  for (const char* line : {"argv_probe @err=E 2>&1 > out", "argv_probe @err=E > out 2>&1"}) {
    EXPECT_EQ(xsystem(line).status, 0) << line;
    std::string text = read_file(path("out"));
    EXPECT_TRUE(text.starts_with("E\n")) << line;
    runner_test::Report report = runner_test::parse_report(text);
    EXPECT_EQ(report.fd[1], out) << line;
    EXPECT_EQ(report.fd[2], out) << line;
  }

  // Handles that were closed are closed again afterwards (the fixture
  // checks); a copy of a closed handle leaves the target as it was.
  std::vector<int> closed;
  for (int fd = 3; fd < 10; ++fd) {
    if (own_target(fd) == "-") closed.push_back(fd);
  }
  ASSERT_GE(closed.size(), 2u);
  std::string line = "argv_probe " + std::to_string(closed[0]) + ">&1 " +
                     std::to_string(closed[1]) + ">&" + std::to_string(closed[0]) + " > out";
  EXPECT_EQ(xsystem(line.c_str()).status, 0);
  runner_test::Report report = report_in("out");
  EXPECT_EQ(report.fd[closed[0]], out);
  EXPECT_EQ(report.fd[closed[1]], out);  // a copy of closed[0] as it stands then
  EXPECT_EQ(xsystem("argv_probe 1>&9 > out").status, 0);
  EXPECT_EQ(report_in("out").fd[1], own_target(9) != "-" ? own_target(9) : out);

  // Without a blank before it, 2>&1 is an argument and an output file.
  EXPECT_EQ(xsystem("argv_probe x2>&1").status, 0);
  EXPECT_EQ(report_in("&1").argv, Strings({kProbeWord, "x2"}));
}

TEST_F(Xsystem, AHandleOfTheShellsOwnStaysUninheritedAfterADuplicationOntoIt) {
  // The shell's own files (the console's pipe, a menu's text file) may sit
  // in 3 to 9; children never see them, not even after one command moved
  // such a handle for a while.
  int own = platform::handle_open(path("own").c_str(), platform::HandleMode::kWriteTruncate);
  ASSERT_GE(own, 3);
  ASSERT_LT(own, 10);
  std::string line = "argv_probe " + std::to_string(own) + ">&1 > out";
  EXPECT_EQ(xsystem(line.c_str()).status, 0);
  EXPECT_EQ(report_in("out").fd[own], path("out").string());
  EXPECT_EQ(xsystem("argv_probe > out2").status, 0);
  EXPECT_EQ(report_in("out2").fd[own], "-");
  platform::handle_close(own);
}

TEST_F(Xsystem, PipesJoinTheStages) {
  EXPECT_EQ(xsystem("argv_probe one 2>&1 | argv_probe two | argv_probe three > out").status, 0);
  runner_test::Report three = report_in("out");
  EXPECT_EQ(three.argv, Strings({kProbeWord, "three"}));
  ASSERT_TRUE(three.stdin_bytes.has_value());
  EXPECT_NE(three.stdin_bytes->find("argv[1]=two"), std::string::npos);
  EXPECT_NE(three.stdin_bytes->find("argv[1]=one"), std::string::npos);
  // The first stage wrote into a pipe, standard error with it; the second
  // read that pipe and wrote into another, which the third read.
  const std::string& two = *three.stdin_bytes;
  auto value = [](const std::string& text, const std::string& key) {
    size_t at = text.find(key);
    return at == std::string::npos
               ? std::string()
               : text.substr(at + key.size(), text.find(']', at) + 1 - at - key.size());
  };
  const std::string one = two.substr(two.find("stdin="));
  const std::string first_pipe = value(two, "fd0=");
  EXPECT_TRUE(first_pipe.starts_with("pipe:[")) << two;
  EXPECT_EQ(value(one, "fd1="), first_pipe);
  EXPECT_EQ(value(one, "fd2="), first_pipe);
  EXPECT_EQ(three.fd[0], value(two, "fd1="));
  EXPECT_NE(three.fd[0], first_pipe);
  EXPECT_EQ(listing(), Strings({"out"}));
}

TEST_F(Xsystem, StagesOwnRedirectionsOverrideThePipe) {
  write_file(path("in"), "from file\n");
  EXPECT_EQ(xsystem("argv_probe @say=lost > first | argv_probe > second").status, 0);
  EXPECT_EQ(read_file(path("first")), "lost\n");
  EXPECT_EQ(report_in("second").stdin_bytes, "");
  EXPECT_EQ(xsystem("argv_probe @say=piped | argv_probe < in > third").status, 0);
  EXPECT_EQ(report_in("third").stdin_bytes, "from file\\n");
}

TEST_F(Xsystem, QuotedAndDoubleByteBarsDoNotSplit) {
  EXPECT_EQ(xsystem("argv_probe \"a|b\" > out").status, 0);
  EXPECT_EQ(report_in("out").argv, Strings({kProbeWord, "a|b"}));
  // 0x83 0x7C is one Shift-JIS character whose second byte is '|'.
  EXPECT_EQ(xsystem("argv_probe \x83\x7C > out").status, 0);
  EXPECT_EQ(report_in("out").argv, Strings({kProbeWord, "\\x83|"}));
}

TEST_F(Xsystem, TenStagesLeaveNoDescriptorOrFileBehind) {
  std::string line = "argv_probe @say=hello";
  for (int i = 0; i < 8; ++i) line += " | argv_probe @cat";
  line += " | argv_probe > out";
  EXPECT_EQ(xsystem(line.c_str()).status, 0);
  runner_test::Report last = report_in("out");
  EXPECT_EQ(last.stdin_bytes, "hello\\n");
  EXPECT_EQ(last.extra, runner_test::inheritable_above_nine());
  EXPECT_EQ(listing(), Strings({"out"}));
}

TEST_F(Xsystem, ACdStageChangesDirectoryAtItsTurnAndWritesNothing) {
  runner_test::fs::create_directory(path("sub"));
  EXPECT_EQ(xsystem("cd sub | argv_probe > out").status, 0);
  EXPECT_EQ(report_in("sub/out").stdin_bytes, "");
  EXPECT_EQ(listing(), Strings({"sub"}));
  EXPECT_EQ(runner_test::fs::current_path(), path("sub"));
}

class Interpreter : public runner_test::RunnerTest {};

TEST_F(Interpreter, InternalCommandsAndBatchFilesGoToComspec) {
  setenv("COMSPEC", kProbe.c_str(), 1);
  struct {
    const char* line;
    Strings argv;
  } cases[] = {
      // line                   argv the interpreter sees
      {"dir /w > out", {kProbe, "-c", "dir /w "}},
      {"DIR/W>out", {kProbe, "-c", "DIR/W "}},
      {"echo. > out", {kProbe, "-c", "echo. "}},
      {"x.bat a b>out", {kProbe, "-c", "x.bat a b"}},
      {"sub/Y.BAT >out", {kProbe, "-c", "sub/Y.BAT "}},
      {"set \"a|b\" > out", {kProbe, "-c", "set \"a|b\" "}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xsystem(c.line).status, 0) << c.line;
    EXPECT_EQ(report_in("out").argv, c.argv) << c.line;
  }
}

TEST_F(Interpreter, WithoutComspecTheShellRunsThem) {
  EXPECT_EQ(xsystem("echo hi  there > out").status, 0);
  EXPECT_EQ(read_file(path("out")), "hi there\n");
  EXPECT_EQ(xsystem("exit 3").status, 0x0300);
}

TEST_F(Interpreter, AnInterpreterThatDoesNotStartGives127) {
  setenv("COMSPEC", "/nonexistent/shell", 1);
  EXPECT_EQ(xsystem("dir").status, 0x007F);
  EXPECT_EQ(xsystem("x.bat").status, 0x007F);
  EXPECT_EQ(status_exit_code(xsystem("dir").status), 0);
  // A batch file found along the search gives way to later candidates.
  runner_test::fs::create_directory(path("bin"));
  write_file(path("bin/tool.bat"), "");
  setenv("PATH", path("bin").c_str(), 1);
  EXPECT_EQ(xsystem("tool").status, 0x007F);
}

class ProgramSearch : public runner_test::RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    runner_test::fs::create_directory(path("bin"));
  }
};

TEST_F(ProgramSearch, ADirectoryWordTriesTheBareFileThenTheExtensions) {
  // argv[0] is the word as written; exe tells which file ran.
  install_probe(path("bin/tool.exe"));
  EXPECT_EQ(xsystem("bin/tool > out").status, 0);
  EXPECT_EQ(report_in("out").exe, path("bin/tool.exe"));
  EXPECT_EQ(report_in("out").argv.at(0), "bin/tool");

  // A directory named tool.com does not count; the bare file comes first.
  runner_test::fs::create_directory(path("bin/tool.com"));
  EXPECT_EQ(xsystem("bin/tool > out").status, 0);
  EXPECT_EQ(report_in("out").exe, path("bin/tool.exe"));
  install_probe(path("bin/tool"));
  EXPECT_EQ(xsystem("bin/tool > out").status, 0);
  EXPECT_EQ(report_in("out").exe, path("bin/tool"));

  // A bare file that may not be executed is passed over.
  runner_test::fs::permissions(
      path("bin/tool"), runner_test::fs::perms::owner_read | runner_test::fs::perms::owner_write);
  EXPECT_EQ(xsystem("bin/tool > out").status, 0);
  EXPECT_EQ(report_in("out").exe, path("bin/tool.exe"));

  // With an extension only that very file runs.
  EXPECT_EQ(xsystem("bin/tool.exe x > out").status, 0);
  EXPECT_EQ(report_in("out").argv, Strings({"bin/tool.exe", "x"}));
  EXPECT_EQ(xsystem("bin/other.exe").status, 0xFF00);
  EXPECT_EQ(xsystem("bin/").status, 0xFF00);
}

TEST_F(ProgramSearch, ABatchFileGoesToTheInterpreterAsWritten) {
  setenv("COMSPEC", kProbe.c_str(), 1);
  write_file(path("bin/job.bat"), "");
  EXPECT_EQ(xsystem("bin/job arg > out").status, 0);
  EXPECT_EQ(report_in("out").argv, Strings({kProbe, "-c", "bin/job arg "}));
}

TEST_F(ProgramSearch, OnlyPathIsSearchedWithEmptyElementsAndDotForTheCurrentDirectory) {
  // Programs planted in the current directory under the names of real ones.
  std::string bin = path("bin").string();
  install_probe(path("bin/tool"));
  install_probe(path("tool"));
  install_probe(path("ls.com"));
  struct {
    std::string path_variable;
    const char* word;
    std::string ran;  // the file that ran; empty: none of ours
  } cases[] = {
      // PATH                      word    file that ran
      {"/nonexistent:" + bin, "tool", path("bin/tool")},
      {bin + ":/usr/bin:/bin", "ls", ""},
      {":/nonexistent:" + bin, "tool", path("tool")},
      {bin + ":", "tool", path("bin/tool")},
      {"/nonexistent::" + bin, "tool", path("tool")},
      {"/nonexistent:.", "tool", path("tool")},
      {"/usr/bin:/bin:", "ls", ""},
      {":/usr/bin:/bin", "ls", path("ls.com")},
      {"", "tool", path("tool")},
  };
  for (const auto& c : cases) {
    setenv("PATH", c.path_variable.c_str(), 1);
    std::string line = std::string(c.word) + " > out";
    EXPECT_EQ(xsystem(line.c_str()).status, 0) << c.path_variable << ": " << c.word;
    runner_test::Report report = report_in("out");
    EXPECT_EQ(report.exe, c.ran) << c.path_variable << ": " << c.word;
    if (!c.ran.empty()) {
      EXPECT_EQ(report.argv.at(0), c.word);
    }
  }
  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(xsystem("tool").status, 0xFF00);

  // Without PATH the system's standard path is searched, not ".".
  unsetenv("PATH");
  EXPECT_EQ(xsystem("tool").status, 0xFF00);
  EXPECT_EQ(xsystem("true").status, 0);
  install_probe(path("bin/named.exe"));
  setenv("PATH", bin.c_str(), 1);
  EXPECT_EQ(xsystem("named.exe > out").status, 0);
  EXPECT_EQ(report_in("out").exe, path("bin/named.exe"));
}

TEST_F(ProgramSearch, AFileWithoutInterpreterLineRunsInTheShell) {
  write_file(path("bin/script"), "printf '%s\\n' \"$@\" > script-out\n");
  runner_test::fs::permissions(path("bin/script"), runner_test::fs::perms::owner_all);
  EXPECT_EQ(xsystem("bin/script one \"two three\"").status, 0);
  EXPECT_EQ(read_file(path("script-out")), "one\ntwo three\n");
}

// cd and chdir are done by the shell itself.
class ChangeDirectory : public runner_test::RunnerTest {};

std::string captured_errors;
void capture(const char* bytes, size_t length) { captured_errors.append(bytes, length); }

TEST_F(ChangeDirectory, ChangesTheShellsOwnDirectory) {
  runner_test::fs::create_directories(path("sub/deeper"));
  runner_test::fs::create_directory(path("with blank"));
  struct {
    const char* line;
    const char* directory;  // relative to the test directory
  } steps[] = {
      {"cd sub", "sub"}, {"CD deeper", "sub/deeper"},        {"cd..", "sub"},
      {"chdir ..", ""},  {"cd\"with blank\"", "with blank"}, {"cd ../sub", "sub"},
      {"chdir/", "/"},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(xsystem(step.line).status, 0) << step.line;
    std::string expected =
        step.directory[0] == '/' ? step.directory : (dir_ / step.directory).lexically_normal();
    if (expected.ends_with('/') && expected.size() > 1) expected.pop_back();
    EXPECT_EQ(runner_test::fs::current_path().string(), expected) << step.line;
  }
}

TEST_F(ChangeDirectory, WithoutADirectoryItPrintsTheCurrentOne) {
  EXPECT_EQ(xsystem("cd > out").status, 0);
  EXPECT_EQ(read_file(path("out")), dir_.string() + "\n");
  EXPECT_EQ(xsystem("chdir | argv_probe > out2").status, 0);
  EXPECT_EQ(report_in("out2").stdin_bytes, dir_.string() + "\\n");
}

TEST_F(ChangeDirectory, AFailureReportsTheSystemsText) {
  captured_errors.clear();
  platform::set_error_sink(capture);
  EXPECT_EQ(xsystem("cd nosuch").status, 0x0100);
  platform::set_error_sink(nullptr);
  EXPECT_EQ(captured_errors, "cd: nosuch: No such file or directory\n");
  EXPECT_EQ(runner_test::fs::current_path(), dir_);
}

}  // namespace
