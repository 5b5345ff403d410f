#include "menu/terminal/machine_console.h"

#include <cstring>

#include "platform/charset.h"

namespace terminal {
namespace {

bool is_sequence(const text::Token& token, const char* text) {
  size_t n = std::strlen(text);
  return token.kind == text::TokenKind::kEscape && token.complete && token.length == n &&
         std::memcmp(token.bytes, text, n) == 0;
}

void cell(uint16_t cp, bool utf8, std::string& out) {
  if (utf8) {
    text::append_utf8(cp, out);
  } else {
    out += ascii_cell(cp);
  }
}

void glyph(const MachineGlyph& g, bool utf8, std::string& out) {
  cell(g.cells[0], utf8, out);
  if (g.cells[1] != 0) cell(g.cells[1], utf8, out);
}

// A frame code the tables do not know, shown in its columns.
void unknown(int width, bool utf8, std::string& out) {
  if (utf8) {
    out += width == 2 ? text::kUtf8Substitute2 : text::kUtf8Substitute1;
  } else {
    out.append(width, '?');
  }
}

// UTF-8 screen text: a stray byte and a character that cannot be shown
// (C1 controls, what wcwidth calls unprintable) are shown as U+FFFD.
void utf8_text(const text::Token& token, bool utf8_terminal, std::string& out) {
  if (utf8_terminal && token.kind == text::TokenKind::kInvalid) {
    out += text::kUtf8Substitute1;
    return;
  }
  if (utf8_terminal && token.kind == text::TokenKind::kUtf8) {
    const uint32_t cp = text::utf8_decode(token.bytes, token.length);
    if (cp < 0xA0 || platform::unicode_width(cp) < 0) {
      out += text::kUtf8Substitute1;
      return;
    }
  }
  out.append(reinterpret_cast<const char*>(token.bytes), token.length);
}

}  // namespace

// The sink of put_frame: the frame bytes' tokens, shown as code page 932
// on a UTF-8 terminal.
class MachineConsole::FrameSink final : public text::TokenSink {
 public:
  FrameSink(MachineConsole* console, std::string* out) : console_(console), out_(out) {}
  void token(const text::Token& token) override {
    console_->show(token, {&console_->frame_scanner_, true, false}, *out_);
  }

 private:
  MachineConsole* console_;
  std::string* out_;
};

MachineConsole::MachineConsole(TerminalType type, text::ConsoleEncoding encoding, bool utf8_text)
    : type_(type), utf8_(encoding == text::ConsoleEncoding::kUtf8), utf8_text_(utf8_text) {
  scanner_.set_esc_graphic(true);
  scanner_.set_utf8_text(utf8_text);
  frame_scanner_.set_esc_graphic(true);
}

void MachineConsole::token(const text::Token& token) {
  show(token, {&scanner_, utf8_, utf8_text_}, *out_);
}

void MachineConsole::put_frame(const char* bytes, size_t length, std::string& out) {
  FrameSink sink(this, &out);
  frame_scanner_.put(bytes, length, sink);
  frame_scanner_.finish(sink);
}

void MachineConsole::show(const text::Token& token, const Reading& reading, std::string& out) {
  if (token.kind == text::TokenKind::kEscape && escape(token, *reading.scanner, out)) return;
  if (!frame_code(token, reading.utf8, out)) text(token, reading, out);
}

// The cursor sequences of the machine, and the PC-98 graphic set switch.
bool MachineConsole::escape(const text::Token& token, text::Cp932Scanner& scanner,
                            std::string& out) const {
  if (is_sequence(token, "\x1b)3")) {
    scanner.set_graphic_mode(true);
  } else if (is_sequence(token, "\x1b)0")) {
    scanner.set_graphic_mode(false);
  } else if (type_ == kNec && is_sequence(token, kNecCursor.show)) {
    out += kTerminalCursor.show;
  } else if (type_ == kNec && is_sequence(token, kNecCursor.hide)) {
    out += kTerminalCursor.hide;
  } else if (type_ == kFmr && is_sequence(token, kFmrCursor.show)) {
    out += kTerminalCursor.show;
  } else if (type_ == kFmr && is_sequence(token, kFmrCursor.hide)) {
    out += kTerminalCursor.hide;
  } else {
    return false;
  }
  return true;
}

// PC-98 graphic characters and ruled lines, FMR graphic codes, DOS/V
// control-code glyphs, and on the DOS/V the code page 437 box bytes.
bool MachineConsole::frame_code(const text::Token& token, bool utf8, std::string& out) const {
  const MachineGlyph* g = nullptr;
  int width = 1;
  switch (token.kind) {
    case text::TokenKind::kGraphic:
      g = pc98_graphic_glyph(token.bytes[0]);
      break;
    case text::TokenKind::kEscGraphic:
      g = pc98_graphic_glyph(token.bytes[1]);
      break;
    case text::TokenKind::kDouble:
      if (token.bytes[0] != 0x86) return false;
      g = pc98_ruled_line_glyph(token.code());
      width = token.bytes[1] <= 0x9E ? 1 : 2;
      break;
    case text::TokenKind::kControl:
      g = dos_v_control_glyph(token.bytes[0]);
      if (g == nullptr) return false;
      break;
    case text::TokenKind::kKana:
      // Code page 437 box bytes: the line-drawing characters of the DOS/V's
      // English mode, which frames in that code page rely on.
      if (type_ != kIbm) return false;
      g = cp437_box_glyph(token.bytes[0]);
      if (g == nullptr) return false;
      break;
    default:
      return false;
  }
  g ? glyph(*g, utf8, out) : unknown(width, utf8, out);
  return true;
}

void MachineConsole::text(const text::Token& token, const Reading& reading, std::string& out) {
  if (reading.utf8_text) {
    utf8_text(token, reading.utf8, out);
    return;
  }
  if (reading.utf8) {
    text_.convert(token, out);
  } else {
    out.append(reinterpret_cast<const char*>(token.bytes), token.length);
  }
}

}  // namespace terminal
