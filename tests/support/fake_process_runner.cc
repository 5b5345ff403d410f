/*
 * Plays scripted children inside the test's own process: a start records the arguments and
 * handles, then reads the child's input and writes its output at once. The index handed out by
 * start ties the parts together, since started_ and runs_ grow by one entry per start and wait
 * looks up its result by that index.
 */
#include "tests/support/fake_process_runner.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

std::string handle_target(int handle) {
  std::error_code error;
  std::filesystem::path target =
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(handle), error);
  return error ? "-" : target.string();
}

// What a child reading its standard input would get: a regular file to
// its end; a pipe as far as it holds bytes now, and whether its end came
// (every write end closed); nothing from a terminal, which could block.
std::string read_input(bool& ended) {
  struct stat status;
  ended = false;
  if (fstat(0, &status) != 0) return "";
  bool pipe = S_ISFIFO(status.st_mode);
  if (!S_ISREG(status.st_mode) && !pipe) return "";
  std::string bytes;
  char buffer[4096];
  while (true) {
    if (pipe) {
      pollfd ready{0, POLLIN, 0};
      // Reading an empty pipe that still has a writer would block, so a poll that does not wait
      // ends the loop there with ended false. Once every writer has closed, poll reports the
      // hang-up and read returns 0.
      if (poll(&ready, 1, 0) <= 0) break;
    }
    ssize_t count = read(0, buffer, sizeof buffer);
    if (count == 0) ended = true;
    if (count <= 0) break;
    bytes.append(buffer, static_cast<size_t>(count));
  }
  return bytes;
}

void write_output(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count = write(1, bytes.data() + done, bytes.size() - done);
    if (count <= 0) return;
    done += static_cast<size_t>(count);
  }
}

}  // namespace

FakeProcessRunner::FakeProcessRunner() : previous_(platform::process_runner()) {
  platform::set_process_runner(this);
}

// Puts back the runner found at construction, so nested fakes must be destroyed in reverse order.
FakeProcessRunner::~FakeProcessRunner() { platform::set_process_runner(previous_); }

FakeProcessRunner& FakeProcessRunner::child(Child child) {
  script_.push_back(std::move(child));
  return *this;
}

int FakeProcessRunner::start(const char* path, const char* const argv[], long& child) {
  Child next;
  if (started_.size() < script_.size()) next = script_[started_.size()];
  Run run;
  run.path = path;
  for (int i = 0; argv[i] != nullptr; ++i) run.argv.emplace_back(argv[i]);
  for (int handle = 0; handle < 10; ++handle) run.handles[handle] = handle_target(handle);
  // A child that fails to start consumes no input and writes nothing, yet still takes an index and
  // a run.
  if (next.start_error == 0) {
    run.input = read_input(run.input_ended);
    write_output(next.output);
  }
  runs_.push_back(std::move(run));
  child = static_cast<long>(started_.size());
  calls_.push_back("start " + std::to_string(child));
  started_.push_back(next);
  return next.start_error;
}

int FakeProcessRunner::wait(long child, ChildEnd& end) {
  calls_.push_back("wait " + std::to_string(child));
  const Child& started = started_.at(static_cast<size_t>(child));
  // A failed wait returns before end is set, leaving the caller's value as it was.
  if (started.wait_error != 0) return started.wait_error;
  end = started.end;
  return 0;
}
