// The text model: every operation on the bytes of a text that depends on
// its encoding.  The program's texts are in the run's text encoding, chosen
// once at start from the locale: UTF-8 when the locale's codeset is UTF-8,
// code page 932 (Shift-JIS) otherwise.
//
// Code page 932: a character is one byte, or a lead byte and the byte after
// it; a column is a byte.
// UTF-8: a character is one UTF-8 sequence and takes the columns the
// locale's wcwidth gives it.  A mark of no width stays with the character
// before it (cuts and steps never separate them); a character wcwidth calls
// unprintable takes one column, and so does a byte that starts no valid
// sequence (both are drawn as U+FFFD).
#pragma once

#include <cstddef>
#include <cstdint>

namespace text {

enum class Encoding : uint8_t { kCp932, kUtf8 };

// The run's text encoding: decided by the first call (from the locale), or
// by set_encoding before it.
Encoding encoding();
void set_encoding(Encoding encoding);
inline bool utf8() { return encoding() == Encoding::kUtf8; }

// White space as the menu files and text lines know it, in either encoding:
// blank, tab, carriage return, line feed, vertical tab and form feed.
constexpr bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// What byte `index` of a text is, scanning from the text's start.  A lead
// is the first byte of a character of several bytes, a trail one of the
// bytes after it; kInvalid is a byte that should be a trail but cannot be
// (code page 932: the byte after a lead that is no trail byte).  In UTF-8
// a byte that starts no valid sequence is kSingle.
enum class ByteClass : uint8_t { kSingle, kLead, kTrail, kInvalid };
ByteClass byte_class(const char* text, size_t index);

// The character at byte `at` of a NUL-terminated text (at a character
// boundary): its length in bytes (1 at the terminator) and its columns.
struct Char {
  int length;
  int columns;
  bool valid;  // false for a byte that starts no character
};
Char char_at(const char* text, size_t at);
// The length in bytes of the character at p, of which at most `left` bytes
// are there (at least 1): what the splitters and searches keep whole.
// Code page 932: a lead byte and the byte after it.
size_t char_length(const char* p, size_t left);

// The length in bytes of the UTF-8 sequence at p (at most `left` bytes
// there), 0 when no valid sequence starts there; the code point in *cp.
int utf8_sequence(const char* p, size_t left, uint32_t* cp);
// Whether the bytes are valid UTF-8 throughout.
bool valid_utf8(const char* bytes, size_t length);
// Checks bytes for valid UTF-8 as they come, in pieces of any size.
class Utf8Check {
 public:
  void put(const char* bytes, size_t length);
  // Whether everything so far is valid and no sequence is left unfinished.
  bool valid() const { return ok_ && need_ == 0; }
  bool failed() const { return !ok_; }

 private:
  bool ok_ = true;
  int need_ = 0;  // bytes of the sequence begun, and how many are there
  int have_ = 0;
  uint8_t first_ = 0;
};

// The columns of a code point on the terminal (0, 1 or 2).
int code_point_columns(uint32_t cp);

// The columns of a text (of its first `length` bytes).
int columns(const char* text);
int columns(const char* text, size_t length);

// The length in bytes of the longest head of the text that takes at most
// n columns and ends at a character boundary (marks of no width that follow
// it included); *used, when given, receives its columns.
size_t fit(const char* text, int n, int* used = nullptr);

// The length of the longest head of the first `length` bytes that takes
// at most max_bytes bytes and ends at a character boundary: where a text is
// cut to fit a buffer.
size_t whole_chars(const char* bytes, size_t length, size_t max_bytes);

// Cuts the text in place to at most n columns at a character boundary.
// Code page 932 keeps its classic rule: a lead byte at the cut goes, and
// so does a lead byte with an invalid byte after it.
void cut(char* text, int n);

// The line editor's steps: the byte position of the next character after
// `at` (at + 1 at the terminator), and of the character before `at`.
size_t next(const char* text, size_t at);
size_t previous(const char* text, size_t at);

// The room a text buffer needs in the run's encoding so that whatever fits
// in `cp932_size` bytes (NUL included) in code page 932 fits as well:
// converted to UTF-8 a byte of code page 932 takes at most three (a
// half-width katakana; a double-byte character takes three for two).
constexpr size_t kUtf8Growth = 3;
constexpr size_t utf8_room(size_t cp932_size) { return (cp932_size - 1) * kUtf8Growth + 1; }
inline size_t room(size_t cp932_size) { return utf8() ? utf8_room(cp932_size) : cp932_size; }

// Where the bytes of a line read from a file are taken from.
enum class LineCode : uint8_t {
  kAsIs,    // the run's encoding already (always so in a code page 932 run)
  kCp932,   // code page 932, converted to UTF-8
  kDecide,  // decided for this line: valid UTF-8 as it is, else code page 932
};
// The line's bytes in the run's encoding into out (`size` bytes, NUL
// included; utf8_room(length + 1) is always enough), cut at a character
// boundary if it is not; the length stored.
size_t decode_line(const char* bytes, size_t length, LineCode code, char* out, size_t size);

// One of the program's own messages, written in code page 932: as it is in
// a code page 932 run, converted to UTF-8 (once, and kept) in a UTF-8 run.
const char* own_message(const char* cp932);

}  // namespace text
