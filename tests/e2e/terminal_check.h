// What the terminal-integrity and bad-input tests share: menu run on a
// pseudo-terminal inside a small shell that records `stty -g` before and
// after it, menu's exit status and its standard error, in a fresh
// directory with its own TMP; and the check that the run left the terminal
// and the directory as it found them.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pty_screen.h"

namespace terminal_check {

namespace fs = std::filesystem;

// DOS text: the lines of the menu files end in CR LF.
inline std::string dos(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The last bytes the program sent, control bytes spelled out.
inline std::string tail_of(const std::string& output) {
  std::string out;
  for (char c : output.substr(output.size() > 240 ? output.size() - 240 : 0)) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

inline std::vector<pid_t> children_of(pid_t parent) {
  std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                   "/children");
  std::vector<pid_t> pids;
  for (pid_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

// The process that `parent` started, once it runs `program`.
inline pid_t child_running(pid_t parent, const fs::path& program, int timeout_ms = 5000) {
  for (int waited = 0; waited < timeout_ms; waited += 10) {
    for (pid_t pid : children_of(parent)) {
      std::error_code error;
      fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
      if (!error && fs::equivalent(exe, program, error)) return pid;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// Keypad mode of xterm-256color (smkx / rmkx).
inline constexpr char kKeypadOn[] = "\x1b[?1h";
inline constexpr char kKeypadOff[] = "\x1b[?1l";
inline constexpr char kDone[] = "@@DONE@@";
// The files the recording shell writes.
inline const std::set<std::string> kShellFiles = {"before", "after", "status", "stderr"};

class TerminalCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "terminal_checkXXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = fs::canonical(templ);
    fs::create_directory(dir_ / "tmp");
  }
  void TearDown() override {
    for (pid_t pid : strays_) kill(pid, SIGKILL);
    fs::remove_all(dir_);
  }

  // Writes a file the test's menus use (kept out of the stray-file check).
  void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    own_files_.insert(fs::path(name).begin()->string());
  }
  void write_menu(const std::string& name, const std::string& text) { write_file(name, dos(text)); }

  // menu with the arguments on a pseudo-terminal, inside the recording
  // shell; `env` is added to TERM, LC_ALL, HOME, TMP and PATH (a later
  // entry of the same name wins); `limits` runs in the shell first;
  // `launcher`, when given, is the program that starts menu.
  std::unique_ptr<PtyScreen> start(const std::vector<std::string>& args,
                                   const std::vector<std::string>& env = {},
                                   const std::string& limits = "",
                                   const std::string& launcher = "") {
    std::string script = "ulimit -c 0; stty -g > before; " + limits + " " + launcher +
                         " \"$0\" \"$@\" 2>stderr; echo $? > status; stty -g > after; "
                         "printf '\\r\\n" +
                         std::string(kDone) + "'; exec sleep 60";
    std::vector<std::string> argv = {"/bin/sh", "-c", script, MENU_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    const char* path = std::getenv("PATH");
    std::vector<std::string> all = {"TERM=xterm-256color", "LC_ALL=C.UTF-8",
                                    "HOME=" + dir_.string(), "TMP=" + (dir_ / "tmp").string(),
                                    std::string("PATH=") + (path ? path : "/usr/bin:/bin")};
    for (const std::string& entry : env) {
      std::string name = entry.substr(0, entry.find('=') + 1);
      std::erase_if(all, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
      all.push_back(entry);
    }
    auto screen = std::make_unique<PtyScreen>(PtyOptions{.argv = argv, .env = all, .cwd = dir_});
    EXPECT_TRUE(screen->started());
    return screen;
  }

  // Waits for the menu process under the shell and for text on its screen.
  pid_t menu_in(PtyScreen& screen, const std::string& shown) {
    pid_t pid = child_running(screen.pid(), MENU_BIN);
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(screen.wait_for_text(shown)) << screen.text();
    return pid;
  }

  // Waits for the end of the run; menu's standard error.
  std::string finish(PtyScreen& screen, int timeout_ms = 10000) {
    EXPECT_TRUE(screen.wait_for_text(kDone, timeout_ms)) << screen.text();
    return read_text(dir_ / "stderr");
  }

  // Everything that must hold once menu has ended, whatever way: the exit
  // status, the terminal as before, nothing in TMP, no stray file.
  void expect_restored(PtyScreen& screen, int expected_status) {
    ASSERT_TRUE(screen.wait_for_text(kDone, 10000)) << screen.text();
    EXPECT_EQ(read_text(dir_ / "status"), std::to_string(expected_status) + "\n")
        << "stderr: " << read_text(dir_ / "stderr");
    std::string before = read_text(dir_ / "before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(read_text(dir_ / "after"), before) << "terminal settings changed";
    const std::string tail = tail_of(screen.output());
    EXPECT_TRUE(screen.cursor_visible()) << "cursor left hidden; output ends " << tail;
    EXPECT_FALSE(screen.alt_screen()) << "alternate screen left on; output ends " << tail;
    const std::string& out = screen.output();
    size_t on = out.rfind(kKeypadOn);
    if (on != std::string::npos) {
      size_t off = out.rfind(kKeypadOff);
      EXPECT_TRUE(off != std::string::npos && off > on) << "keypad mode left on";
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "file left in TMP";
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      files.insert(entry.path().filename().string());
    }
    std::set<std::string> expected = kShellFiles;
    expected.insert("tmp");
    expected.insert(own_files_.begin(), own_files_.end());
    EXPECT_EQ(files, expected) << "stray files in the working directory";
  }

  // Forgets the shell's records, for a second run in the same directory.
  void clear_records() {
    for (const std::string& name : kShellFiles) fs::remove(dir_ / name);
  }

  // Waits until menu has started `count` children (a pipeline's stages run).
  static bool wait_for_children(pid_t menu, size_t count) {
    for (int waited = 0; waited < 5000; waited += 10) {
      if (children_of(menu).size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  fs::path dir_;
  std::vector<pid_t> strays_;        // children left running, killed at the end
  std::set<std::string> own_files_;  // files (top-level names) the test made on purpose
};

}  // namespace terminal_check
