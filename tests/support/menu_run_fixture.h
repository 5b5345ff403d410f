// What the end-to-end tests that start `menu` share: a fresh directory for
// each test with DOS text files written into it and read back, the keys as
// xterm sends them, and `menu` started there on a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/pty_screen.h"
#include "tests/support/temp_dir.h"

// Keys as xterm sends them in keypad mode.
namespace xterm_key {
inline constexpr const char* kUp = "\x1bOA";
inline constexpr const char* kDown = "\x1bOB";
inline constexpr const char* kLeft = "\x1bOD";
inline constexpr const char* kNext = "\x1b[6~";
inline constexpr const char* kPrev = "\x1b[5~";
inline constexpr const char* kF3 = "\x1bOR";
inline constexpr const char* kBs = "\x7f";
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kEnter = "\r";
}  // namespace xterm_key

class MenuRunFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.made()); }

  std::string write_file(const std::string& name, const std::string& bytes) {
    return temp_.write_file(name, bytes);
  }
  // Text with '\n' line ends written with CR LF.
  std::string write_dos(const std::string& name, const std::string& text) {
    return temp_.write_dos(name, text);
  }
  std::string read_file(const std::string& name) { return temp_.read_file(name); }
  bool exists(const std::string& name) { return temp_.exists(name); }

  // `menu` with the arguments, started in the test's directory with the
  // environment `env`, HOME the test's directory, and the test's PATH
  // (after `path_first` when given).
  PtyOptions menu_options(const std::vector<std::string>& args, std::vector<std::string> env,
                          const std::string& path_first = "") const {
    std::vector<std::string> argv = {MENU_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    const char* path = std::getenv("PATH");
    env.push_back("HOME=" + dir_);
    env.push_back("PATH=" + (path_first.empty() ? "" : path_first + ":") +
                  (path ? path : "/usr/bin:/bin"));
    return {.argv = argv, .env = env, .cwd = dir_};
  }

  TempDir temp_{"menu_e2e"};
  const std::string dir_ = temp_.path();  // the test's directory
};
