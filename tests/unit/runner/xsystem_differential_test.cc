// The same command lines run through xsystem in one directory and through
// /bin/sh in another: the files they leave (messages included) must be the
// same.  The lines
// stay within what both agree on (double quotes, no '2>&1' before '>').
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "menu/runner/xsystem.h"
#include "tests/unit/runner/runner_fixture.h"

namespace {

namespace fs = runner_test::fs;

// Each case owns a pair of fresh directories, and its lines run there in order, so a later line
// can read what an earlier one wrote. Exit codes are compared after each line, the directories'
// contents once after the last. Names become directory names and so must be unique.
struct DifferentialCase {
  const char* name;
  std::vector<const char*> lines;
};

// In sjis_bar the second byte of the character is 0x7C, the code of '|', and must not split the
// line. In wildcard_before_redirection the pattern has to be expanded before `out` is created, or
// `ls` would list it too.
const DifferentialCase kCases[] = {
    // name            lines, run in order
    {"sort_file", {"printf \"c\\nb\\na\\n\" > in", "sort < in > out"}},
    {"sort_tight", {"printf \"b\\na\\n\" > in", "sort<in>out"}},
    {"pipe_sort", {"printf \"c\\nb\\na\\n\" | sort > out"}},
    {"pipe_tr", {"printf \"hello world\\n\" | tr a-z A-Z > out"}},
    {"append", {"printf \"x\\n\" > out", "printf \"y\\n\" >> out", "printf \"z\\n\" >>out"}},
    {"quoted_bar", {"printf \"a|b\\n\" > out"}},
    {"sjis_bar", {"printf \"\x83\x7Cz\\n\" > out"}},
    {"format_args", {"printf \"%s\\n\" \"a b\" c > out"}},
    {"three_stages", {"printf \"3\\n1\\n2\\n\" > in", "cat in | sort | tr 123 xyz > out"}},
    {"own_output_empties_pipe", {"printf \"z\\n\" > out | cat > out2"}},
    {"own_input_wins", {"printf \"in\\n\" > in", "printf \"pipe\\n\" | cat < in > out"}},
    {"stderr_to_file", {"cat nosuch > out 2>&1"}},
    {"stderr_append", {"cat nosuch >> out 2>&1", "cat nosuch >> out 2>&1"}},
    {"delete_newlines", {"printf \"one\\ntwo\\n\" > in", "tr -d \"\\n\" < in > out"}},
    {"reverse_then_sort", {"printf \"b\\na\\n\" | sort -r > out", "sort out > out2"}},
    {"ten_stages",
     {"printf \"q\\nw\\n\" > in",
      "cat < in | sort -r | cat | tr q Q | cat | cat | tr w W | cat | cat | cat > out"}},
    {"middle_output", {"printf \"x\\n\" | sort > out1 | cat > out2"}},
    {"format_with_bar", {"printf \"%s|%s\\n\" a b > out"}},
    {"wildcards",
     {"printf \"\" > b.txt", "printf \"\" > a.txt", "printf \"\" > .c.txt",
      "printf \"%s\\n\" *.txt \"*.txt\" *.none .*.txt [ab].t?t > out"}},
    {"wildcard_before_redirection", {"printf \"\" > a", "ls * > out"}},
};

// The map orders entries by name, since directory iteration promises no order; a missing or extra
// file makes two maps differ just as changed contents do.
std::map<std::string, std::string> files_in(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = runner_test::read_file(entry.path());
  }
  return files;
}

// The exit code a wait status of std::system stands for, as a shell
// reports it: the exit status, or 128 + the number of the ending signal.
int shell_exit_code(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  return WIFSIGNALED(wait_status) ? 128 + WTERMSIG(wait_status) : -1;
}

class Differential : public runner_test::RunnerTest {};

TEST_F(Differential, OutputFilesMatchTheShells) {
  for (const DifferentialCase& c : kCases) {
    fs::path ours = path(std::string(c.name) + ".xsystem");
    fs::path theirs = path(std::string(c.name) + ".sh");
    fs::create_directory(ours);
    fs::create_directory(theirs);
    for (const char* line : c.lines) {
      fs::current_path(ours);
      int status = xsystem(line).status;
      fs::current_path(dir_);
      std::string shell_line = "cd '" + theirs.string() + "' && ( " + line + " ) 2>/dev/null";
      int shell_status = std::system(shell_line.c_str());
      EXPECT_EQ(status_exit_code(status), shell_exit_code(shell_status)) << c.name << ": " << line;
    }
    EXPECT_EQ(files_in(ours), files_in(theirs)) << c.name;
    EXPECT_FALSE(files_in(ours).empty()) << c.name;
  }
}

}  // namespace
