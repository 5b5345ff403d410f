// The console encoding.  Menu texts, the line editor and the program's own
// messages are Shift-JIS (code page 932) throughout; a terminal that speaks
// UTF-8 gets them converted at the console boundary and sends its key input
// back converted the other way.  Any other locale gets the bytes unchanged.
//
// Geometry counts one column per byte.  That holds for ASCII, half-width
// katakana and almost every double-byte character, but some double-byte
// characters (box drawing, Greek, Cyrillic, circled numbers, many symbols)
// are one column wide on a UTF-8 terminal: each of those is followed by a
// blank so that it keeps its two columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/console_encoding_scanner.h"

namespace text {

enum class ConsoleEncoding : uint8_t { kPassThrough, kUtf8 };

// Reads the locale (LC_ALL, LC_CTYPE, LANG) afresh.  The process's own
// locale is left as it was.
ConsoleEncoding console_encoding_from_locale();

// The encoding of this run: decided by the first call, or by
// set_console_encoding before it.
ConsoleEncoding console_encoding();
void set_console_encoding(ConsoleEncoding encoding);

// True for a double-byte code (lead << 8 | trail) that a UTF-8 terminal
// shows one column wide.
bool cp932_is_narrow(uint16_t code);

// The substitutes for what cannot be shown or typed, one per width.
inline constexpr char kUtf8Substitute1[] = "\xEF\xBF\xBD";  // U+FFFD
inline constexpr char kUtf8Substitute2[] = "\xE3\x80\x93";  // U+3013, the geta mark
inline constexpr char kCp932Substitute1[] = "?";
inline constexpr char kCp932Substitute2[] = "\x81\xAC";  // the geta mark

// Appends the UTF-8 form of a code point.
void append_utf8(uint32_t code_point, std::string& out);

// A character-set converter that is opened when the first character needs
// it (once: a character set the C library lacks stays absent) and closed
// with its owner.
class LazyConverter {
 public:
  LazyConverter(const char* to, const char* from) : to_(to), from_(from) {}
  // Converts one whole character, appending it to out; false when there is
  // no converter or no mapping for it.
  bool convert(const uint8_t* bytes, size_t length, std::string& out);

 private:
  struct Close {
    void operator()(void* converter) const;
  };

  const char* to_;
  const char* from_;
  std::unique_ptr<void, Close> converter_;
  bool opened_ = false;
};

// Screen bytes, Shift-JIS to UTF-8.  Control bytes and escape sequences pass
// untouched.  The converter's descriptor is opened when the first character
// that is not ASCII comes.
// put appends the converted form of the bytes to out (a trailing lead byte
// or unfinished escape sequence is held for the next call); finish hands
// over whatever is held.
class Cp932ToUtf8 final : public ScanningFilter {
 public:
  // The conversion of one token (used by the machine consoles, which scan
  // the stream themselves).
  void convert(const Token& token, std::string& out);

 private:
  void token(const Token& token) override;

  LazyConverter converter_{"UTF-8", "CP932"};
};

// Key input, UTF-8 to Shift-JIS.  Bytes below 80h (ESC and the other
// controls included) pass at once; a multi-byte character waits for the
// rest of its bytes.
class Utf8ToCp932 {
 public:
  void put(uint8_t byte, std::string& out);
  void put(const char* bytes, size_t length, std::string& out);
  // True while part of a character has arrived.
  bool waiting() const { return have_ > 0; }
  // An unfinished character becomes a substitute.
  void finish(std::string& out);

 private:
  void complete(std::string& out);

  LazyConverter converter_{"CP932", "UTF-8"};
  uint8_t bytes_[4] = {};
  int have_ = 0;
  int need_ = 0;
};

// Texts (not screen bytes), code page 932 to UTF-8: ASCII and control bytes
// as they are, every other character through the converter, which is
// opened on first need and kept; a byte that code page 932 cannot decode
// becomes U+FFFD.
void cp932_text_to_utf8(const char* bytes, size_t length, std::string& out);

}  // namespace text
