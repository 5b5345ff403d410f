// What the end-to-end tests of input, hot-key and directory menus share:
// `menu` started on a pseudo-terminal in a fresh directory of DOS text files,
// with bytes passing the console unchanged.
#pragma once

#include <string>
#include <vector>

#include "tests/support/menu_run_fixture.h"

// A byte that is no valid UTF-8 shows as U+FFFD on the emulator.
inline constexpr char kReplacement[] = "\xef\xbf\xbd";

class MenuRunTest : public MenuRunFixture {
 protected:
  // `menu` with the arguments, in the test's directory, with bytes passing
  // the console unchanged (LC_ALL=C) and the test programs on the PATH.
  PtyOptions run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    env.push_back("TERM=xterm-256color");
    env.push_back("LC_ALL=C");
    env.push_back("TZ=UTC0");
    return menu_options(args, env, TEST_PROGRAMS_DIR);
  }
};
