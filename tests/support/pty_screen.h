// Runs a program on a pseudo-terminal and keeps the screen it draws, as a
// real terminal emulator (libvterm) renders it, so that end-to-end tests
// read rows of text, cell attributes and the cursor instead of raw bytes.
//
//   PtyScreen screen({.argv = {MENU_BIN, "main"}, .cwd = dir});
//   ASSERT_TRUE(screen.wait_for_text("Main menu"));
//   screen.send("\x1b[B\r");             // Down, Enter (one burst)
//   ASSERT_TRUE(screen.wait_exit());
//   EXPECT_EQ(screen.exit_code(), 3);
//
// Coordinates are 1-based like the program's own: column 1 is the left
// edge, row 1 the top line.  The terminal is 80 x 25 unless told, and
// understands what xterm does, in UTF-8 (the emulator also answers the
// program's terminal queries).  Every wait pumps the program's output into
// the emulator; the accessors only look at what has been pumped.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PtyOptions {
  std::vector<std::string> argv = {};  // argv[0] is run (searched in PATH without '/')
  // The program's whole environment, "NAME=value".  Empty: TERM=xterm-256color,
  // LC_ALL=C.UTF-8 and the test's PATH and HOME.
  std::vector<std::string> env = {};
  std::string cwd = {};  // empty: the test's current directory
  int cols = 80;
  int rows = 25;
};

class PtyScreen {
 public:
  explicit PtyScreen(PtyOptions options);
  // Kills the program if it still runs and reaps it.
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // False when the pseudo-terminal or the process could not be made.
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Types bytes on the program's keyboard, in one write (one burst).  Send
  // keys once the program shows that it reads them (wait_for_text), since
  // before it sets raw mode the terminal would echo and buffer them.
  void send(std::string_view bytes);
  // Sends a signal to the program (never to anything else); false when it
  // is not running.
  bool signal(int sig);
  // Changes the terminal's size (the program gets SIGWINCH).
  void resize(int cols, int rows);

  // --- waits (milliseconds); each returns whether the condition came true ---
  bool wait_for_text(std::string_view text, int timeout_ms = 5000);
  bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000);
  // Until the program has ended and its last output is rendered.
  bool wait_exit(int timeout_ms = 5000);
  // Until no output came for quiet_ms (at most timeout_ms).
  void settle(int quiet_ms = 150, int timeout_ms = 5000);

  // --- the screen ---
  // Row `row` as UTF-8, trailing blanks removed.
  std::string row(int row) const;
  // All rows joined with '\n' (trailing blanks of each removed).
  std::string text() const;
  bool contains(std::string_view text) const;
  // The character in a cell as UTF-8 ("" for the right half of a wide one).
  std::string cell_text(int col, int row) const;
  bool reverse(int col, int row) const;
  bool bold(int col, int row) const;
  int cursor_col() const;
  int cursor_row() const;
  bool cursor_visible() const;
  bool alt_screen() const;
  int cols() const { return cols_; }
  int rows() const { return rows_; }

  // Every byte the program wrote to the terminal, as it came.
  const std::string& output() const { return output_; }

  // --- the process ---
  bool exited() const { return exited_; }
  // The exit code, or 128 + the signal number when a signal ended it; -1
  // while it runs.
  int exit_code() const;
  int term_signal() const;  // 0 unless a signal ended it

  struct Emulator;  // the libvterm state (pty_screen.cc)

 private:
  // Reads what the program wrote (waiting up to timeout_ms for the first
  // bytes); false when nothing came.
  bool pump(int timeout_ms);
  void feed(const char* bytes, size_t length);
  void check_exit();

  Emulator* vt_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  int cols_;
  int rows_;
  std::string carry_;  // an escape sequence cut off at the end of a read
  std::string output_;
};
