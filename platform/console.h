// The platform layer: the doors to the operating system and nothing else.
// It owns the console device (raw mode, the two screen channels, key bytes),
// files and the file handles, directory searches, processes and their
// hooks, signals, the exit hooks, the standard error stream, the own
// environment and the C library's character sets.  Each door is an
// interface here with its POSIX implementation in platform/posix/; nothing
// above includes an operating-system header.
//
// The console: the keyboard and the two screen channels, standing for the
// DOS console services (input status, input without echo, fast console
// output) and the BIOS / PC-98 cursor services.
//
// Input.  Keys are the bytes of standard input.  When it is a terminal it
// is put in raw mode for the run (ConsoleSession); otherwise its bytes are
// taken as they are, so keys can be scripted from a pipe or a file.
//
// Output.  Two channels, each buffered and sent in one write when flushed:
//   kStandardOutput  the ANSI terminal type: standard output.
//   kDevice          the NEC, IBM and FMR types: the console device
//                    (/dev/tty, standard output when there is none).
// Both are flushed before every key wait (console_byte_available,
// console_read_byte, console_wait_byte) and by console_suspend, so a screen
// update leaves in one write and reaches the terminal before the program
// waits or a child runs.
//
// Where a conversion stage plugs in (the console encoding): every byte the
// program reads as a key comes from ConsoleBackend::read_byte /
// byte_available / wait_byte, and every screen byte goes through
// ConsoleBackend::write.  A converting stage is a ConsoleBackend that wraps
// the installed one (console_backend()) and is installed over it with
// set_console_backend(); nothing else needs to change.  Messages on
// standard error have their own sink (platform/error_stream.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum class ConsoleChannel : uint8_t { kStandardOutput = 0, kDevice = 1 };

// What a wait for a key ended with.
enum class ConsoleWait : uint8_t {
  kReady,    // console_read_byte will not block: a byte, or the end of input
  kTimeout,  // the time ran out first
  kResize,   // the terminal was resized (see console_take_resize)
};

// The operations a console provides.  The POSIX console (posix/console.h)
// and the fake console of the tests implement it.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // --- input: the one byte source ---
  // A byte can be read at once (zero-timeout poll; DOS input status).
  virtual bool byte_available() = 0;
  // Reads one byte, waiting for it (DOS input without echo): 0..255, or -1
  // at the end of input (end of file, hung-up terminal).
  virtual int read_byte() = 0;
  // Sleeps until a byte can be read, the time-out (milliseconds; negative
  // waits without limit) has passed, or the terminal was resized.
  virtual ConsoleWait wait_byte(int timeout_ms) = 0;
  // True once per resize: whether one was recorded since the last call.
  virtual bool take_resize() = 0;
  // The terminal's size in columns and rows; false when it cannot be told
  // (no terminal, or one that does not say).
  virtual bool screen_size(int* cols, int* rows) {
    (void)cols;
    (void)rows;
    return false;
  }

  // --- output: the one byte sink per channel ---
  virtual void write(ConsoleChannel channel, const char* bytes, size_t length) = 0;
  // Sends everything buffered on both channels.
  virtual void flush() = 0;

  // --- terminal mode around child programs ---
  // Flushes and puts the terminal back in its normal mode.
  virtual void suspend() = 0;
  // Sets raw mode again after the child.
  virtual void resume() = 0;
};

// The console in use.  Never null: until one is installed, a POSIX console
// on descriptors 0, 1 and the console device serves (no raw mode).
ConsoleBackend* console_backend();
// Installs a console (a test's fake, a converting stage); null puts back
// the default one.  The caller keeps ownership.
void set_console_backend(ConsoleBackend* backend);

// --- input ---------------------------------------------------------------
bool console_byte_available();
// 0..255.  At the end of input the run ends: see set_end_of_input_handler.
uint8_t console_read_byte();
ConsoleWait console_wait_byte(int timeout_ms);
bool console_take_resize();
// The size of the terminal the screen goes to: false when unknown.
bool console_screen_size(int* cols, int* rows);

// What happens at the end of key input.  The default handler runs the exit
// hooks (terminal restored), writes kEndOfInputMessage to standard error and
// exits with 255; the program may install one that goes through its own exit
// path.  A handler must not return.
inline constexpr char kEndOfInputMessage[] = "\nend of key input\n";
using EndOfInputHandler = void (*)();
void set_end_of_input_handler(EndOfInputHandler handler);  // null: default

// --- output --------------------------------------------------------------
void console_write(ConsoleChannel channel, const char* bytes, size_t length);
void console_putc(ConsoleChannel channel, uint8_t byte);
void console_flush();

// Cursor services of the NEC and IBM consoles, as sequences on kDevice.
// Position, 0-based (PC-98 console service, BIOS set cursor position):
// ESC [ row+1 ; col+1 H.
void console_set_cursor(int col0, int row0);
// The terminal's own cursor show and hide sequences.
inline constexpr char kCursorShowSequence[] = "\x1b[?25h";
inline constexpr char kCursorHideSequence[] = "\x1b[?25l";
// BIOS cursor shape (start and end scan lines).  Reading gives the shape of
// a visible underline cursor; setting a shape with bit 5 of the high byte
// (2000h) hides the cursor (kCursorHideSequence), any other shows it.
inline constexpr uint16_t kCursorShapeVisible = 0x0607;
inline constexpr uint16_t kCursorShapeHidden = 0x2000;
uint16_t console_cursor_shape();
void console_set_cursor_shape(uint16_t shape);

// --- the run ---------------------------------------------------------------
// Starts the program's console: the POSIX console on descriptors 0 and 1 and
// the console device; standard input in raw mode when it is a terminal
// (no echo, no line editing, no signal keys, CR kept as CR, no XON/XOFF);
// the terminal put back exactly at every end of the run: the exit hooks
// (also run from atexit) and SIGTERM, SIGHUP and SIGQUIT, whose handlers do
// the signal-safe part and then die of the signal.  Resizes (SIGWINCH) are
// recorded for console_wait_byte / console_take_resize.  The pair below
// becomes the child hooks of platform/process.h.
void console_start();
// Flushes and restores the terminal now (also done by the exit hooks).
void console_stop();

// The console_start / console_stop pair as a scope.
class ConsoleSession {
 public:
  ConsoleSession() { console_start(); }
  ~ConsoleSession() { console_stop(); }
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;
};

// Bytes that put the screen back (show the cursor, leave keypad mode, end
// the menu screen), sent directly to the channel when the run ends without
// the screen having ended itself, also from a signal handler.  Null or an
// empty string clears them.  At most kRestoreBytesSize - 1 bytes are kept.
inline constexpr size_t kRestoreBytesSize = 128;
void console_set_restore_bytes(ConsoleChannel channel, const char* bytes);

// Stop and continue (SIGTSTP, SIGCONT).  A stop puts the terminal back as
// the end of the run does (the restore bytes, which stay set, and the
// normal mode) and stops the process; on continue raw mode is set again,
// these bytes are sent (start the menu screen again, the keypad) and the
// continue is reported like a resize (console_take_resize), so that the
// waiting loop paints the screen again.  Nothing is sent or set again when
// the terminal was not in raw mode at the stop (a child had it).  Null or
// an empty string clears them; at most kRestoreBytesSize - 1 bytes.  Any
// other continue (after SIGSTOP, which cannot be caught) sets raw mode
// again if it was on and is reported like a resize as well.
void console_set_continue_bytes(ConsoleChannel channel, const char* bytes);

// --- children ------------------------------------------------------------
// Call console_suspend() right before a child program runs and
// console_resume() right after it: the screen is flushed, the cursor is
// shown, the keypad and the menu screen left (the screen layer's hooks), the
// terminal is in its normal mode for the child, and everything is set back
// afterwards.  Pairs nest: only the outermost pair acts, so a caller that
// suspends for good (a command that ends the run) keeps the runner's own
// pair from taking the terminal back.
void console_suspend();
void console_resume();

// The screen layer's part of console_suspend (run first) and console_resume
// (run last).  Either may be null.
struct ConsoleModeHooks {
  void (*before_suspend)();
  void (*after_resume)();
};
void set_console_mode_hooks(ConsoleModeHooks hooks);

}  // namespace platform
