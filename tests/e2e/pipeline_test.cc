// Command lines as the real program runs them on a terminal: the stages of
// a pipeline at the same time on the system's pipes (a reader that ends
// early ends its writers, no file holds what passes between them), the
// descriptor limit that must not empty a file, and the length a command
// may have after expansion.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/terminal_check.h"
#include "tests/support/pty_screen.h"

namespace {

using namespace terminal_check;

class PipelineTest : public TerminalCheckTest {
 protected:
  static std::string path_with_programs() {
    const char* path = std::getenv("PATH");
    return std::string("PATH=") + TEST_PROGRAMS_DIR + ":" + (path ? path : "/usr/bin:/bin");
  }

  // Runs the command as a command item (the run ends with its exit code)
  // in a wrapper shell that first runs `limits`; gives menu's standard
  // error and how long the run took from the key on.
  std::string run_item(const std::string& command, int status, const std::string& limits,
                       std::vector<std::string> env = {},
                       std::chrono::milliseconds* took = nullptr) {
    write_menu("go.m", "#1 (1,1)[30]\n'Commands', 0\n'Go', !'" + command + "'\n");
    env.push_back(path_with_programs());
    auto screen = start({"go"}, env, limits);
    menu_in(*screen, "Go");
    const auto begin = std::chrono::steady_clock::now();
    screen->send("\r");
    std::string messages = finish(*screen, 30000);
    if (took != nullptr) {
      *took = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - begin);
    }
    expect_restored(*screen, status);
    clear_records();
    return messages;
  }
};

TEST_F(PipelineTest, StagesRunAtOnceJoinedByPipes) {
  // Under a file size limit of 1 MB (a write past it fails instead of
  // ending the writer), with TMP naming no directory: nothing passes
  // through a file, so neither matters.  A reader that ends early ends
  // its writers at once, and the last stage gives the status.
  fs::create_directory(dir_ / "sub");
  own_files_.insert("sub");
  struct Case {
    const char* command;
    int status;
    const char* out;  // what the file out (or sub/out) holds afterwards
  };
  const Case cases[] = {
      // command                              status  out
      {"yes | head -2 > out", 0, "y\ny\n"},
      {"slow_writer 200 100 | head -1 > out", 0, "line 1\n"},
      {"false | true > out", 0, ""},
      {"true | false > out", 1, ""},
      {"seq 300000 | wc -l > out", 0, "300000\n"},  // 2 MB through the pipe
      {"yes abc | head -c 3000000 | wc -c > out", 0, "3000000\n"},
      // cd is done when its turn comes, and the next stage reads nothing.
      {"cd sub | wc -c > out", 0, "0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::chrono::milliseconds took{0};
    const bool in_sub = std::string(c.command).starts_with("cd ");
    if (in_sub) {
      own_files_.erase("out");
    } else {
      own_files_.insert("out");
    }
    EXPECT_EQ(run_item(c.command, c.status, "trap '' XFSZ; ulimit -f 1024;",
                       {"TMP=/nonexistent/tmp", "TMPDIR=/nonexistent/tmp"}, &took),
              "");
    EXPECT_EQ(read_text(dir_ / (in_sub ? "sub/out" : "out")), c.out);
    EXPECT_LT(took.count(), 5000);
    fs::remove(dir_ / "out");
    fs::remove(dir_ / "sub" / "out");
  }
}

TEST_F(PipelineTest, AStageRefusedAtTheDescriptorLimitEmptiesNoFile) {
  // menu's own descriptors leave no room for a saved handle under 12: the
  // stage is refused, and the file it names keeps what it held.
  own_files_.insert("out1.txt");
  for (const char* command :
       {"true >out1.txt", "true >out1.txt 3>&1 4>&1", "true >out1.txt | cat >out2.txt"}) {
    SCOPED_TRACE(command);
    write_file("out1.txt", "kept\n");
    const std::string messages = run_item(command, 255, "ulimit -n 12;");
    EXPECT_TRUE(messages.ends_with(": Too many open files\n")) << messages;
    EXPECT_EQ(read_text(dir_ / "out1.txt"), "kept\n");
    EXPECT_FALSE(fs::exists(dir_ / "out2.txt"));
  }
}

TEST_F(PipelineTest, ACommandMayBeAsLongAsOneArgumentOfAProgram) {
  // 128 KiB in all after expansion, a command item's and an item's own
  // command alike, in a UTF-8 run and in a code page 932 one; one byte
  // past that is refused.
  const std::string value(100 * 1024, 'a');
  const std::string half(70 * 1024, 'b');
  own_files_.insert("out");
  struct Case {
    const char* command;
    const char* locale;
    std::string expected;  // what out holds
  };
  const Case cases[] = {
      {"printf %s $(V) > out", "C.UTF-8", value},    // a program started directly
      {"echo $(V) > out", "C.UTF-8", value + "\n"},  // a line for the interpreter
      {"printf %s $(V) > out", "C", value},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.locale);
    EXPECT_EQ(run_item(c.command, 0, "", {"V=" + value, std::string("LC_ALL=") + c.locale}), "");
    EXPECT_EQ(read_text(dir_ / "out"), c.expected);
    fs::remove(dir_ / "out");
  }

  // An item's own command, then the menu again.
  write_menu("own.m", "#1 (1,1)[30]\n'Commands', 0\n'Own', #1, !'printf %s $(V) > out'\n");
  auto own = start({"own"}, {"V=" + value, path_with_programs()});
  menu_in(*own, "Own");
  own->send("\r");
  ASSERT_TRUE(own->wait_until([&] { return read_text(dir_ / "out").size() == value.size(); }));
  own->send("\x1b");
  EXPECT_EQ(finish(*own), "");
  expect_restored(*own, 0);
  clear_records();
  fs::remove(dir_ / "out");

  // Past the limit: not run, told, and a command item ends with 255.
  own_files_.erase("out");
  EXPECT_EQ(run_item("printf %s $(V)$(V) > out", 255, "", {"V=" + half}),
            "\ncommand too long. (Go)\a\n");
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace
