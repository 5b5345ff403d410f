#include "menu/terminal/screen.h"

#include <termcap.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "menu/terminal/screen_goto.h"
#include "platform/console.h"

namespace {

// The built-in control strings (the ANSI defaults).
constexpr TermStrings kBuiltinStrings = {
    // cm                 cl          sc         rc         le
    "\x1b[%i%d;%dH", "\x1b[2J", "\x1b[s", "\x1b[u", "\b",
    // me    vi       ve       ti       te       ks       ke       up       bc
    "\x1b[m", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr char kPlainReset[] = "\x1b[m";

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

platform::ConsoleChannel channel_of(TerminalType type) {
  return type == kAnsi ? platform::ConsoleChannel::kStandardOutput
                       : platform::ConsoleChannel::kDevice;
}

// tputs writes through a callback without context: the terminal of the
// screen whose emit is running.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
terminal::Terminal* tputs_terminal = nullptr;

int put_standard_output(int byte) {
  tputs_terminal->putc(platform::ConsoleChannel::kStandardOutput, static_cast<uint8_t>(byte));
  return 0;
}
int put_device(int byte) {
  tputs_terminal->putc(platform::ConsoleChannel::kDevice, static_cast<uint8_t>(byte));
  return 0;
}

}  // namespace

Screen::Screen(terminal::Terminal& terminal) : terminal_(terminal), strings_(kBuiltinStrings) {}

// A screen that goes while begun (the stack unwound) gives the terminal
// back as the end of the run does.
Screen::~Screen() {
  if (!begun_) return;
  cursor(true);
  end();
}

void Screen::set_type(TerminalType type) { type_ = type; }

bool Screen::keypad_mend() const { return strings_.ks != nullptr && strings_.ke != nullptr; }

const char* Screen::show_cursor_string() const {
  switch (type_) {
    case kNec:
      return kNecCursor.show;
    case kIbm:
      return kTerminalCursor.show;
    case kFmr:
      return kFmrCursor.show;
    default:
      return strings_.vi != nullptr ? strings_.ve : nullptr;
  }
}

// What puts the screen back when the run ends before end (or the process
// stops), and what takes it again on continue.
void Screen::set_restore_bytes() {
  char bytes[platform::kRestoreBytesSize] = "";
  if (keypad_mend()) append_plain(bytes, sizeof bytes, strings_.ke);
  append_plain(bytes, sizeof bytes, show_cursor_string());
  // These bytes reach the terminal directly, past the machine console that
  // shows the NEC and FMR sequences on it, so its own show-cursor follows.
  if (type_ == kNec || type_ == kFmr) append_plain(bytes, sizeof bytes, kTerminalCursor.show);
  append_plain(bytes, sizeof bytes, strings_.te);
  terminal::Terminal::set_restore_bytes(channel_of(type_), bytes);

  // The cursor is set again by the repaint that follows a continue.
  char again[platform::kRestoreBytesSize] = "";
  append_plain(again, sizeof again, strings_.ti);
  if (keypad_mend()) append_plain(again, sizeof again, strings_.ks);
  terminal::Terminal::set_continue_bytes(channel_of(type_), again);
}

void Screen::clear_restore_bytes() {
  terminal::Terminal::set_restore_bytes(channel_of(type_), nullptr);
  terminal::Terminal::set_continue_bytes(channel_of(type_), nullptr);
}

// A program runs on the user's own screen, as after the run: the cursor
// shown, the keypad and the menu screen left (the console then sets the
// normal mode).
void Screen::before_child() {
  if (!begun_) return;
  given_back_ = true;
  hidden_at_suspend_ = cursor_hidden_;
  if (cursor_hidden_) cursor(true);
  if (keypad_mend()) emit(strings_.ke);
  emit(strings_.te);
  clear_restore_bytes();
}

void Screen::after_child() {
  if (!begun_) return;
  given_back_ = false;
  emit(strings_.ti);
  if (keypad_mend()) emit(strings_.ks);
  if (hidden_at_suspend_) cursor(false);
  set_restore_bytes();
}

void Screen::putc(int byte) { terminal_.putc(channel_of(type_), static_cast<uint8_t>(byte)); }

void Screen::puts(const char* text) { terminal_.write(channel_of(type_), text, std::strlen(text)); }

void Screen::emit(const char* control) {
  if (control == nullptr) return;
  tputs_terminal = &terminal_;
  tputs(skip_termcap_delay(control), 1, type_ == kAnsi ? put_standard_output : put_device);
  tputs_terminal = nullptr;
}

std::string Screen::frame_text(const char* bytes) const {
  return terminal_.frame_text(type_, bytes);
}

void Screen::move(int col, int row) {
  if (type_ == kNec || type_ == kIbm) {
    // The PC-98 console service and the BIOS cursor position.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, col);
    terminal_.write(platform::ConsoleChannel::kDevice, text, static_cast<size_t>(n));
    return;
  }
  if (strings_.cm == nullptr) return;
  GotoText text;
  emit(scr_goto(strings_.cm, col - 1, row - 1, text, strings_.up, strings_.bc));
}

void Screen::clear() { emit(strings_.cl); }
void Screen::save_cursor() { emit(strings_.sc); }
void Screen::restore_cursor() { emit(strings_.rc); }
void Screen::left() { emit(strings_.le); }

void Screen::cursor(bool visible) {
  cursor_hidden_ = !visible;
  switch (type_) {
    case kNec:
      emit(visible ? kNecCursor.show : kNecCursor.hide);
      break;
    case kIbm: {
      // The BIOS cursor shape: an underline, or one that hides the cursor.
      const char* text = visible ? kTerminalCursor.show : kTerminalCursor.hide;
      terminal_.write(platform::ConsoleChannel::kDevice, text, std::strlen(text));
      break;
    }
    case kFmr:
      emit(visible ? kFmrCursor.show : kFmrCursor.hide);
      break;
    default:
      if (strings_.vi == nullptr || strings_.ve == nullptr) return;
      emit(visible ? strings_.ve : strings_.vi);
      break;
  }
}

void Screen::begin() {
  emit(strings_.ti);
  if (keypad_mend()) emit(strings_.ks);
  begun_ = true;
  set_restore_bytes();
}

void Screen::end() {
  // Given back for good (a command that ended the run): already done, and
  // a second te could move the user's cursor.
  if (!given_back_) {
    if (keypad_mend()) emit(strings_.ke);
    emit(strings_.te);
  }
  begun_ = false;
  given_back_ = false;
  clear_restore_bytes();
  flush();
}

void Screen::give_back() {
  before_child();
  terminal_.suspend();
}

void Screen::take_back() {
  terminal_.resume();
  after_child();
}

bool Screen::menu_screen_gone() const { return given_back_ && strings_.te != nullptr; }

void Screen::cursor_again() { cursor(!cursor_hidden_); }

bool Screen::has_menu_screen() const {
  const auto present = [](const char* s) { return s != nullptr && *skip_termcap_delay(s) != 0; };
  return begun_ && !given_back_ && present(strings_.ti) && present(strings_.te);
}

void Screen::show_user_screen() {
  before_child();
  terminal_.present();
}

void Screen::show_menu_screen() { after_child(); }

void Screen::attr_off() { emit(strings_.me); }

const char* Screen::attr_off_string() const { return strings_.me != nullptr ? strings_.me : ""; }

const char* Screen::attr_string(const char* attribute) {
  return attribute != nullptr ? attribute : kPlainReset;
}

void Screen::set_attr(const char* attribute) {
  attr_off();
  emit(attr_string(attribute));
}

void Screen::flush() { terminal_.present(); }

ScreenSize Screen::size() const {
  // Positions are 16-bit in the menu model: a larger screen counts as this.
  constexpr int kLargest = 9999;
  int cols = 0;
  int rows = 0;
  if (!terminal_.screen_size(&cols, &rows) || cols < 1 || rows < 1) {
    return kDefaultScreenSize;
  }
  return {std::min(cols, kLargest), std::min(rows, kLargest)};
}
