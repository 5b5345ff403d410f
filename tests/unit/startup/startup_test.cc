/*
 * Covers a start from the command line: options are parsed, a start menu is picked from the
 * registered ones, the usage text is written, and a memory shortage ends the process with code 3.
 * The fixture gives each test an empty MenuSet and sends error output to one shared string, which
 * the usage test compares. The shortage tests end the process, so they run as death tests, whose
 * output is matched on handle 2 instead.
 */
#include "menu/startup/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "menu/menufile/menu_model.h"
#include "platform/error_stream.h"
#include "platform/exit_hooks.h"
#include "platform/out_of_memory.h"

namespace {

std::string& captured() {
  static std::string text;
  return text;
}
void capture(const char* bytes, size_t length) { captured().append(bytes, length); }

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ = MenuSet{};
    captured().clear();
    platform::set_error_sink(capture);
  }
  void TearDown() override { platform::set_error_sink(nullptr); }
  // The argument strings die when this returns, so callers should compare only plain values in the
  // result, not text that might point into them.
  StartOptions options(std::vector<std::string> args) {
    args.insert(args.begin(), "menu");
    // The pointers are taken only after "menu" is inserted, because the insertion moves the
    // strings and would leave earlier pointers dangling.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    return read_options(static_cast<int>(argv.size()), argv.data());
  }
  MenuSet set_;
};

TEST_F(StartupTest, Options) {
  struct Case {
    std::vector<std::string> args;
    bool show;
    bool clear;
    char mark;
    int16_t item;
    bool missing = false;  // the command line cannot be used
  };
  // Later options win, and a number ends at the first non-digit: "-3" then "-12x" gives 12. A
  // value too large for int16_t stops at 32767. Only "-C-" in full turns clearing off; "-c-x"
  // leaves it on.
  const Case cases[] = {
      // args, -V, -C, mark, -n, missing
      {{}, false, true, '#', 0},
      {{"-V"}, true, true, '#', 0},
      {{"-v", "-C-"}, true, false, '#', 0},
      {{"-C-", "-C"}, false, true, '#', 0},
      {{"-c-x"}, false, true, '#', 0},
      {{"-C-", "-cls"}, false, true, '#', 0},
      {{"-M%"}, false, true, '%', 0},
      {{"-m&", "-Mx"}, false, true, 'x', 0},
      {{"-M"}, false, true, '#', 0, true},  // no mark is no NUL mark
      {{"-M%", "-m"}, false, true, '%', 0, true},
      {{"-3"}, false, true, '#', 3},
      {{"-3", "-12x"}, false, true, '#', 12},
      {{"-x"}, false, true, '#', 0},
      {{"-"}, false, true, '#', 0},
      {{"--3"}, false, true, '#', 0},
      {{"-99999999"}, false, true, '#', INT16_MAX},
      {{"file", "#start", "-5"}, false, true, '#', 5},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    const StartOptions got = options(c.args);
    EXPECT_EQ(got.default_item, c.item);
    EXPECT_EQ(got.run.show_return_code, c.show);
    EXPECT_EQ(got.run.clear_at_start, c.clear);
    // A NUL menu_mark means that no mark was set, and it is compared as the default '#'.
    EXPECT_EQ(got.menu_mark != '\0' ? got.menu_mark : '#', c.mark);
    EXPECT_EQ(got.option_missing, c.missing);
  }
}

// The order is the menu named exactly as asked, case included, then the one named "1", then the
// first registered; an empty set gives null. Pointers from menu_register must survive later
// registrations, since first is compared again at the end.
TEST_F(StartupTest, StartMenuChoice) {
  EXPECT_EQ(choose_start_menu(set_, ""), nullptr);
  Menu* first = menu_register(set_, "first");
  EXPECT_EQ(choose_start_menu(set_, "nothing"), first);
  Menu* one = menu_register(set_, "1");
  Menu* main = menu_register(set_, "main");
  EXPECT_EQ(choose_start_menu(set_, ""), one);
  EXPECT_EQ(choose_start_menu(set_, "nothing"), one);
  EXPECT_EQ(choose_start_menu(set_, "main"), main);
  EXPECT_EQ(choose_start_menu(set_, "Main"), one);
  EXPECT_EQ(choose_start_menu(set_, "first"), first);
}

TEST_F(StartupTest, UsageText) {
  const std::string lines =
      "option : [#m] [-n] [-Mx] [-C] [-V] menufile..\n"
      "   #m  : m=start menu name (default: #1 or first menu)\n"
      "   -n  : n=default item No.\n"
      "   -Mx : menumark. (now:x=#)\n"
      "   -C  : cls start.(-C- off)\n"
      "   -V  : display return code\n";
  write_usage("./bin/menu", '#');
  EXPECT_EQ(captured(), "./bin/menu ver 2.3\n" + lines);
  // The mark in force shows in all four places, also a NUL byte.
  for (char mark : {'%', '\0'}) {
    captured().clear();
    write_usage("menu", mark);
    std::string expected = "menu ver 2.3\n" + lines;
    // Replacing characters in place keeps the length, so with a NUL mark the comparison still
    // covers the text behind each NUL.
    for (char& c : expected) {
      if (c == '#') c = mark;
    }
    EXPECT_EQ(captured(), expected);
  }
}

// Memory that runs out while the menu files are read: the exit's message
// still reaches handle 2 when the error sink has no memory to convert it.
TEST_F(StartupTest, OutOfMemoryMessageNeedsNoMemory) {
  EXPECT_EXIT(
      {
        platform::set_error_sink([](const char*, size_t) { throw std::bad_alloc(); });
        exit_with_message(kExitNoMemory, kMsgAbnormal);
      },
      ::testing::ExitedWithCode(3), "^\r\nabnormal program termination\r\n$");
}

// Memory that runs out anywhere after the start (operator new, or a
// platform buffer): the terminal is put back first, its hooks may still
// allocate, then the message and exit code 3.
TEST_F(StartupTest, EveryShortageEndsThroughTheOutOfMemoryExit) {
  using Shortage = void (*)();
  // Both routes are called directly, so no memory has to run out; the first needs the handler that
  // install_out_of_memory_exit sets.
  const Shortage shortages[] = {[] { std::get_new_handler()(); },
                                [] { platform::out_of_memory(); }};
  for (Shortage shortage : shortages) {
    // The child starts with the capturing sink from SetUp, which must be removed or nothing would
    // reach handle 2 for the pattern. The hook's 4096-byte string forces a heap allocation, and
    // its text depends on that string.
    EXPECT_EXIT(
        {
          platform::set_error_sink(nullptr);
          platform::push_exit_hook(
              [] { platform::error_puts(std::string(4096, 'x').empty() ? "" : "hook ran"); },
              false);
          install_out_of_memory_exit();
          shortage();
        },
        ::testing::ExitedWithCode(3), "^hook ran\r\nabnormal program termination\r\n$");
  }
}

}  // namespace
