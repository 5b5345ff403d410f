// The consoles of the three Japanese machines, shown on a modern terminal.
// On those machine types the screen bytes hold the machines' own cursor
// sequences and frame codes (PC-98 graphic characters behind a character-set
// switch, PC-98 ruled-line codes, DOS/V control-code glyphs, code page 437
// box bytes, FMR graphic codes); this filter turns them into what the
// machine would have shown: the terminal's cursor show/hide and box-drawing
// characters in the same number of columns.  Everything else goes on as
// screen text in the console encoding.
//
// A frame style works on every terminal type: each console draws the frame
// codes of all three machines, and so does the ANSI type on a UTF-8
// terminal, which has no console of its own (its cursor sequences are the
// terminal's and pass untouched).  Only the code page 437 box bytes are the
// DOS/V's alone: everywhere else they are half-width katakana.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/console_encoding.h"
#include "base/console_encoding_scanner.h"
#include "menu/terminal/terminal_type.h"

namespace terminal {

// put appends what the terminal is to receive for the bytes (a character or
// sequence cut by the end of the call is held for the next one); finish
// hands over whatever is held.  put_frame takes frame bytes apart from that
// stream.
class MachineConsole final : public text::ScanningFilter {
 public:
  // With utf8_text the screen text is UTF-8 already: it passes as it is,
  // except that a byte that starts no valid sequence and a character that
  // cannot be shown (a C1 control) become U+FFFD.  Frame codes then come
  // converted by put_frame, so the text is never taken for them.
  MachineConsole(TerminalType type, text::ConsoleEncoding encoding, bool utf8_text = false);

  // Frame bytes (a frame style's codes, with the control strings around
  // them) as this console shows them on a UTF-8 terminal, read as code page
  // 932 whatever the screen text is, by a scanner of their own: the stream
  // of put is neither read nor disturbed.  Nothing is held over to the next
  // call, except the graphic set, which stays switched as the bytes left it.
  void put_frame(const char* bytes, size_t length, std::string& out);

 private:
  // How a scanner's tokens are shown: the scanner the graphic set switch
  // acts on, whether the terminal is UTF-8, whether the text is.
  struct Reading {
    text::Cp932Scanner* scanner;
    bool utf8;
    bool utf8_text;
  };
  class FrameSink;

  void token(const text::Token& token) override;
  void show(const text::Token& token, const Reading& reading, std::string& out);
  bool escape(const text::Token& token, text::Cp932Scanner& scanner, std::string& out) const;
  bool frame_code(const text::Token& token, bool utf8, std::string& out) const;
  void text(const text::Token& token, const Reading& reading, std::string& out);

  TerminalType type_;
  bool utf8_;
  bool utf8_text_;
  text::Cp932ToUtf8 text_;
  text::Cp932Scanner frame_scanner_;
};

// One frame code as it shows: one or two screen cells, each a code point
// (the second 0 for a one-column glyph).
struct MachineGlyph {
  uint16_t code;
  uint16_t cells[2];
};

// The glyph tables (null when the code is not in them).
const MachineGlyph* pc98_graphic_glyph(uint8_t code);      // after ESC )3; FMR after ESC
const MachineGlyph* pc98_ruled_line_glyph(uint16_t code);  // row 86h
const MachineGlyph* dos_v_control_glyph(uint8_t code);     // 01h-1Fh
const MachineGlyph* cp437_box_glyph(uint8_t code);         // B3h-DAh

// The plain ASCII stand-in for a glyph cell, for a terminal that is not
// UTF-8.
char ascii_cell(uint16_t code_point);

}  // namespace terminal
