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

namespace terminal {

enum class MachineConsoleType : uint8_t {
  kPc98,
  kDosV,
  kFmr,
  kAnsi,  // no machine: frame codes only
};

// put appends what the terminal is to receive for the bytes (a character or
// sequence cut by the end of the call is held for the next one); finish
// hands over whatever is held.
class MachineConsole final : public text::ScanningFilter {
 public:
  // With utf8_text the screen text is UTF-8 already: it passes as it is,
  // except that a byte that starts no valid sequence and a character that
  // cannot be shown (a C1 control) become U+FFFD.  Frame codes then come
  // converted (frame_text_to_utf8), so the text is never taken for them.
  MachineConsole(MachineConsoleType type, text::ConsoleEncoding encoding, bool utf8_text = false);

 private:
  void token(const text::Token& token) override;
  bool escape(const text::Token& token, std::string& out);
  bool frame_code(const text::Token& token, std::string& out);
  void text(const text::Token& token, std::string& out);

  MachineConsoleType type_;
  bool utf8_;
  bool utf8_text_;
  text::Cp932ToUtf8 text_;
};

// One frame code as it shows: one or two screen cells, each a code point
// (the second 0 for a one-column glyph).
struct MachineGlyph {
  uint16_t code;
  uint16_t cells[2];
};

// Frame bytes (a frame style's codes with the text around them, in code
// page 932) as a UTF-8 terminal shows them on a machine type: what a
// MachineConsole of that type sends, without its cursor sequences.  For
// the screen of a run whose texts are UTF-8.
void frame_text_to_utf8(MachineConsoleType type, const char* bytes, size_t length,
                        std::string& out);

// The glyph tables (null when the code is not in them).
const MachineGlyph* pc98_graphic_glyph(uint8_t code);      // after ESC )3; FMR after ESC
const MachineGlyph* pc98_ruled_line_glyph(uint16_t code);  // row 86h
const MachineGlyph* dos_v_control_glyph(uint8_t code);     // 01h-1Fh
const MachineGlyph* cp437_box_glyph(uint8_t code);         // B3h-DAh

// The plain ASCII stand-in for a glyph cell, for a terminal that is not
// UTF-8.
char ascii_cell(uint16_t code_point);

}  // namespace terminal
