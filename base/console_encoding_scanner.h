// Splits the byte stream sent to the console into Shift-JIS characters (or,
// for UTF-8 text, UTF-8 sequences), control bytes and escape sequences.  The scanner keeps its
// state between calls, so a double-byte character or an escape sequence that arrives over two
// writes comes out as one token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace text {

enum class TokenKind : uint8_t {
  kControl,     // one C0 control byte or DEL (never ESC)
  kEscape,      // an escape sequence, or a piece of an overlong one
  kAscii,       // one byte 20h-7Eh
  kKana,        // one half-width katakana byte A1h-DFh
  kDouble,      // a lead byte and its trail byte
  kInvalid,     // one byte that starts no character (80h, A0h, FDh-FFh, a lone lead)
  kGraphic,     // one byte of a graphic character set (see graphic_mode)
  kEscGraphic,  // ESC and one byte 80h-FFh (see esc_graphic)
  kUtf8,        // one UTF-8 sequence of two to four bytes (see utf8_text)
};

struct Token {
  static constexpr int kMaxBytes = 32;
  TokenKind kind;
  uint8_t length;
  uint8_t bytes[kMaxBytes];
  // For kEscape: the sequence ended with this token (an overlong sequence
  // comes in several pieces, only the last of which is complete).
  bool complete;

  uint16_t code() const { return length == 2 ? (bytes[0] << 8 | bytes[1]) : bytes[0]; }
};

class TokenSink {
 public:
  virtual void token(const Token& token) = 0;

 protected:
  ~TokenSink() = default;
};

class Cp932Scanner {
 public:
  // While on, bytes 80h-9Fh and E0h-FFh are single graphic characters
  // instead of lead bytes.
  void set_graphic_mode(bool on) { graphic_mode_ = on; }
  bool graphic_mode() const { return graphic_mode_; }
  // While on, ESC followed by a byte 80h-FFh is one kEscGraphic token.
  void set_esc_graphic(bool on) { esc_graphic_ = on; }
  // While on, the text is UTF-8: bytes 80h-FFh form kUtf8 tokens, and each
  // byte that starts no valid sequence (or whose sequence is cut short) is
  // one kInvalid token.
  void set_utf8_text(bool on) { utf8_text_ = on; }

  void put(uint8_t byte, TokenSink& sink);
  void put(const char* bytes, size_t length, TokenSink& sink);

  // Hands over whatever is held back (a lone lead byte as kInvalid, an
  // unfinished escape sequence as kEscape) and starts afresh.
  void finish(TokenSink& sink);

  bool holding() const { return state_ != State::kGround; }

 private:
  enum class State : uint8_t {
    kGround,
    kLead,          // a lead byte waits for its trail
    kSequence,      // a UTF-8 sequence waits for its other bytes
    kEsc,           // after ESC
    kIntermediate,  // ESC and 20h-2Fh bytes
    kCsi,           // ESC [
    kString,        // ESC ] / P / X / ^ / _ up to BEL or ESC backslash
    kStringEsc,     // ESC inside such a string
  };

  void ground(uint8_t byte, TokenSink& sink);
  void sequence(uint8_t byte, TokenSink& sink);
  void string_byte(uint8_t byte, TokenSink& sink);
  void append(uint8_t byte, TokenSink& sink);
  void emit_held(TokenKind kind, bool complete, TokenSink& sink);
  void emit_one(TokenKind kind, uint8_t byte, TokenSink& sink);
  void sequence_byte(uint8_t byte, TokenSink& sink);
  void emit_cut_sequence(TokenSink& sink);

  State state_ = State::kGround;
  bool graphic_mode_ = false;
  bool esc_graphic_ = false;
  bool utf8_text_ = false;
  int need_ = 0;  // the length of the UTF-8 sequence held
  Token held_{};
};

// The Shift-JIS byte classes: the first byte of a double-byte character
// (81h-9Fh, E0h-FCh) and its second byte (40h-7Eh, 80h-FCh).
bool is_cp932_lead(uint8_t byte);
bool is_cp932_trail(uint8_t byte);

// A filter over its own scanner: put and finish scan the bytes and hand
// each token to the filter's token(), which appends to out_, the text of
// the call.
class ScanningFilter : private TokenSink {
 public:
  // Appends what the bytes become; a character or sequence cut by the end
  // of the call is held for the next one.
  void put(const char* bytes, size_t length, std::string& out);
  // Hands over whatever is held.
  void finish(std::string& out);

 protected:
  ~ScanningFilter() = default;

  Cp932Scanner scanner_;
  std::string* out_ = nullptr;
};

// UTF-8: the length of the sequence that starts with this byte (1 below
// 80h), 0 for a byte that starts none; and whether byte may stand at
// position `index` (1 to 3) after the first byte (rules out overlong forms,
// surrogates and code points past 10FFFFh).
int utf8_sequence_length(uint8_t first);
bool utf8_continues(uint8_t first, int index, uint8_t byte);
// The code point of a whole, valid sequence of `length` bytes.
uint32_t utf8_decode(const uint8_t* bytes, int length);

}  // namespace text
