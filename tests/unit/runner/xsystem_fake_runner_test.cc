// The command runner over a fake process runner: which program file and
// argument vector a line would start, where each pipeline stage's handles
// point when it starts, that every stage starts before the first is waited
// for and each pipe end is closed once its stage has started, the status
// word a child's end gives, and how a start that fails is told.  Nothing is started; the files the
// search looks at are real (empty) files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "menu/runner/xsystem.h"
#include "platform/error_stream.h"
#include "tests/support/fake_process_runner.h"
#include "tests/unit/runner/runner_fixture.h"

namespace {

namespace fs = runner_test::fs;
using runner_test::write_file;

std::string messages;
void capture(const char* bytes, size_t length) { messages.append(bytes, length); }

class FakeRunner : public runner_test::RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    fs::create_directory(path("bin"));
    setenv("PATH", path("bin").c_str(), 1);
    messages.clear();
    platform::set_error_sink(capture);
  }
  void TearDown() override {
    platform::set_error_sink(nullptr);
    RunnerTest::TearDown();
  }
  // An empty file; executable unless told otherwise.
  void make_file(const std::string& name, bool executable = true) {
    write_file(path(name), "");
    fs::permissions(path(name), executable ? fs::perms::owner_all : fs::perms::owner_read);
  }
  std::string bin(const std::string& name) const { return path("bin/" + name).string(); }

  FakeProcessRunner runner_;
};

TEST_F(FakeRunner, TheSearchStartsTheFileItFindsWithTheWordAsArgvZero) {
  struct Case {
    const char* line;
    std::vector<const char*> files;  // under the test directory; "-" ends: not executable
    std::string path;                // relative to the test directory, or absolute
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      // line                 files                         path            argv
      {"tool a  \"b c\"", {"bin/tool"}, "bin/tool", {"tool", "a", "b c"}},
      {"TOOL", {"bin/TOOL.exe", "bin/TOOL.com"}, "bin/TOOL.com", {"TOOL"}},
      {"tool", {"bin/tool-", "bin/tool.exe"}, "bin/tool.exe", {"tool"}},
      {"bin/tool.com x", {"bin/tool.com"}, "./bin/tool.com", {"bin/tool.com", "x"}},
      {"dir /w", {}, "/bin/sh", {"/bin/sh", "-c", "dir /w"}},
      {"job.bat 1", {"bin/job.bat"}, "/bin/sh", {"/bin/sh", "-c", "job.bat 1"}},
      {"tool *.txt", {"bin/tool", "b.txt", "a.txt"}, "bin/tool", {"tool", "a.txt", "b.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove_all(path("bin"));
    fs::create_directory(path("bin"));
    for (std::string file : c.files) {
      bool executable = !file.ends_with("-");
      if (!executable) file.pop_back();
      make_file(file, executable);
    }
    size_t before = runner_.runs().size();
    EXPECT_EQ(xsystem(c.line).status, 0);
    ASSERT_EQ(runner_.runs().size(), before + 1);
    const FakeProcessRunner::Run& run = runner_.runs().back();
    std::string expected = c.path.starts_with("/")    ? c.path
                           : c.path.starts_with("./") ? c.path.substr(2)
                                                      : path(c.path).string();
    EXPECT_EQ(run.path, expected);
    EXPECT_EQ(run.argv, c.argv);
  }
  EXPECT_EQ(messages, "");
}

TEST_F(FakeRunner, EachStageStartsOnThePipeTheStageBeforeWrites) {
  for (const char* name : {"bin/one", "bin/two", "bin/three"}) make_file(name);
  write_file(path("in.txt"), "input\n");
  runner_.child(FakeProcessRunner::writes("from one\n"))
      .child(FakeProcessRunner::writes("from two\n"));

  EXPECT_EQ(xsystem("one <in.txt | two 2>&1 | three >out.txt").status, 0);

  const std::vector<FakeProcessRunner::Run>& runs = runner_.runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].handles[0], path("in.txt").string());
  EXPECT_EQ(runs[0].input, "input\n");
  EXPECT_TRUE(runs[0].handles[1].starts_with("pipe:[")) << runs[0].handles[1];
  EXPECT_EQ(runs[1].handles[0], runs[0].handles[1]);
  EXPECT_TRUE(runs[1].handles[1].starts_with("pipe:[")) << runs[1].handles[1];
  EXPECT_NE(runs[1].handles[1], runs[0].handles[1]);
  EXPECT_EQ(runs[1].handles[2], runs[1].handles[1]);
  EXPECT_EQ(runs[2].handles[0], runs[1].handles[1]);
  EXPECT_EQ(runs[2].handles[1], path("out.txt").string());
  // Each stage reads what the one before wrote, and then the pipe's end:
  // the shell holds no write end of it any more.
  EXPECT_EQ(runs[1].input, "from one\n");
  EXPECT_TRUE(runs[1].input_ended);
  EXPECT_EQ(runs[2].input, "from two\n");
  EXPECT_TRUE(runs[2].input_ended);
  // Handles no stage redirects are the shell's own.
  for (const FakeProcessRunner::Run& run : runs) {
    for (int handle = 3; handle < 10; ++handle) EXPECT_EQ(run.handles[handle], own_target(handle));
  }
  EXPECT_EQ(runs[0].handles[2], own_target(2));
  EXPECT_EQ(listing(), (std::vector<std::string>{"bin", "in.txt", "out.txt"}));
}

TEST_F(FakeRunner, EveryStageStartsBeforeTheFirstIsWaitedFor) {
  for (const char* name : {"bin/one", "bin/two"}) make_file(name);
  // A stage that does not start (cd, a missing program) takes its turn
  // without a child; the stage after it reads the end of its pipe at once.
  EXPECT_EQ(xsystem("one | cd . | two | nosuch | two").status, 0);
  EXPECT_EQ(xsystem("one | nosuch").status, 0xFF00);
  // The starts and the waits in their order, then what ran.
  std::vector<std::string> calls = runner_.calls();
  for (const FakeProcessRunner::Run& run : runner_.runs()) calls.push_back("ran " + run.path);
  const std::string one = "ran " + bin("one");
  const std::string two = "ran " + bin("two");
  EXPECT_EQ(calls, (std::vector<std::string>{"start 0", "start 1", "start 2", "wait 0", "wait 1",
                                             "wait 2", "start 3", "wait 3", one, two, two, one}));
  const std::vector<FakeProcessRunner::Run>& runs = runner_.runs();
  for (size_t i : {1, 2}) {
    EXPECT_EQ(runs[i].input, "");
    EXPECT_TRUE(runs[i].input_ended) << i;
  }
  EXPECT_EQ(messages, "menu: nosuch: command not found\nmenu: nosuch: command not found\n");
}

TEST_F(FakeRunner, TheLastStagesEndGivesTheStatusWord) {
  struct Case {
    const char* line;
    std::vector<FakeProcessRunner::ChildEnd> ends;
    int status;
  };
  const Case cases[] = {
      // line        ends of the stages in turn                                  status
      {"tool", {FakeProcessRunner::exited(0)}, 0x0000},
      {"tool", {FakeProcessRunner::exited(3)}, 0x0300},
      {"tool", {FakeProcessRunner::exited(255)}, 0xFF00},
      {"tool", {FakeProcessRunner::signalled(9)}, 0x8900},
      {"tool", {FakeProcessRunner::signalled(15)}, 0x8F00},
      {"tool | tool", {FakeProcessRunner::exited(5), FakeProcessRunner::exited(0)}, 0x0000},
      {"tool | tool", {FakeProcessRunner::exited(0), FakeProcessRunner::signalled(2)}, 0x8200},
      {"dir", {FakeProcessRunner::exited(1)}, 0x0100},
  };
  make_file("bin/tool");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FakeProcessRunner runner;
    for (FakeProcessRunner::ChildEnd end : c.ends) runner.child(FakeProcessRunner::ends(end));
    EXPECT_EQ(xsystem(c.line).status, c.status);
    EXPECT_EQ(runner.runs().size(), c.ends.size());
  }
  EXPECT_EQ(messages, "");
}

TEST_F(FakeRunner, AStartThatFailsIsToldAndTheSearchGoesOn) {
  fs::create_directory(path("later"));
  make_file("bin/tool");
  make_file("later/tool");
  setenv("PATH", (path("bin").string() + ":" + path("later").string()).c_str(), 1);

  // The first candidate does not start: the next one along PATH runs.
  runner_.child(FakeProcessRunner::start_fails(EACCES));
  EXPECT_EQ(xsystem("tool").status, 0);
  ASSERT_EQ(runner_.runs().size(), 2u);
  EXPECT_EQ(runner_.runs()[1].path, path("later/tool").string());
  EXPECT_EQ(messages, "");

  // None starts: the first failure is named.
  FakeProcessRunner none;
  none.child(FakeProcessRunner::start_fails(E2BIG)).child(FakeProcessRunner::start_fails(EIO));
  EXPECT_EQ(xsystem("tool").status, 0xFF00);
  EXPECT_EQ(messages, "menu: " + bin("tool") + ": " + std::strerror(E2BIG) + "\n");

  // One that started and cannot be waited for is named with that failure.
  messages.clear();
  FakeProcessRunner lost;
  lost.child(FakeProcessRunner::wait_fails(ECHILD));
  EXPECT_EQ(xsystem("tool").status, 0xFF00);
  EXPECT_EQ(messages, "menu: " + bin("tool") + ": " + std::strerror(ECHILD) + "\n");

  // An interpreter that does not start gives the no-interpreter status.
  messages.clear();
  FakeProcessRunner no_shell;
  no_shell.child(FakeProcessRunner::start_fails(ENOENT));
  EXPECT_EQ(xsystem("dir").status, 0x007F);
  EXPECT_EQ(messages, std::string("menu: /bin/sh: ") + std::strerror(ENOENT) + "\n");
}

// A runner that cannot allocate what a line needs hands the failure back
// at once: nothing starts, nothing is told, no file is left, every
// handle is where it was (the fixture checks), and the next call runs.
void* no_block(size_t, size_t) { return nullptr; }
void* no_growth(void*, size_t) { return nullptr; }

TEST_F(FakeRunner, ARunnerOutOfMemoryRunsNothingAndSaysWhy) {
  make_file("bin/tool");
  const std::string long_line = "tool " + std::string(200, 'a') + " | tool";
  struct {
    const char* line;
    RunnerSettings settings;
    const char* message;
  } cases[] = {
      // line               allocation               the failure's message
      {"tool | tool", {no_block, nullptr}, kMsgAllocFailed},
      {long_line.c_str(), {nullptr, no_growth}, kMsgGrowFailed},
  };
  for (const auto& c : cases) {
    const XsystemResult result = xsystem(c.line, nullptr, c.settings);
    ASSERT_TRUE(result.failure.has_value()) << c.line;
    EXPECT_EQ(result.failure->exit_code, 1);
    EXPECT_STREQ(result.failure->message, c.message);
    EXPECT_TRUE(runner_.runs().empty());
    EXPECT_EQ(messages, "");
    EXPECT_EQ(listing(), std::vector<std::string>{"bin"});
  }
  const XsystemResult after = xsystem("tool | tool");
  EXPECT_FALSE(after.failure.has_value());
  EXPECT_EQ(after.status, 0);
  EXPECT_EQ(runner_.runs().size(), 2u);
}

}  // namespace
