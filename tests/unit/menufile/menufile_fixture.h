// The menu-file test bed: a clean menu table, key table and frame-style
// table for every test, fatal exits turned into exceptions, and the error
// stream captured.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu/menufile/frame_styles.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "base/exit_status.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/error_stream.h"
#include "tests/support/temp_dir.h"

namespace menufile_test {

namespace fs = std::filesystem;

// What a fatal exit threw.
struct Exited {
  int code;
};

inline std::string& captured_errors() {
  static std::string errors;
  return errors;
}

inline void capture_error(const char* bytes, size_t length) {
  captured_errors().append(bytes, length);
}

[[noreturn]] inline void throw_exit(int code) { throw Exited{code}; }

class MenuFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    captured_errors().clear();
    platform::set_error_sink(capture_error);
    set_exit_function(throw_exit);
    ASSERT_TRUE(temp_.made());
  }
  void TearDown() override {
    set_exit_function(nullptr);
    platform::set_error_sink(nullptr);
    reset_all();
  }

  static void reset_all() {
    menu_model_reset();
    screen_reset();
  }

  const std::string& errors() const { return captured_errors(); }

  // Writes bytes to a file in the test's directory; returns its path.
  std::string write(const std::string& name, const std::string& bytes) {
    fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Reads bytes as a menu file; returns the exit code of a fatal exit, or
  // -1 when reading ended normally.
  int read_text(const std::string& bytes, const std::string& name = "test.m") {
    std::string path = write(name, bytes);
    try {
      EXPECT_EQ(read_menu_file(path.c_str(), ""), 0);
    } catch (const Exited& exited) {
      return exited.code;
    }
    return -1;
  }

  // What the KEY lines define (the stand-in's while the test runs).
  KeyTable keys_;
  KeyReader key_reader_{keys_};
  StandInKeys stand_in_keys_{keys_, key_reader_};
  TempDir temp_{"menufile_test"};
  const fs::path dir_ = temp_.path();
};

// Lines joined with DOS line ends.
inline std::string dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace menufile_test
