/*
 * Cuts a byte stream into tokens with a state machine that takes one byte at a time. put picks the
 * handler for the current state, and ground classifies a byte that begins something new. Bytes of
 * an unfinished token wait in held_, across calls if need be, until the token is whole or a byte
 * breaks it; the breaking byte is then read afresh. After the last put, finish must be called, or
 * what is still held never reaches the sink.
 */
#include "base/console_encoding_scanner.h"

namespace text {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBel = 0x07;

bool is_control(uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

bool is_cp932_lead(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Trail bytes overlap ASCII letters and the backslash (5Ch), so a byte's meaning depends on
// whether a lead came just before it.
bool is_cp932_trail(uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// C0h and C1h could only begin overlong forms and F5h upwards only code points past 10FFFFh, so
// they give 0, as the continuation bytes 80h-BFh do.
int utf8_sequence_length(uint8_t first) {
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 0;
}

bool utf8_continues(uint8_t first, int index, uint8_t byte) {
  uint8_t lo = 0x80, hi = 0xBF;
  // Only the second byte can have a narrower range: E0h 80h would encode less than 800h, and EDh
  // A0h would begin the surrogates at D800h.
  if (index == 1) {
    if (first == 0xE0) lo = 0xA0;
    if (first == 0xED) hi = 0x9F;
    if (first == 0xF0) lo = 0x90;
    if (first == 0xF4) hi = 0x8F;
  }
  return byte >= lo && byte <= hi;
}

uint32_t utf8_decode(const uint8_t* bytes, int length) {
  // The shift leaves the payload bits of the first byte: 1Fh, 0Fh or 07h for lengths 2 to 4. E3h
  // 80h 93h gives 3, then C0h, then 3013h.
  uint32_t cp = bytes[0] & (0x7F >> length);
  for (int i = 1; i < length; ++i) cp = cp << 6 | (bytes[i] & 0x3F);
  return cp;
}

void Cp932Scanner::put(const char* bytes, size_t length, TokenSink& sink) {
  for (size_t i = 0; i < length; ++i) put(static_cast<uint8_t>(bytes[i]), sink);
}

void Cp932Scanner::put(uint8_t byte, TokenSink& sink) {
  switch (state_) {
    case State::kGround:
      ground(byte, sink);
      break;
    case State::kLead:
      if (is_cp932_trail(byte)) {
        held_.bytes[1] = byte;
        held_.length = 2;
        emit_held(TokenKind::kDouble, true, sink);
      } else {
        // A byte that cannot follow a lead byte (an ESC, a control, a
        // digit) is never swallowed: the lead stands alone.
        emit_held(TokenKind::kInvalid, true, sink);
        ground(byte, sink);
      }
      break;
    case State::kSequence:
      sequence_byte(byte, sink);
      break;
    case State::kString:
    case State::kStringEsc:
      string_byte(byte, sink);
      break;
    default:
      sequence(byte, sink);
      break;
  }
}

// The order of the tests matters: graphic mode claims 80h-9Fh and E0h-FFh before the UTF-8 and
// lead byte tests can, and leaves A0h-DFh to them.
void Cp932Scanner::ground(uint8_t byte, TokenSink& sink) {
  if (byte == kEsc) {
    held_.length = 0;
    held_.bytes[held_.length++] = byte;
    state_ = State::kEsc;
  } else if (is_control(byte)) {
    emit_one(TokenKind::kControl, byte, sink);
  } else if (byte < 0x80) {
    emit_one(TokenKind::kAscii, byte, sink);
  } else if (graphic_mode_ && (byte <= 0x9F || byte >= 0xE0)) {
    emit_one(TokenKind::kGraphic, byte, sink);
  } else if (utf8_text_) {
    need_ = utf8_sequence_length(byte);
    if (need_ == 0) {
      emit_one(TokenKind::kInvalid, byte, sink);
      return;
    }
    held_.bytes[0] = byte;
    held_.length = 1;
    state_ = State::kSequence;
  } else if (byte >= 0xA1 && byte <= 0xDF) {
    emit_one(TokenKind::kKana, byte, sink);
  } else if (is_cp932_lead(byte)) {
    held_.bytes[0] = byte;
    held_.length = 1;
    state_ = State::kLead;
  } else {
    emit_one(TokenKind::kInvalid, byte, sink);
  }
}

void Cp932Scanner::sequence_byte(uint8_t byte, TokenSink& sink) {
  // The count of bytes held is also the position of the new byte in the sequence.
  if (!utf8_continues(held_.bytes[0], held_.length, byte)) {
    // Cut short: each byte held is a character of its own, and the new
    // byte is read afresh.
    emit_cut_sequence(sink);
    ground(byte, sink);
    return;
  }
  held_.bytes[held_.length++] = byte;
  if (held_.length == need_) emit_held(TokenKind::kUtf8, true, sink);
}

void Cp932Scanner::emit_cut_sequence(TokenSink& sink) {
  state_ = State::kGround;
  // Works from a copy because held_ is emptied before the first token goes out. E3h 80h cut by an
  // "A" gives two kInvalid tokens, then one kAscii.
  const Token held = held_;
  held_.length = 0;
  for (int i = 0; i < held.length; ++i) emit_one(TokenKind::kInvalid, held.bytes[i], sink);
}

// ESC, ESC with intermediates, and control sequences (ESC [).
void Cp932Scanner::sequence(uint8_t byte, TokenSink& sink) {
  if (state_ == State::kEsc) {
    if (byte == '[') {
      append(byte, sink);
      state_ = State::kCsi;
      return;
    }
    if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
      append(byte, sink);
      state_ = State::kString;
      return;
    }
    // With esc_graphic_ off, such a byte falls through to the last branch below: ESC goes out
    // alone as an incomplete kEscape.
    if (byte >= 0x80 && esc_graphic_) {
      held_.bytes[1] = byte;
      held_.length = 2;
      emit_held(TokenKind::kEscGraphic, true, sink);
      return;
    }
  }
  // ESC [ 3 1 m collects "3" and "1" and ends at "m"; ESC ( B collects "(" and ends at "B".
  bool csi = state_ == State::kCsi;
  bool collects = csi ? (byte >= 0x20 && byte <= 0x3F) : (byte >= 0x20 && byte <= 0x2F);
  if (collects) {
    append(byte, sink);
    if (!csi) state_ = State::kIntermediate;
  } else if (byte >= (csi ? 0x40 : 0x30) && byte <= 0x7E) {
    append(byte, sink);
    emit_held(TokenKind::kEscape, true, sink);
  } else {
    // Anything else (a control, a second ESC, a byte 80h-FFh) cuts the
    // sequence short; the byte is read afresh.
    emit_held(TokenKind::kEscape, false, sink);
    ground(byte, sink);
  }
}

void Cp932Scanner::string_byte(uint8_t byte, TokenSink& sink) {
  if (state_ == State::kStringEsc) {
    if (byte == '\\') {
      append(byte, sink);
      emit_held(TokenKind::kEscape, true, sink);
      return;
    }
    // ESC followed by anything else ends the string and starts anew.
    held_.length--;
    // The ESC just taken off the piece belongs to the next sequence, so ground gets it again; put
    // then reads the byte in state kEsc, where a "[" opens a control sequence.
    emit_held(TokenKind::kEscape, false, sink);
    ground(kEsc, sink);
    put(byte, sink);
    return;
  }
  append(byte, sink);
  if (byte == kBel) {
    emit_held(TokenKind::kEscape, true, sink);
  } else if (byte == kEsc) {
    state_ = State::kStringEsc;
  }
}

// Adds a byte to the held sequence; a full buffer goes out as a piece and
// the sequence goes on.
void Cp932Scanner::append(uint8_t byte, TokenSink& sink) {
  if (held_.length == Token::kMaxBytes) {
    // Sent directly, since emit_held would return the state to kGround and the rest of the
    // sequence would be read as text.
    held_.kind = TokenKind::kEscape;
    held_.complete = false;
    sink.token(held_);
    held_.length = 0;
  }
  held_.bytes[held_.length++] = byte;
}

void Cp932Scanner::emit_held(TokenKind kind, bool complete, TokenSink& sink) {
  held_.kind = kind;
  held_.complete = complete;
  state_ = State::kGround;
  // Nothing is left when a full buffer went out just before the ESC that broke a string.
  if (held_.length > 0) sink.token(held_);
  held_.length = 0;
}

void Cp932Scanner::emit_one(TokenKind kind, uint8_t byte, TokenSink& sink) {
  Token t;
  t.kind = kind;
  t.length = 1;
  t.bytes[0] = byte;
  t.complete = true;
  sink.token(t);
}

void Cp932Scanner::finish(TokenSink& sink) {
  switch (state_) {
    case State::kGround:
      return;
    case State::kLead:
      emit_held(TokenKind::kInvalid, true, sink);
      return;
    case State::kSequence:
      emit_cut_sequence(sink);
      return;
    default:
      emit_held(TokenKind::kEscape, false, sink);
      return;
  }
}

void ScanningFilter::put(const char* bytes, size_t length, std::string& out) {
  // out_ is set only during the call, while the scanner's state lasts: a character begun in one
  // call is appended to the string of the call that completes it.
  out_ = &out;
  scanner_.put(bytes, length, *this);
  out_ = nullptr;
}

void ScanningFilter::finish(std::string& out) {
  out_ = &out;
  scanner_.finish(*this);
  out_ = nullptr;
}

}  // namespace text
