// The menu-file test bed: a fresh menu set for every test, a clean key
// table, the errors of the reading checked as the bytes start-up would end
// with, and the error stream captured.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu/menufile/directives.h"
#include "menu/menufile/frame_styles.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "menu/startup/startup.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/error_stream.h"
#include "tests/support/temp_dir.h"

namespace menufile_test {

namespace fs = std::filesystem;

inline std::string& captured_errors() {
  static std::string errors;
  return errors;
}

inline void capture_error(const char* bytes, size_t length) {
  captured_errors().append(bytes, length);
}

class MenuFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    captured_errors().clear();
    platform::set_error_sink(capture_error);
    ASSERT_TRUE(temp_.made());
  }
  void TearDown() override {
    platform::set_error_sink(nullptr);
    reset_all();
  }

  void reset_all() { terminal_type_ = kAnsi; }

  // A fresh menu set in place of the test's.
  void reset_set() { set_ = MenuSet{}; }

  // A directive line read into the set, its terminal settings applied.
  void directive(const char* line) {
    TerminalSettings settings;
    parse_directive(set_, line, settings);
    apply_terminal_settings(settings, keys_, terminal_type_);
  }
  Menu* mark_line(const char* line) {
    TerminalSettings settings;
    Menu* menu = parse_mark_line(set_, line, &settings);
    apply_terminal_settings(settings, keys_, terminal_type_);
    return menu;
  }

  const std::string& errors() const { return captured_errors(); }

  // Writes bytes to a file in the test's directory; returns its path.
  std::string write(const std::string& name, const std::string& bytes) {
    fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Reads bytes as a menu file into the set and applies its terminal
  // settings as start-up does; returns the exit code of its error, whose
  // text goes to errors(), or -1 when reading ended normally.
  int read_text(const std::string& bytes, const std::string& name = "test.m") {
    std::string path = write(name, bytes);
    const MenuFileResult result = read_menu_file(set_, path.c_str(), "");
    EXPECT_TRUE(result.found);
    apply_terminal_settings(result.settings, keys_, terminal_type_);
    if (!result.error) return -1;
    captured_errors() += menu_error_text(*result.error);
    return result.error->exit_code;
  }

  Menu* find(const char* name) const { return menu_find(set_, name); }

  MenuSet set_;
  // What the KEY lines define, applied as start-up applies them.
  KeyTable keys_;
  TerminalType terminal_type_ = kAnsi;  // what the ANSI lines chose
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
