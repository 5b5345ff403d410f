// What the end-to-end tests of the menu screens share: a directory of DOS
// menu files to run `menu` in, on an 80 x 25 pseudo-terminal.
#pragma once

#include <string>
#include <vector>

#include "tests/support/menu_run_fixture.h"

class InteractionRun : public MenuRunFixture {
 protected:
  // `menu` with the arguments in the test's directory.  vt100 has no
  // alternate screen, so what the run leaves on the screen stays visible.
  PtyOptions run(std::vector<std::string> args, const std::string& term = "xterm-256color") {
    return menu_options(args, {"TERM=" + term, "LC_ALL=C.UTF-8"});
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
};
