/*
 * Starts a program on a pseudo-terminal and feeds what it writes through libvterm, whose screen
 * the accessors then query. Output moves only inside the waits: they call pump(), which reads the
 * master side and hands the bytes to feed(), so a test has to wait before it looks. The emulator's
 * replies travel the other way, through on_output() to the same master. check_exit() reaps the
 * program and sets exited_ and status_, on which the exit accessors, signal() and the destructor
 * depend.
 */
#include "tests/support/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

// Passed to the libvterm callbacks as their user pointer. The cursor and alternate-screen flags
// are kept here because they arrive as property changes; while master is -1, replies are dropped.
struct PtyScreen::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};
  bool cursor_visible = true;
  bool alt_screen = false;
  int master = -1;
};

namespace {

// What libvterm keeps in the cell right of a double-width character.
constexpr uint32_t kWideRightHalf = 0xFFFFFFFF;

long long now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int on_settermprop(VTermProp prop, VTermValue* value, void* user) {
  auto* e = static_cast<PtyScreen::Emulator*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) e->cursor_visible = value->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) e->alt_screen = value->boolean != 0;
  return 1;
}

// The emulator's answers to the program's queries go back on the terminal.
void on_output(const char* bytes, size_t length, void* user) {
  auto* e = static_cast<PtyScreen::Emulator*>(user);
  while (length > 0 && e->master >= 0) {
    ssize_t n = ::write(e->master, bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Encodes by range: 0xE9 is below 0x800 and becomes C3 A9, while 0x20AC takes three bytes, E2 82
// AC.
void append_utf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The pointers refer into the given strings, which must outlive the result and stay unchanged;
// execvpe needs the null at the end.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

PtyScreen::PtyScreen(PtyOptions options) : cols_(options.cols), rows_(options.rows) {
  vt_ = new Emulator;
  vt_->vt = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_->vt, 1);
  vt_->screen = vterm_obtain_screen(vt_->vt);
  vt_->callbacks.settermprop = on_settermprop;
  vterm_screen_set_callbacks(vt_->screen, &vt_->callbacks, vt_);
  vterm_screen_enable_altscreen(vt_->screen, 1);
  vterm_screen_reset(vt_->screen, 1);
  vterm_output_set_callback(vt_->vt, on_output, vt_);

  if (options.env.empty()) {
    options.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
    for (const char* name : {"PATH", "HOME"}) {
      if (const char* value = std::getenv(name))
        options.env.push_back(std::string(name) + "=" + value);
    }
  }
  if (options.argv.empty()) return;
  std::vector<char*> argv = c_strings(options.argv);
  std::vector<char*> envp = c_strings(options.env);

  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    // Exit code 126 means that the directory could not be entered, 127 that the program could not
    // be run.
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
    ::signal(SIGPIPE, SIG_DFL);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (pid_ < 0) return;
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  vt_->master = master_;
}

PtyScreen::~PtyScreen() {
  // Once check_exit() has reaped the program, its pid may belong to another process, so it must
  // not be killed again.
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vt_->vt);
  delete vt_;
}

void PtyScreen::send(std::string_view bytes) {
  const char* p = bytes.data();
  size_t length = bytes.size();
  while (length > 0 && master_ >= 0) {
    ssize_t n = ::write(master_, p, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    length -= static_cast<size_t>(n);
  }
}

bool PtyScreen::signal(int sig) {
  // Reaping first brings exited_ up to date; a program that ends after this check stays a zombie
  // and keeps its pid, so the signal cannot reach another process.
  check_exit();
  if (pid_ <= 0 || exited_) return false;
  return ::kill(pid_, sig) == 0;
}

void PtyScreen::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_->vt, rows, cols);
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &size);
}

// libvterm 0.1.4 does not implement CSI s / CSI u (save and restore the
// cursor), which xterm and tmux do and which are the program's built-in
// sc/rc strings; they are turned into ESC 7 / ESC 8, which mean the same
// there.  A sequence cut off at the end of a read waits for the next one.
void PtyScreen::feed(const char* bytes, size_t length) {
  output_.append(bytes, length);
  std::string data = carry_ + std::string(bytes, length);
  carry_.clear();
  std::string mapped;
  mapped.reserve(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\x1b') {
      // A read ending in ESC [ is held back; if the next one begins with s, the joined sequence
      // becomes ESC 7. Without the hold, the emulator would get the unmapped form.
      if (i + 1 == data.size() || (data[i + 1] == '[' && i + 2 == data.size())) {
        carry_ = data.substr(i);
        break;
      }
      if (data[i + 1] == '[' && (data[i + 2] == 's' || data[i + 2] == 'u')) {
        // The literals are split because a hex escape would take in the digit after it.
        mapped += data[i + 2] == 's' ? "\x1b"
                                       "7"
                                     : "\x1b"
                                       "8";
        i += 2;
        continue;
      }
    }
    mapped += data[i];
  }
  vterm_input_write(vt_->vt, mapped.data(), mapped.size());
}

bool PtyScreen::pump(int timeout_ms) {
  if (master_ < 0) return false;
  struct pollfd p = {master_, POLLIN, 0};
  int r = ::poll(&p, 1, timeout_ms);
  if (r <= 0) return false;
  char buffer[4096];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // EIO: every holder of the terminal has closed it
  feed(buffer, static_cast<size_t>(n));
  return true;
}

void PtyScreen::check_exit() {
  if (pid_ <= 0 || exited_) return;
  // WNOHANG keeps this from blocking, and a stopped program is not reported, so exited_ means that
  // it really ended.
  if (::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
}

bool PtyScreen::wait_until(const std::function<bool()>& condition, int timeout_ms) {
  long long deadline = now_ms() + timeout_ms;
  for (;;) {
    if (condition()) return true;
    long long left = deadline - now_ms();
    if (left <= 0) return false;
    check_exit();
    // The exit is checked before the pump: the program's last output is then already there, so an
    // empty pump means that all of it was read. The condition gets a last look because exited_ may
    // just have changed.
    if (!pump(static_cast<int>(left < 20 ? left : 20)) && exited_) {
      return condition();  // nothing more will come
    }
  }
}

bool PtyScreen::wait_for_text(std::string_view text, int timeout_ms) {
  return wait_until([&] { return contains(text); }, timeout_ms);
}

bool PtyScreen::wait_exit(int timeout_ms) {
  long long deadline = now_ms() + timeout_ms;
  while (!exited_) {
    long long left = deadline - now_ms();
    if (left <= 0) return false;
    // Pumping goes on during the wait, since a program whose terminal buffer is full would block
    // in its write and never exit.
    pump(static_cast<int>(left < 20 ? left : 20));
    check_exit();
  }
  while (pump(0)) {
  }
  return true;
}

void PtyScreen::settle(int quiet_ms, int timeout_ms) {
  long long deadline = now_ms() + timeout_ms;
  // Each read starts the quiet time anew: with quiet_ms 150 and the last output after 100 ms, this
  // returns at about 250.
  while (now_ms() < deadline && pump(quiet_ms)) {
  }
}

std::string PtyScreen::cell_text(int col, int row) const {
  VTermScreenCell cell;
  // libvterm counts from 0 with the row first; a position off the screen gives an empty string, as
  // does a blank cell.
  VTermPos pos = {row - 1, col - 1};
  if (vterm_screen_get_cell(vt_->screen, pos, &cell) == 0) return "";
  if (cell.chars[0] == kWideRightHalf) return "";
  std::string out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    append_utf8(out, cell.chars[i]);
  }
  return out;
}

std::string PtyScreen::row(int row) const {
  std::string out;
  for (int col = 1; col <= cols_; ++col) {
    VTermScreenCell cell;
    VTermPos pos = {row - 1, col - 1};
    if (vterm_screen_get_cell(vt_->screen, pos, &cell) == 0) break;
    // The left cell already gave the whole character; string positions in the result therefore
    // need not match columns.
    if (cell.chars[0] == kWideRightHalf) continue;
    if (cell.chars[0] == 0) {
      out += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      append_utf8(out, cell.chars[i]);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string PtyScreen::text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    if (r > 1) out += '\n';
    out += row(r);
  }
  return out;
}

// Rows are searched one at a time with trailing blanks gone, so text that wraps onto the next row,
// or that ends in blanks at the end of a row, is not found.
bool PtyScreen::contains(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r) {
    if (row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

bool PtyScreen::reverse(int col, int row) const {
  VTermScreenCell cell;
  VTermPos pos = {row - 1, col - 1};
  return vterm_screen_get_cell(vt_->screen, pos, &cell) != 0 && cell.attrs.reverse;
}

bool PtyScreen::bold(int col, int row) const {
  VTermScreenCell cell;
  VTermPos pos = {row - 1, col - 1};
  return vterm_screen_get_cell(vt_->screen, pos, &cell) != 0 && cell.attrs.bold;
}

int PtyScreen::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_->vt), &pos);
  return pos.col + 1;
}

int PtyScreen::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_->vt), &pos);
  return pos.row + 1;
}

bool PtyScreen::cursor_visible() const { return vt_->cursor_visible; }
bool PtyScreen::alt_screen() const { return vt_->alt_screen; }

int PtyScreen::exit_code() const {
  if (!exited_) return -1;
  // SIGKILL, for example, gives 128 + 9 = 137; a program may also exit with 137 itself, and
  // term_signal() tells the two apart.
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return WEXITSTATUS(status_);
}

int PtyScreen::term_signal() const {
  return exited_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}
