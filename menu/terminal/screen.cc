#include "menu/terminal/screen.h"

#include <termcap.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "menu/terminal/screen_goto.h"
#include "platform/console.h"
#include "platform/exit_hooks.h"
#include "menu/terminal/machine_console.h"
#include "base/text_model.h"

namespace {

// The built-in control strings (the ANSI defaults).
constexpr TermStrings kBuiltinStrings = {
    // cm                 cl          sc         rc         le
    "\x1b[%i%d;%dH", "\x1b[2J", "\x1b[s", "\x1b[u", "\b",
    // me    vi       ve       ti       te       ks       ke
    "\x1b[m", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Cursor visibility sequences of the consoles that have their own.
constexpr const char* kNecShow = "\x1b[>5l";
constexpr const char* kNecHide = "\x1b[>5h";
constexpr const char* kFmrShow = "\x1b[0v";
constexpr const char* kFmrHide = "\x1b[1v";

constexpr char kPlainReset[] = "\x1b[m";
constexpr uint16_t kShapeUnread = 0xFFFF;

uint16_t cursor_shape = kShapeUnread;  // IBM cursor-shape memory
bool screen_begun = false;
bool cursor_hidden = false;
bool hidden_at_suspend = false;
bool given_back = false;  // the terminal is the user's while a program runs
bool hooks_installed = false;

platform::ConsoleChannel channel() {
  return terminal_type == kAnsi ? platform::ConsoleChannel::kStandardOutput
                                : platform::ConsoleChannel::kDevice;
}

bool keypad_mend() { return term_strings.ks != nullptr && term_strings.ke != nullptr; }

// Appends a control string without its delays (a leading
// classic delay, terminfo "$<...>" padding), for the restore bytes.
void append_plain(char* out, size_t size, const char* s) {
  if (s == nullptr) return;
  s = skip_termcap_delay(s);
  size_t n = std::strlen(out);
  while (*s != 0 && n + 1 < size) {
    if (s[0] == '$' && s[1] == '<' && std::strchr(s, '>') != nullptr) {
      s = std::strchr(s, '>') + 1;
      continue;
    }
    out[n++] = *s++;
  }
  out[n] = 0;
}

const char* show_cursor_string() {
  switch (terminal_type) {
    case kNec:
      return kNecShow;
    case kIbm:
      return "\x1b[?25h";
    case kFmr:
      return kFmrShow;
    default:
      return term_strings.vi != nullptr ? term_strings.ve : nullptr;
  }
}

// What puts the screen back when the run ends before scr_end (or the
// process stops), and what takes it again on continue.
void set_restore_bytes() {
  char bytes[platform::kRestoreBytesSize] = "";
  if (keypad_mend()) append_plain(bytes, sizeof bytes, term_strings.ke);
  append_plain(bytes, sizeof bytes, show_cursor_string());
  // These bytes reach the terminal directly, past the machine console that
  // shows the NEC and FMR sequences on it, so its own show-cursor follows.
  if (terminal_type == kNec || terminal_type == kFmr)
    append_plain(bytes, sizeof bytes, "\x1b[?25h");
  append_plain(bytes, sizeof bytes, term_strings.te);
  platform::console_set_restore_bytes(channel(), bytes);

  // The cursor is set again by the repaint that follows a continue.
  char again[platform::kRestoreBytesSize] = "";
  append_plain(again, sizeof again, term_strings.ti);
  if (keypad_mend()) append_plain(again, sizeof again, term_strings.ks);
  platform::console_set_continue_bytes(channel(), again);
}

void clear_restore_bytes() {
  platform::console_set_restore_bytes(channel(), nullptr);
  platform::console_set_continue_bytes(channel(), nullptr);
}

void screen_exit_hook() {
  if (!screen_begun) return;
  scr_cursor(1);
  scr_end();
}

// A program runs on the user's own screen, as after the run: the cursor
// shown, the keypad and the menu screen left (the console then sets the
// normal mode).
void before_child() {
  if (!screen_begun) return;
  given_back = true;
  hidden_at_suspend = cursor_hidden;
  if (cursor_hidden) scr_cursor(1);
  if (keypad_mend()) scr_emit(term_strings.ke);
  scr_emit(term_strings.te);
  clear_restore_bytes();
}

void after_child() {
  if (!screen_begun) return;
  given_back = false;
  scr_emit(term_strings.ti);
  if (keypad_mend()) scr_emit(term_strings.ks);
  if (hidden_at_suspend) scr_cursor(0);
  set_restore_bytes();
}

}  // namespace

TerminalType terminal_type = kAnsi;
TermStrings term_strings = kBuiltinStrings;

int scr_putc(int byte) {
  platform::console_putc(channel(), static_cast<uint8_t>(byte));
  return 0;
}

int scr_puts(const char* text) {
  platform::console_write(channel(), text, std::strlen(text));
  return 0;
}

int scr_emit(const char* control) {
  if (control == nullptr) return 0;
  tputs(skip_termcap_delay(control), 1, scr_putc);
  return 0;
}

std::string scr_frame_text(const char* bytes) {
  if (!text::utf8()) return bytes;
  constexpr terminal::MachineConsoleType kMachines[] = {
      // kAnsi, kNec, kIbm, kFmr
      terminal::MachineConsoleType::kAnsi, terminal::MachineConsoleType::kPc98,
      terminal::MachineConsoleType::kDosV, terminal::MachineConsoleType::kFmr};
  std::string out;
  terminal::frame_text_to_utf8(kMachines[terminal_type & 3], bytes, std::strlen(bytes), out);
  return out;
}

void scr_move(int col, int row) {
  if (terminal_type == kNec || terminal_type == kIbm) {
    platform::console_set_cursor(col - 1, row - 1);
    return;
  }
  if (term_strings.cm == nullptr) return;
  scr_emit(scr_goto(term_strings.cm, col - 1, row - 1));
}

void scr_clear() { scr_emit(term_strings.cl); }
void scr_save_cursor() { scr_emit(term_strings.sc); }
void scr_restore_cursor() { scr_emit(term_strings.rc); }
void scr_left() { scr_emit(term_strings.le); }

void scr_cursor(int visible) {
  cursor_hidden = visible == 0;
  switch (terminal_type) {
    case kNec:
      scr_emit(visible ? kNecShow : kNecHide);
      break;
    case kIbm:
      if (cursor_shape == kShapeUnread) cursor_shape = platform::console_cursor_shape();
      platform::console_set_cursor_shape(visible ? cursor_shape : platform::kCursorShapeHidden);
      break;
    case kFmr:
      scr_emit(visible ? kFmrShow : kFmrHide);
      break;
    default:
      if (term_strings.vi == nullptr || term_strings.ve == nullptr) return;
      scr_emit(visible ? term_strings.ve : term_strings.vi);
      break;
  }
}

void scr_begin() {
  scr_emit(term_strings.ti);
  if (keypad_mend()) scr_emit(term_strings.ks);
  screen_begun = true;
  set_restore_bytes();
  if (!hooks_installed) {
    hooks_installed = true;
    platform::push_exit_hook(screen_exit_hook, false);
    platform::set_console_mode_hooks({before_child, after_child});
  }
}

void scr_end() {
  // Given back for good (a command that ended the run): already done, and
  // a second te could move the user's cursor.
  if (!given_back) {
    if (keypad_mend()) scr_emit(term_strings.ke);
    scr_emit(term_strings.te);
  }
  screen_begun = false;
  given_back = false;
  clear_restore_bytes();
  scr_flush();
}

void scr_give_back() { platform::console_suspend(); }

void scr_take_back() { platform::console_resume(); }

bool scr_menu_screen_gone() { return given_back && term_strings.te != nullptr; }

void scr_cursor_again() { scr_cursor(cursor_hidden ? 0 : 1); }

void scr_attr_off() { scr_emit(term_strings.me); }

const char* scr_attr_off_string() { return term_strings.me != nullptr ? term_strings.me : ""; }

const char* scr_attr_string(const char* attribute) {
  return attribute != nullptr ? attribute : kPlainReset;
}

int scr_set_attr(const char* attribute) {
  scr_attr_off();
  scr_emit(scr_attr_string(attribute));
  return 0;
}

void scr_flush() { platform::console_flush(); }

ScreenSize scr_size() {
  // Positions are 16-bit in the menu model: a larger screen counts as this.
  constexpr int kLargest = 9999;
  int cols = 0;
  int rows = 0;
  if (!platform::console_screen_size(&cols, &rows) || cols < 1 || rows < 1) {
    return kDefaultScreenSize;
  }
  return {std::min(cols, kLargest), std::min(rows, kLargest)};
}

void screen_reset() {
  terminal_type = kAnsi;
  term_strings = kBuiltinStrings;
  cursor_shape = kShapeUnread;
  screen_begun = false;
  cursor_hidden = false;
  hidden_at_suspend = false;
  given_back = false;
  for (auto c : {platform::ConsoleChannel::kStandardOutput, platform::ConsoleChannel::kDevice}) {
    platform::console_set_restore_bytes(c, nullptr);
    platform::console_set_continue_bytes(c, nullptr);
  }
}
