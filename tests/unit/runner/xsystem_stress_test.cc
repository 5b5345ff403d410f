// Many command lines in a row: nothing may be left over, neither memory
// (the suite's memory-check run executes this test under valgrind) nor a
// descriptor nor a child.  Most lines start no process, so that the run
// stays quick under valgrind, but every path of the runner is taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/runner/xsystem.h"
#include "platform/error_stream.h"
#include "tests/unit/runner/runner_fixture.h"

namespace {

constexpr int kCalls = 10000;
constexpr int kSpawnEvery = 250;  // one line in this many starts children

const char* const kQuietLines[] = {
    // line (no child is started)
    "nosuchprog a b c > out | nosuch2 < in",
    "nosuch \"quoted | bar\" 2>&1 3>&1 >> out",
    "cd . > out",
    "cd nosuch > err 2>&1",
    "\x83\x7C\x83\x7C | nosuch x2>&1 9>&0 0>&9",
    "",
    "sub/tool.exe | sub/other < out > out2 | x.y.z",
    "nosuch "
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaa <i >o",
};

// The lines' messages (command not found, a file that does not open) are
// counted, not shown.
size_t message_bytes = 0;
void count_messages(const char*, size_t length) { message_bytes += length; }

class XsystemStress : public runner_test::RunnerTest {};

TEST_F(XsystemStress, TenThousandCallsLeaveNothingBehind) {
  runner_test::write_file(path("in"), "line\n");
  const int quiet_count = static_cast<int>(std::size(kQuietLines));
  message_bytes = 0;
  platform::set_error_sink(count_messages);
  for (int i = 0; i < kCalls; ++i) {
    if (i % kSpawnEvery == 0) {
      ASSERT_EQ(xsystem("argv_probe @say=x | argv_probe @cat > spawned").status, 0) << i;
    } else {
      ASSERT_FALSE(xsystem(kQuietLines[i % quiet_count]).failure.has_value()) << i;
    }
  }
  platform::set_error_sink(nullptr);
  EXPECT_GT(message_bytes, 0u);
  EXPECT_EQ(runner_test::read_file(path("spawned")), "x\n");
  // The line whose input file is missing does not run: its "o" is not made.
  std::vector<std::string> expected = {"&1", "err", "in", "out", "out2", "spawned"};
  EXPECT_EQ(listing(), expected);
}

}  // namespace
