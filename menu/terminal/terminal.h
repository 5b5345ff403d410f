// The terminal of a run: the console the keys come from and the screen
// goes to, the encoding stage over it, and the restore bytes that put the
// screen back.  Start-up owns the one terminal of the run and hands it to
// the screen and the key reader; tests make one over a fake console.
//
//   start    raw mode, the signal handlers and the exit's restore (the
//            run's console), then the encoding stage;
//   present  sends the screen update drawn since the last one, in one
//            write: before each key wait and each child program;
//   suspend  the terminal handed to a child: what is drawn sent, the
//            normal mode; resume takes it back (raw mode);
//   stop     what is drawn sent, the terminal as it was.
//
// Nothing is sent between two presents: an input poll never flushes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "menu/terminal/terminal_type.h"
#include "platform/console.h"

namespace terminal {

class EncodingConsole;

class Terminal {
 public:
  // The run's terminal: the POSIX console (platform::console_start) once
  // started, the plain console before.
  Terminal();
  // Over a console the caller keeps (a test's fake); start sets no mode.
  explicit Terminal(platform::ConsoleBackend& console);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The encoding stage goes over the console: `type` is the terminal type
  // in force, read at every write on the device channel (null counts as
  // ANSI); with utf8_text the program's texts are UTF-8 themselves (see
  // EncodingConsole), otherwise the messages are converted too.  A second
  // start changes nothing.
  void start(const TerminalType* type, bool utf8_text);
  void present();
  void suspend();
  void resume();
  // Takes the stage away again; the run's console is put back as the exit
  // does.
  void stop();

  // --- keys ---
  // A byte can be read at once.
  bool byte_available() { return console().byte_available(); }
  // The next byte, waiting for it: 0..255, or -1 at the end of input.
  int read_byte() { return console().read_byte(); }
  platform::ConsoleWait wait_byte(int timeout_ms) { return console().wait_byte(timeout_ms); }
  bool take_resize() { return console().take_resize(); }
  // The terminal's size; false when it cannot be told.
  bool screen_size(int* cols, int* rows) { return console().screen_size(cols, rows); }

  // --- screen ---
  void write(platform::ConsoleChannel channel, const char* bytes, size_t length) {
    console().write(channel, bytes, length);
  }
  void putc(platform::ConsoleChannel channel, uint8_t byte) {
    const char c = static_cast<char>(byte);
    console().write(channel, &c, 1);
  }
  // Frame bytes as the screen is to write them (Screen::frame_text), by the
  // console of the type in force, the one the stage draws that type's
  // channel through.  `type` is the screen's, the one the stage reads once
  // started; before that each call has a console of its own.
  std::string frame_text(TerminalType type, const char* bytes);

  // The restore bytes and the continue bytes (platform/console.h): what a
  // signal handler or the exit sends when the run ends before the screen
  // ended itself, and what a continue after a stop sends.
  static void set_restore_bytes(platform::ConsoleChannel channel, const char* bytes);
  static void set_continue_bytes(platform::ConsoleChannel channel, const char* bytes);

 private:
  platform::ConsoleBackend& console();

  platform::ConsoleBackend* console_;  // null: the run's console, not started yet
  bool run_console_;
  std::unique_ptr<EncodingConsole> stage_;
};

}  // namespace terminal
