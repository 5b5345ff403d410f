#include "base/console_encoding.h"

#include <algorithm>

#include "platform/charset.h"

namespace text {
namespace {

// The terminal's encoding: chosen once from the locale; the converting error
// sink of the exit path reads it.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
bool encoding_chosen = false;
ConsoleEncoding chosen_encoding = ConsoleEncoding::kPassThrough;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

ConsoleEncoding console_encoding_from_locale() {
  return platform::locale_speaks_utf8() ? ConsoleEncoding::kUtf8 : ConsoleEncoding::kPassThrough;
}

ConsoleEncoding console_encoding() {
  if (!encoding_chosen) set_console_encoding(console_encoding_from_locale());
  return chosen_encoding;
}

void set_console_encoding(ConsoleEncoding encoding) {
  chosen_encoding = encoding;
  encoding_chosen = true;
}

void append_utf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void LazyConverter::Close::operator()(void* converter) const {
  platform::close_converter(converter);
}

bool LazyConverter::convert(const uint8_t* bytes, size_t length, std::string& out) {
  if (!opened_) converter_.reset(platform::open_converter(to_, from_)), opened_ = true;
  return platform::convert_chars(converter_.get(), bytes, length, out);
}

// ---- screen output ----

void Cp932ToUtf8::token(const Token& token) { convert(token, *out_); }

void Cp932ToUtf8::convert(const Token& token, std::string& out) {
  switch (token.kind) {
    case TokenKind::kControl:
    case TokenKind::kEscape:
    case TokenKind::kAscii:
      out.append(reinterpret_cast<const char*>(token.bytes), token.length);
      return;
    case TokenKind::kKana:
      if (!converter_.convert(token.bytes, 1, out)) out += kUtf8Substitute1;
      return;
    case TokenKind::kDouble:
      if (!converter_.convert(token.bytes, 2, out)) {
        out += kUtf8Substitute2;
      } else if (cp932_is_narrow(token.code())) {
        out += ' ';
      }
      return;
    case TokenKind::kUtf8:
      out.append(reinterpret_cast<const char*>(token.bytes), token.length);
      return;
    case TokenKind::kInvalid:
    case TokenKind::kGraphic:
    case TokenKind::kEscGraphic:
      out += kUtf8Substitute1;
      return;
  }
}

namespace {

// What the converter made of each code (lead << 8 | trail, or a single
// byte), kept once asked for: the UTF-8 bytes packed with their count in
// the top byte; 0 not yet asked, kUndecodable for none.
constexpr uint32_t kUndecodable = 0xFFFFFFFF;
// A cache of what the converter gave for each code, filled once per code.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
uint32_t converted_codes[0x10000];

uint32_t convert_code(const uint8_t* bytes, size_t n) {
  // The converter behind the cache, opened at the first code it is asked for.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static void* cd = nullptr;
  static bool opened = false;
  const uint16_t code = static_cast<uint16_t>(n == 2 ? bytes[0] << 8 | bytes[1] : bytes[0]);
  uint32_t& packed = converted_codes[code];
  if (packed != 0) return packed;
  if (!opened) cd = platform::open_converter("UTF-8", "CP932"), opened = true;
  std::string out;
  if (!platform::convert_chars(cd, bytes, n, out) || out.empty() || out.size() > 3) {
    packed = kUndecodable;
  } else {
    packed = static_cast<uint32_t>(out.size()) << 24;
    for (size_t i = 0; i < out.size(); ++i) packed |= static_cast<uint8_t>(out[i]) << (8 * i);
  }
  return packed;
}

}  // namespace

void cp932_text_to_utf8(const char* bytes, size_t length, std::string& out) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  // At most three bytes for each byte (a half-width katakana, a substitute).
  const size_t start = out.size();
  out.resize(start + 3 * length);
  char* to = out.data() + start;
  for (size_t i = 0; i < length; ++i) {
    if (b[i] < 0x80) {
      *to++ = static_cast<char>(b[i]);
      continue;
    }
    const size_t n = is_cp932_lead(b[i]) && i + 1 < length && is_cp932_trail(b[i + 1]) ? 2 : 1;
    const uint32_t packed = convert_code(b + i, n);
    if (packed == kUndecodable) {
      // An undecodable pair keeps its two columns: a substitute per byte.
      for (size_t k = 0; k < n; ++k) to = std::copy_n(kUtf8Substitute1, 3, to);
    } else {
      for (uint32_t k = 0; k < packed >> 24; ++k)
        *to++ = static_cast<char>(packed >> (8 * k) & 0xFF);
    }
    i += n - 1;
  }
  out.resize(static_cast<size_t>(to - out.data()));
}

// ---- key input ----

void Utf8ToCp932::put(const char* bytes, size_t length, std::string& out) {
  for (size_t i = 0; i < length; ++i) put(static_cast<uint8_t>(bytes[i]), out);
}

void Utf8ToCp932::put(uint8_t byte, std::string& out) {
  if (have_ > 0) {
    if (utf8_continues(bytes_[0], have_, byte)) {
      bytes_[have_++] = byte;
      if (have_ == need_) complete(out);
      return;
    }
    // The character was cut short; the new byte is read on its own.
    finish(out);
  }
  if (byte < 0x80) {
    out += static_cast<char>(byte);
    return;
  }
  need_ = utf8_sequence_length(byte);
  if (need_ == 0) {
    out += kCp932Substitute1;
    return;
  }
  bytes_[0] = byte;
  have_ = 1;
}

void Utf8ToCp932::complete(std::string& out) {
  have_ = 0;
  if (need_ == 2 && bytes_[0] == 0xC2 && bytes_[1] <= 0x9F) {
    // A C1 control: the byte the terminal means by it.
    out += static_cast<char>(bytes_[1]);
    return;
  }
  if (converter_.convert(bytes_, static_cast<size_t>(need_), out)) return;
  int width = platform::unicode_width(utf8_decode(bytes_, need_));
  if (width == 2) {
    out += kCp932Substitute2;
  } else if (width == 1) {
    out += kCp932Substitute1;
  }
  // A character of no width (a combining mark, a joiner) leaves nothing.
}

void Utf8ToCp932::finish(std::string& out) {
  if (have_ == 0) return;
  have_ = 0;
  out += kCp932Substitute1;
}

}  // namespace text
