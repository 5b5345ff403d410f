// What the tests of the menu interaction share: menus read from menu-file
// text, a scripted console, the screen it shows, captured messages, and
// fatal exits turned into exceptions.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "menu/menufile/frame_styles.h"
#include "menu/startup/startup.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "base/exit_status.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/error_stream.h"
#include "tests/support/fake_console.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/interaction/screen_grid.h"

// A fatal exit of the code under test.
struct ProgramExit {
  int code;
};

inline std::string captured_errors;

class InteractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    process_menu_set = MenuSet{};
    screen_reset();
    captured_errors.clear();
    platform::set_error_sink(
        [](const char* bytes, size_t length) { captured_errors.append(bytes, length); });
    set_exit_function([](int code) { throw ProgramExit{code}; });
    saved_cwd_ = std::filesystem::current_path();
    ASSERT_TRUE(temp_.made());
    std::filesystem::current_path(dir_);
  }

  void TearDown() override {
    std::filesystem::current_path(saved_cwd_);
    set_exit_function(nullptr);
    platform::set_error_sink(nullptr);
    process_menu_set = MenuSet{};
  }

  // Forgets the menus and the screen, for the next case of a table.
  void restart() {
    process_menu_set = MenuSet{};
    screen();
    grid_ = ScreenGrid();
    mark_ = applied_;
  }

  // Writes a file in the test's directory, lines ended by CR LF.
  std::string write_file(const std::string& name, const std::string& text, bool dos = true) {
    std::string bytes;
    for (char c : text) {
      if (c == '\n' && dos) bytes += '\r';
      bytes += c;
    }
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Reads menu-file text; returns the first menu it defined.
  Menu* read_menus(const std::string& text) {
    const int before = menu_table.menu_count;
    const std::string path = write_file("test" + std::to_string(++files_) + ".m", text);
    const MenuFileResult result = read_menu_file(process_menu_set, path.c_str(), "");
    EXPECT_TRUE(result.found && !result.error);
    apply_terminal_settings(result.settings, keys_);
    return menu_table.menu_count > before ? menu_table.entries[before + 1] : nullptr;
  }

  // The screen as the bytes sent so far show it.
  ScreenGrid& screen() {
    grid_.apply(console_.output().substr(applied_));
    applied_ = console_.output().size();
    return grid_;
  }
  // Output from now on only: what a step sent.
  void mark_output() {
    screen();
    mark_ = console_.output().size();
  }
  std::string output_since_mark() const { return console_.output().substr(mark_); }

  FakeConsole console_;
  // The keys the loops read (the stand-in's while the test runs).
  KeyTable keys_;
  KeyReader key_reader_{keys_};
  StandInKeys stand_in_keys_{keys_, key_reader_};
  TempDir temp_{"interaction_test"};
  const std::filesystem::path dir_ = temp_.path();

 private:
  std::filesystem::path saved_cwd_;
  ScreenGrid grid_;
  size_t applied_ = 0;
  size_t mark_ = 0;
  int files_ = 0;
};
