// What the end-to-end tests of the menu screens share: a directory of DOS
// menu files to run `menu` in, on an 80 x 25 pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pty_screen.h"

// Keys as the terminal sends them (xterm in keypad mode; vt100 alike).
inline constexpr char kUpKey[] = "\x1bOA";
inline constexpr char kDownKey[] = "\x1bOB";
inline constexpr char kNextKey[] = "\x1b[6~";
inline constexpr char kPrevKey[] = "\x1b[5~";
inline constexpr char kF3Key[] = "\x1bOR";
inline constexpr char kEscKey[] = "\x1b";
inline constexpr char kEnterKey[] = "\r";

class InteractionRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "interaction_e2eXXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = std::filesystem::canonical(templ).string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes a menu file (or any text) with CR LF line ends.
  std::string write_dos(const std::string& name, const std::string& text) {
    std::string bytes;
    for (char c : text) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    return dir_ + "/" + name;
  }

  // `menu` with the arguments in the test's directory.  vt100 has no
  // alternate screen, so what the run leaves on the screen stays visible.
  PtyOptions run(std::vector<std::string> args, const std::string& term = "xterm-256color") {
    std::vector<std::string> argv = {MENU_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = {"TERM=" + term, "LC_ALL=C.UTF-8", "HOME=" + dir_,
                                    std::string("PATH=") + (path ? path : "/usr/bin:/bin")};
    return {.argv = argv, .env = env, .cwd = dir_};
  }

  // The rows holding a reversed cell in columns from..to.
  static std::vector<int> reversed_rows(const PtyScreen& s, int from, int to) {
    std::vector<int> rows;
    for (int r = 1; r <= s.rows(); ++r) {
      for (int c = from; c <= to; ++c) {
        if (s.reverse(c, r)) {
          rows.push_back(r);
          break;
        }
      }
    }
    return rows;
  }

  // Sends keys one at a time; after each, waits for the program's answer
  // (every key of these tests makes it paint) and for the output to settle.
  static void type(PtyScreen& s, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
      const size_t before = s.output().size();
      s.send(k);
      s.wait_until([&] { return s.output().size() > before; });
      s.settle(60);
    }
  }

  std::string dir_;
};
