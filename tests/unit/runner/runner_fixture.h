// The command runner's test bed: every test runs in a fresh directory, with
// PATH holding the helper programs, and ends with a check that every
// descriptor of the test process is back where it was.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_handles.h"

namespace runner_test {

// A line as the expansion hands it over: its text and a mask with 1 for
// each byte that came from a value.  Written with marks around the value
// bytes ("cat {a|b}", or "ls %; date%" where open and close are the same).
struct Masked {
  std::string text;
  std::string mask;
};

inline Masked masked(const std::string& written, char open, char close) {
  Masked line;
  char mark = 0;
  for (char c : written) {
    if (c == open && (mark == 0 || open != close)) {
      mark = 1;
      continue;
    }
    if (c == close) {
      mark = 0;
      continue;
    }
    line.text += c;
    line.mask += mark;
  }
  return line;
}

namespace fs = std::filesystem;

inline const std::string kProbe = std::string(TEST_PROGRAMS_DIR) + "/argv_probe";

// The descriptors of this process and their targets, without the one
// that lists them.
inline std::map<int, std::string> descriptor_snapshot() {
  std::map<int, std::string> snapshot;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
    int fd = std::atoi(entry.path().filename().c_str());
    std::error_code link_error;
    fs::path target = fs::read_symlink(entry.path(), link_error);
    if (link_error) continue;  // the listing's own descriptor, gone already
    snapshot[fd] = target.string();
  }
  for (auto it = snapshot.begin(); it != snapshot.end();) {
    it = it->second.ends_with("/fd") && it->second.starts_with("/proc/") ? snapshot.erase(it)
                                                                         : std::next(it);
  }
  return snapshot;
}

// The descriptors above 9 that a child would inherit, as the probe lists them.
inline std::string inheritable_above_nine() {
  std::string list;
  for (const auto& [fd, target] : descriptor_snapshot()) {
    if (fd < 10 || (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(fd);
  }
  return list;
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Copies the probe to path, executable.
inline void install_probe(const fs::path& path) {
  fs::copy_file(kProbe, path, fs::copy_options::overwrite_existing);
  fs::permissions(path, fs::perms::owner_all);
}

// What the probe reported.
struct Report {
  std::string exe;  // the file that ran
  std::vector<std::string> argv;
  std::string fd[10];
  std::string extra;
  std::optional<std::string> stdin_bytes;  // escaped, as the probe wrote it
};

inline Report parse_report(const std::string& text) {
  Report report;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("exe=")) {
      report.exe = line.substr(4);
    } else if (line.starts_with("argv[")) {
      report.argv.push_back(line.substr(line.find("]=") + 2));
    } else if (line.starts_with("fd") && line.size() > 3 && line[3] == '=') {
      report.fd[line[2] - '0'] = line.substr(4);
    } else if (line.starts_with("extra=")) {
      report.extra = line.substr(6);
    } else if (line.starts_with("stdin=")) {
      report.stdin_bytes = line.substr(6);
    }
  }
  return report;
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_directory_ = fs::current_path();
    char pattern[] = "/tmp/runner-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    for (const char* name : {"PATH", "COMSPEC"}) {
      const char* value = std::getenv(name);
      saved_env_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    unsetenv("COMSPEC");
    setenv("PATH", (std::string(TEST_PROGRAMS_DIR) + ":/usr/bin:/bin").c_str(), 1);
    descriptors_ = descriptor_snapshot();
  }

  void TearDown() override {
    EXPECT_EQ(descriptor_snapshot(), descriptors_) << "descriptors moved or leaked";
    fs::current_path(original_directory_);
    for (const auto& [name, value] : saved_env_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  fs::path path(const std::string& name) const { return dir_ / name; }
  // Where the test process's own descriptor pointed at the start, "-" when closed.
  std::string own_target(int fd) const {
    auto it = descriptors_.find(fd);
    return it == descriptors_.end() ? "-" : it->second;
  }
  Report report_in(const std::string& name) const { return parse_report(read_file(path(name))); }

  // The names in the test directory, sorted.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  fs::path original_directory_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
  std::map<int, std::string> descriptors_;
};

// Points this process's own handles 0 and 1 at files for a while, so that
// what a command writes to the inherited output can be read back.
class OwnHandles {
 public:
  OwnHandles(const fs::path& input, const fs::path& output) {
    saved_input_ = platform::handle_save(0);
    saved_output_ = platform::handle_save(1);
    int in = platform::handle_open(input.c_str(), platform::HandleMode::kRead);
    int out = platform::handle_open(output.c_str(), platform::HandleMode::kWriteTruncate);
    platform::handle_force(in, 0);
    platform::handle_force(out, 1);
    platform::handle_close(in);
    platform::handle_close(out);
  }
  ~OwnHandles() {
    put_back(saved_input_, 0);
    put_back(saved_output_, 1);
  }

 private:
  static void put_back(int saved, int handle) {
    if (saved >= 0) {
      platform::handle_force(saved, handle);
      platform::handle_close(saved);
    } else {
      platform::handle_close(handle);
    }
  }
  int saved_input_;
  int saved_output_;
};

}  // namespace runner_test
