// A process runner for unit tests that starts nothing.  While a
// FakeProcessRunner lives it is the installed runner
// (platform::set_process_runner), so every program the command runner
// would start is recorded instead: the program file, the argument vector
// and where handles 0 to 9 point at that moment.
//
// Each start takes the next scripted child (after the script: a child that
// exits with 0).  A child may fail to start or to be waited for, may end
// with any exit status or signal, and may write bytes to its handle 1 (at
// most a pipe's worth); it reads what its handle 0 holds when that is a
// regular file or a pipe (what the pipe holds at the start, and whether
// every writer had closed it), so a test can follow the bytes along a
// pipeline.  Every child is started before the first is waited for.
//
//   FakeProcessRunner runner;
//   runner.child(FakeProcessRunner::writes("text\n"))
//       .child(FakeProcessRunner::ends(FakeProcessRunner::exited(3)));
//   xsystem("one | two");
//   EXPECT_EQ(runner.runs()[1].input, "text\n");
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/process_runner.h"

class FakeProcessRunner : public platform::ProcessRunner {
 public:
  using ChildEnd = platform::ChildEnd;

  struct Child {
    int start_error = 0;  // the error number of a start that fails, or 0
    int wait_error = 0;   // the error number of a wait that fails, or 0
    ChildEnd end = exited(0);
    std::string output;  // written to handle 1 at the start
  };

  // What one start would have run.  A pipe shows as "pipe:[inode]".
  struct Run {
    std::string path;
    std::vector<std::string> argv;
    std::string handles[10];   // each handle's target, "-" when closed
    std::string input;         // what was read from handle 0
    bool input_ended = false;  // handle 0 was at its end after that
  };

  static constexpr ChildEnd exited(int status) { return {ChildEnd::Kind::kExited, status}; }
  static constexpr ChildEnd signalled(int signal) { return {ChildEnd::Kind::kSignalled, signal}; }
  // Children of one kind each.
  static Child ends(ChildEnd end) { return Child{0, 0, end, ""}; }
  static Child writes(std::string output) { return Child{0, 0, exited(0), std::move(output)}; }
  static Child start_fails(int error) { return Child{error, 0, exited(0), ""}; }
  static Child wait_fails(int error) { return Child{0, error, exited(0), ""}; }

  FakeProcessRunner();
  ~FakeProcessRunner() override;
  FakeProcessRunner(const FakeProcessRunner&) = delete;
  FakeProcessRunner& operator=(const FakeProcessRunner&) = delete;

  FakeProcessRunner& child(Child child);
  // Every start, the failed ones too, in order.
  const std::vector<Run>& runs() const { return runs_; }
  // The calls in order: "start N" and "wait N", N the child's index.
  const std::vector<std::string>& calls() const { return calls_; }

  // --- ProcessRunner ---
  int start(const char* path, const char* const argv[], long& child) override;
  int wait(long child, ChildEnd& end) override;

 private:
  platform::ProcessRunner* previous_;
  std::vector<Child> script_;
  std::vector<Child> started_;  // indexed by child id
  std::vector<Run> runs_;
  std::vector<std::string> calls_;
};
