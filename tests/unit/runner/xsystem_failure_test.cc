// Command lines that cannot run as written: a program that is not found or
// does not start, a redirection or a pipe that cannot be set up, the
// descriptor limit.  Each says why on standard error, and the stage gives
// the status of a command that cannot run; the other stages still run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/runner/xsystem.h"
#include "platform/error_stream.h"
#include "platform/file_handles.h"
#include "platform/process.h"
#include "tests/unit/runner/runner_fixture.h"

namespace {

namespace fs = runner_test::fs;
using runner_test::install_probe;
using runner_test::read_file;
using runner_test::write_file;

std::string messages;
void capture(const char* bytes, size_t length) { messages.append(bytes, length); }

class RunFailure : public runner_test::RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    messages.clear();
    platform::set_error_sink(capture);
  }
  void TearDown() override {
    platform::set_error_sink(nullptr);
    RunnerTest::TearDown();
  }
};

TEST_F(RunFailure, AProgramThatDoesNotStartIsToldAsAShellTellsIt) {
  fs::create_directory(path("bin"));
  write_file(path("x"), "#!/bin/sh\n");  // not executable
  write_file(path("bin/tool"), "#!/bin/sh\n");
  std::string bin = path("bin").string();
  struct {
    const char* line;
    const char* path_variable;  // null: as the fixture sets it
    std::string message;
  } cases[] = {
      // line          PATH          message
      {"nosuchprog a", nullptr, "menu: nosuchprog: command not found\n"},
      {"./x", nullptr, "menu: ./x: Permission denied\n"},
      {"./nosuch", nullptr, "menu: ./nosuch: No such file or directory\n"},
      {"bin/", nullptr, "menu: bin/: Is a directory\n"},
      {"bin/tool.exe", nullptr, "menu: bin/tool.exe: No such file or directory\n"},
      {"tool", bin.c_str(), "menu: " + bin + "/tool: Permission denied\n"},
      {"x", ":/nonexistent", "menu: x: Permission denied\n"},
      {"", nullptr, ""},  // an empty line: nothing to tell
      {"   ", nullptr, ""},
  };
  for (const auto& c : cases) {
    messages.clear();
    if (c.path_variable != nullptr) setenv("PATH", c.path_variable, 1);
    EXPECT_EQ(xsystem(c.line).status, 0xFF00) << c.line;
    EXPECT_EQ(messages, c.message) << c.line;
  }

  // The interpreter that does not start, with the status the runner gives it.
  messages.clear();
  setenv("COMSPEC", "/nonexistent/shell", 1);
  EXPECT_EQ(xsystem("dir").status, 0x007F);
  EXPECT_EQ(messages, "menu: /nonexistent/shell: No such file or directory\n");
}

TEST_F(RunFailure, TheMessageGoesWhereTheStagesStandardErrorGoes) {
  // As in a shell: the stage's own 2>&1 takes it along.
  platform::set_error_sink(nullptr);
  EXPECT_EQ(xsystem("nosuchprog > out 2>&1").status, 0xFF00);
  EXPECT_EQ(read_file(path("out")), "menu: nosuchprog: command not found\n");
}

TEST_F(RunFailure, ARedirectionThatCannotBeSetUpRefusesItsStageOnly) {
  write_file(path("in"), "input\n");
  struct {
    const char* line;
    int status;
    std::string message;
    std::vector<std::string> files;  // what the line left in the directory
  } cases[] = {
      {"argv_probe @say=ran < nosuch > out",
       0xFF00,
       "menu: nosuch: No such file or directory\n",
       {"in"}},
      {"argv_probe @say=ran > no/such/out",
       0xFF00,
       "menu: no/such/out: No such file or directory\n",
       {"in"}},
      {"argv_probe @say=ran >> .", 0xFF00, "menu: .: Is a directory\n", {"in"}},
      // The stages before and after the one that fails run, as in a shell.
      {"argv_probe @say=one > a | argv_probe @say=two < nosuch > b | argv_probe > c",
       0,
       "menu: nosuch: No such file or directory\n",
       {"a", "c", "in"}},
  };
  write_file(path("own-in"), "");
  for (const auto& c : cases) {
    messages.clear();
    {
      runner_test::OwnHandles own(path("own-in"), path("own-out"));
      EXPECT_EQ(xsystem(c.line).status, c.status) << c.line;
    }
    EXPECT_EQ(messages, c.message) << c.line;
    EXPECT_EQ(read_file(path("own-out")), "") << c.line;  // nothing ran on the shell's own
    fs::remove(path("own-out"));
    fs::remove(path("own-in"));
    EXPECT_EQ(listing(), c.files) << c.line;
    fs::remove(path("a"));
    fs::remove(path("c"));
    write_file(path("own-in"), "");
  }
  // The last stage's input is the pipe of the refused one: at its end at once.
  EXPECT_EQ(xsystem("argv_probe @say=one | argv_probe < nosuch | argv_probe > c").status, 0);
  EXPECT_EQ(runner_test::parse_report(read_file(path("c"))).stdin_bytes, "");
}

// Fills the descriptor table up to `free` descriptors under a lowered
// limit, and puts everything back when it goes.
class DescriptorsTaken {
 public:
  explicit DescriptorsTaken(int free) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    int highest = 0;
    for (const auto& [fd, target] : runner_test::descriptor_snapshot())
      highest = std::max(highest, fd);
    rlimit low = saved_;
    low.rlim_cur = static_cast<rlim_t>(highest + 32);
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    for (int i = 0; i < free && !taken_.empty(); ++i) {
      close(taken_.back());
      taken_.pop_back();
    }
  }
  ~DescriptorsTaken() {
    for (int fd : taken_) close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_;
  std::vector<int> taken_;
};

TEST_F(RunFailure, TheDescriptorLimitStopsTheLineWithAMessage) {
  write_file(path("in"), "input\n");
  write_file(path("kept"), "kept\n");
  struct {
    int free;  // descriptors left
    const char* line;
    std::string message;
  } cases[] = {
      // free  line                      message
      {0, "argv_probe < in", "menu: in: Too many open files\n"},
      {1, "argv_probe < in", "menu: in: Too many open files\n"},  // no room to open it
      {1, "argv_probe > out", "menu: out: Too many open files\n"},
      {0, "argv_probe 2>&1", "menu: 2>&1: Too many open files\n"},
      {0, "argv_probe | argv_probe", "menu: pipe: Too many open files\n"},
      {1, "argv_probe | argv_probe", "menu: pipe: Too many open files\n"},
      // Every saved copy is taken before a file is emptied.
      {1, "argv_probe > kept 2>&1", "menu: 2>&1: Too many open files\n"},
      {2, "argv_probe > kept 2>&1 3>&1", "menu: 3>&1: Too many open files\n"},
      {0, "argv_probe > kept", "menu: kept: Too many open files\n"},
  };
  for (const auto& c : cases) {
    messages.clear();
    int status;
    {
      DescriptorsTaken taken(c.free);
      status = xsystem(c.line).status;
    }
    EXPECT_EQ(status, 0xFF00) << c.free << ": " << c.line;
    EXPECT_EQ(messages, c.message) << c.free << ": " << c.line;
    EXPECT_EQ(read_file(path("kept")), "kept\n") << c.free << ": " << c.line;
  }
  EXPECT_EQ(listing(), std::vector<std::string>({"in", "kept"}));
}

TEST_F(RunFailure, ALimitBelowTheSavedCopiesIsTheDescriptorLimit) {
  // With the limit at or under the first number of a saved copy, the
  // system refuses the copy as an invalid argument; to the user it is the
  // descriptor limit like any other.
  write_file(path("in"), "input\n");
  rlimit saved;
  getrlimit(RLIMIT_NOFILE, &saved);
  for (const char* line : {"argv_probe < in", "argv_probe < in | argv_probe"}) {
    messages.clear();
    rlimit low = saved;
    low.rlim_cur = platform::kFirstPrivateHandle;
    setrlimit(RLIMIT_NOFILE, &low);
    const int status = xsystem(line).status;
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(status, 0xFF00) << line;
    EXPECT_TRUE(messages.ends_with(": Too many open files\n")) << line << ": " << messages;
  }
  EXPECT_EQ(listing(), std::vector<std::string>({"in"}));
}

}  // namespace
