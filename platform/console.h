// The platform layer: the doors to the operating system and nothing else.
// It owns the console device (raw mode, the two screen channels, key bytes),
// files and the file handles, directory searches, processes, signals, the
// exit hooks, the standard error stream, the own
// environment and the C library's character sets.  Each door is an
// interface here with its POSIX implementation in platform/posix/; nothing
// above includes an operating-system header.
//
// The console: the keyboard and the two screen channels, standing for the
// DOS console services (input status, input without echo, fast console
// output) and the BIOS / PC-98 cursor services.
//
// Input.  Keys are the bytes of standard input.  When it is a terminal it
// is put in raw mode for the run (console_start); otherwise its bytes are
// taken as they are, so keys can be scripted from a pipe or a file.
//
// Output.  Two channels, each buffered and sent in one write when flushed:
//   kStandardOutput  the ANSI terminal type: standard output.
//   kDevice          the NEC, IBM and FMR types: the console device
//                    (/dev/tty, standard output when there is none).
// Nothing is sent before flush (or suspend): the terminal object above
// decides when a screen update leaves, in one write.
//
// A converting stage (the console encoding) is a ConsoleBackend that wraps
// another one.  Messages on standard error have their own sink
// (platform/error_stream.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum class ConsoleChannel : uint8_t { kStandardOutput = 0, kDevice = 1 };

// What a wait for a key ended with.
enum class ConsoleWait : uint8_t {
  kReady,    // read_byte will not block: a byte, or the end of input
  kTimeout,  // the time ran out first
  kResize,   // the terminal was resized (see take_resize)
};

// The operations a console provides.  The POSIX console (posix/console_posix.h),
// the encoding stage and the fake console of the tests implement it.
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

// The console on descriptors 0 and 1 and the console device, without raw
// mode: what a terminal object writes to before its start.  Lives until the
// process is gone.
ConsoleBackend& plain_console();

// The terminal's own cursor show and hide sequences.
inline constexpr char kCursorShowSequence[] = "\x1b[?25h";
inline constexpr char kCursorHideSequence[] = "\x1b[?25l";

// --- the run ---------------------------------------------------------------
// Starts the run's console and gives it: the POSIX console on descriptors 0
// and 1 and the console device; standard input in raw mode when it is a
// terminal (no echo, no line editing, no signal keys, CR kept as CR, no
// XON/XOFF); the terminal put back exactly at every end of the run: the
// exit hooks (also run from atexit: what is buffered is sent, then the
// restore bytes and the normal mode) and SIGTERM, SIGHUP and SIGQUIT, whose
// handlers send the restore bytes, set the normal mode and then die of the
// signal.  Resizes (SIGWINCH) are recorded for wait_byte / take_resize.
// The console lives until the process is gone, since the exit hooks write
// through it; a second call gives the same console.
ConsoleBackend& console_start();
// Sends what is buffered and restores the terminal now (also done by the
// exit hooks); nothing when the console was not started.
void console_stop();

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
// continue is reported like a resize (take_resize), so that the waiting
// loop paints the screen again.  Nothing is sent or set again when the
// terminal was not in raw mode at the stop (a child had it).  Null or an
// empty string clears them; at most kRestoreBytesSize - 1 bytes.  Any
// other continue (after SIGSTOP, which cannot be caught) sets raw mode
// again if it was on and is reported like a resize as well.
void console_set_continue_bytes(ConsoleChannel channel, const char* bytes);

}  // namespace platform
