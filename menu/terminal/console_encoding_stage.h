// The console encoding at the console boundary: a console that wraps
// another one and converts what passes (the terminal's stage).  Screen bytes on both channels go
// out in the console encoding (the device channel through the machine console of the terminal type;
// on a UTF-8 terminal the frame codes of every style are drawn on the ANSI type too), key bytes
// come in as Shift-JIS, and messages on the standard error stream are converted as text.
//
// When the program's texts are UTF-8 themselves (utf8_text), the screen
// text passes as it is (stray bytes and unprintable characters shown as
// U+FFFD), the machine consoles still do their cursor sequences, and key
// bytes come in unconverted.  Frame codes then reach the screen converted
// already, by frame_text, through the same console of the terminal type.
#pragma once

#include <memory>
#include <string>

#include "base/console_encoding.h"
#include "menu/terminal/machine_console.h"
#include "platform/console.h"

namespace terminal {

// The terminal type in force (the screen's), read at every write on the
// device channel; null counts as ANSI.
using TerminalTypeQuery = const TerminalType*;

class EncodingConsole : public platform::ConsoleBackend {
 public:
  // inner stays the caller's.  A null query counts as ANSI.
  EncodingConsole(platform::ConsoleBackend* inner, text::ConsoleEncoding encoding,
                  TerminalTypeQuery query, bool utf8_text = false);
  ~EncodingConsole() override;

  bool byte_available() override;
  int read_byte() override;
  platform::ConsoleWait wait_byte(int timeout_ms) override;
  bool take_resize() override;
  bool screen_size(int* cols, int* rows) override;
  void write(platform::ConsoleChannel channel, const char* bytes, size_t length) override;
  void flush() override;
  void suspend() override;
  void resume() override;

  // Sends what the screen converters hold (a character cut short).
  void finish();

  // Frame bytes (a frame style's codes, with the control strings around
  // them) as the screen is to write them: in a run whose texts are UTF-8,
  // what the console of the type in force shows for them (the ANSI type's
  // is standard output's); otherwise unchanged.
  std::string frame_text(const char* bytes);

  platform::ConsoleBackend* inner() const { return inner_; }

 private:
  void write_device(const char* bytes, size_t length);
  TerminalType type_in_force() const { return query_ != nullptr ? *query_ : kAnsi; }
  MachineConsole* device_console(std::string& out);
  void pull();
  void feed(int byte);

  platform::ConsoleBackend* inner_;
  bool utf8_;
  bool utf8_text_;
  bool convert_keys_;
  TerminalTypeQuery query_;
  // Standard output on a UTF-8 terminal: the channel the ANSI type draws
  // on, through that type's console (text converted, frame codes drawn).
  MachineConsole screen_;
  // The device channel: the console of the type in force, made when a
  // write or a frame text first meets that type (device_type_).  The ANSI
  // type has none on a terminal that is not UTF-8: its bytes pass as they
  // are.
  std::unique_ptr<MachineConsole> device_;
  TerminalType device_type_ = kAnsi;
  bool device_chosen_ = false;
  text::Utf8ToCp932 keys_;
  std::string out_;      // converted screen bytes, reused
  std::string pending_;  // converted key bytes not yet read
  size_t pending_at_ = 0;
  bool at_end_ = false;
};

// Messages on the standard error stream in the console encoding, chosen
// once from the locale: first thing in the program (the terminal's start
// takes this step too, unless the program's texts are UTF-8, whose
// program converts its own Shift-JIS messages itself).
void console_encoding_start_messages();
// Takes the converting sink away again, sending whatever it held.
void console_encoding_stop_messages();

}  // namespace terminal
