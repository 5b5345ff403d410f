// What the tests of the menu interaction share: menus read from menu-file
// text, a scripted console, a fresh screen and session for each test (and
// each case of a table), the screen picture the console shows, captured
// messages.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "menu/interaction/open_close.h"
#include "menu/interaction/session.h"
#include "menu/menufile/frame_styles.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "menu/startup/startup.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/error_stream.h"
#include "tests/support/fake_console.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/interaction/screen_grid.h"

inline std::string captured_errors;

class InteractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_session();
    captured_errors.clear();
    platform::set_error_sink(
        [](const char* bytes, size_t length) { captured_errors.append(bytes, length); });
    saved_cwd_ = std::filesystem::current_path();
    ASSERT_TRUE(temp_.made());
    std::filesystem::current_path(dir_);
  }

  void TearDown() override {
    std::filesystem::current_path(saved_cwd_);
    platform::set_error_sink(nullptr);
    session_.reset();
    terminal_.reset();
    menus_ = MenuSet{};
  }

  // Forgets the menus and the screen, for the next case of a table.
  void restart() {
    menus_ = MenuSet{};
    fresh_session();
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
    const int before = menus_.table.menu_count;
    const std::string path = write_file("test" + std::to_string(++files_) + ".m", text);
    const MenuFileResult result = read_menu_file(menus_, path.c_str(), "");
    EXPECT_TRUE(result.found && !result.error);
    TerminalType type = kAnsi;
    apply_terminal_settings(result.settings, keys_, type);
    return menus_.table.menu_count > before ? menus_.table.entries[before + 1].get() : nullptr;
  }

  // The run's screen and session of the test.
  Screen& term() { return *terminal_; }
  Session& session() { return *session_; }
  void fresh_session() {
    session_.reset();
    terminal_ = std::make_unique<Screen>(console_.terminal());
    session_ = std::make_unique<Session>(menus_, *terminal_, key_reader_);
  }

  // open_menu and close_menu where no failure is expected: whether done.
  bool open(Menu* menu) {
    const MenuResult result = open_menu(session(), menu);
    EXPECT_FALSE(result.failure) << result.failure->message;
    return result.done;
  }
  bool close(Menu* menu) {
    const MenuResult result = close_menu(session(), menu);
    EXPECT_FALSE(result.failure) << result.failure->message;
    return result.done;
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

  FakeConsole console_;  // made before the screen, which may write as it goes
  // The keys the loops read.
  KeyTable keys_;
  KeyReader key_reader_{keys_, console_.terminal()};
  TempDir temp_{"interaction_test"};
  const std::filesystem::path dir_ = temp_.path();
  MenuSet menus_;

 private:
  std::unique_ptr<Screen> terminal_;
  std::unique_ptr<Session> session_;
  std::filesystem::path saved_cwd_;
  ScreenGrid grid_;
  size_t applied_ = 0;
  size_t mark_ = 0;
  int files_ = 0;
};
