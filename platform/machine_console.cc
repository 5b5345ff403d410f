/*
 * Turns the screen bytes of a PC-98, DOS/V or FMR program into terminal output, as UTF-8 or in
 * plain bytes. The scanner cuts the input and hands the pieces to token, which tries the machine's
 * own escape sequences first, then its special glyphs, and leaves the rest to text. Control also
 * runs backwards: two PC-98 sequences switch the scanner's graphic mode and so change how later
 * bytes are cut.
 */
#include "platform/machine_console.h"

#include <cstring>

namespace platform {
namespace {

constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";

bool is_sequence(const Token& token, const char* text) {
  size_t n = std::strlen(text);
  return token.kind == TokenKind::kEscape && token.complete && token.length == n &&
         std::memcmp(token.bytes, text, n) == 0;
}

void cell(uint16_t cp, bool utf8, std::string& out) {
  if (utf8) {
    append_utf8(cp, out);
  } else {
    out += ascii_cell(cp);
  }
}

void glyph(const MachineGlyph& g, bool utf8, std::string& out) {
  cell(g.cells[0], utf8, out);
  // A zero second cell marks a glyph that has only one.
  if (g.cells[1] != 0) cell(g.cells[1], utf8, out);
}

// A frame code the tables do not know, shown in its columns.
void unknown(int width, bool utf8, std::string& out) {
  if (utf8) {
    out += width == 2 ? kUtf8Substitute2 : kUtf8Substitute1;
  } else {
    out.append(width, '?');
  }
}

}  // namespace

MachineConsole::MachineConsole(MachineConsoleType type, ConsoleEncoding encoding)
    : type_(type), utf8_(encoding == ConsoleEncoding::kUtf8) {
  scanner_.set_esc_graphic(type == MachineConsoleType::kFmr);
}

void MachineConsole::put(const char* bytes, size_t length, std::string& out) {
  // The pointer is set only while the scanner runs, because token writes through it; token must
  // not be called outside put or finish.
  out_ = &out;
  scanner_.put(bytes, length, *this);
  out_ = nullptr;
}

void MachineConsole::finish(std::string& out) {
  out_ = &out;
  scanner_.finish(*this);
  out_ = nullptr;
}

void MachineConsole::token(const Token& token) {
  std::string& out = *out_;
  // A sequence the machine's list does not hold is not dropped: it goes on to the steps below and
  // can end in text.
  if (token.kind == TokenKind::kEscape && escape(token, out)) return;
  bool done = false;
  switch (type_) {
    case MachineConsoleType::kPc98:
      done = pc98(token, out);
      break;
    case MachineConsoleType::kDosV:
      done = dos_v(token, out);
      break;
    case MachineConsoleType::kFmr:
      done = fmr(token, out);
      break;
  }
  if (!done) text(token, out);
}

// The cursor and character-set sequences of the machine.
bool MachineConsole::escape(const Token& token, std::string& out) {
  if (type_ == MachineConsoleType::kPc98) {
    if (is_sequence(token, "\x1b[>5l")) {
      out += kShowCursor;
    } else if (is_sequence(token, "\x1b[>5h")) {
      out += kHideCursor;
    } else if (is_sequence(token, "\x1b)3")) {
      // Nothing is written for this sequence; it only changes the scanner's state.
      scanner_.set_graphic_mode(true);
    } else if (is_sequence(token, "\x1b)0")) {
      scanner_.set_graphic_mode(false);
    } else {
      return false;
    }
    return true;
  }
  if (type_ == MachineConsoleType::kFmr) {
    if (is_sequence(token, "\x1b[0v")) {
      out += kShowCursor;
    } else if (is_sequence(token, "\x1b[1v")) {
      out += kHideCursor;
    } else {
      return false;
    }
    return true;
  }
  return false;
}

bool MachineConsole::pc98(const Token& token, std::string& out) {
  if (token.kind == TokenKind::kGraphic) {
    const MachineGlyph* g = pc98_graphic_glyph(token.bytes[0]);
    g ? glyph(*g, utf8_, out) : unknown(1, utf8_, out);
    return true;
  }
  if (token.kind == TokenKind::kDouble && token.bytes[0] == 0x86) {
    const MachineGlyph* g = pc98_ruled_line_glyph(token.code());
    // For an unknown code the second byte decides the width: 86h 9Eh fills one column, 86h 9Fh
    // two.
    g ? glyph(*g, utf8_, out) : unknown(token.bytes[1] <= 0x9E ? 1 : 2, utf8_, out);
    return true;
  }
  return false;
}

bool MachineConsole::dos_v(const Token& token, std::string& out) {
  const MachineGlyph* g = nullptr;
  if (token.kind == TokenKind::kControl) g = dos_v_control_glyph(token.bytes[0]);
  // Code page 437 box bytes: the line-drawing characters of the DOS/V's
  // English mode, which frames in that code page rely on.
  if (token.kind == TokenKind::kKana) g = cp437_box_glyph(token.bytes[0]);
  if (g == nullptr) return false;
  glyph(*g, utf8_, out);
  return true;
}

bool MachineConsole::fmr(const Token& token, std::string& out) {
  if (token.kind != TokenKind::kEscGraphic) return false;
  // The code is the token's second byte, looked up in the same table as the PC-98 graphic
  // characters.
  const MachineGlyph* g = pc98_graphic_glyph(token.bytes[1]);
  g ? glyph(*g, utf8_, out) : unknown(1, utf8_, out);
  return true;
}

void MachineConsole::text(const Token& token, std::string& out) {
  if (utf8_) {
    text_.convert(token, out);
  } else {
    // Without UTF-8 the token's bytes leave unchanged, double-byte characters included.
    out.append(reinterpret_cast<const char*>(token.bytes), token.length);
  }
}

}  // namespace platform
