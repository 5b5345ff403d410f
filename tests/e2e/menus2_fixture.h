// What the end-to-end tests of input, hot-key and directory menus share: a
// fresh directory to run `menu` in, DOS text files written into it, and the
// program started there on a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pty_screen.h"

// Keys as xterm sends them in keypad mode.
inline constexpr char kKeyBytesLeft[] = "\x1bOD";
inline constexpr char kKeyBytesUp[] = "\x1bOA";
inline constexpr char kKeyBytesDown[] = "\x1bOB";
inline constexpr char kKeyBytesNext[] = "\x1b[6~";
inline constexpr char kKeyBytesPrev[] = "\x1b[5~";
inline constexpr char kKeyBytesBs[] = "\x7f";
// A byte that is no valid UTF-8 shows as U+FFFD on the emulator.
inline constexpr char kReplacement[] = "\xef\xbf\xbd";

class MenuRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "menus2_e2eXXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = std::filesystem::canonical(templ).string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string read_file(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) { return std::filesystem::exists(dir_ + "/" + name); }

  // `menu` with the arguments, in the test's directory, with bytes passing
  // the console unchanged (LC_ALL=C) and the test programs on the PATH.
  PtyOptions run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    std::vector<std::string> argv = {MENU_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    const char* path = std::getenv("PATH");
    env.push_back("TERM=xterm-256color");
    env.push_back("LC_ALL=C");
    env.push_back("TZ=UTC0");
    env.push_back("HOME=" + dir_);
    env.push_back(std::string("PATH=") + TEST_PROGRAMS_DIR + ":" + (path ? path : "/usr/bin:/bin"));
    return {.argv = argv, .env = env, .cwd = dir_};
  }

  std::string dir_;
};
