// Reading the locale, character widths from the C library, and the
// character-set converter.
#include "platform/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

namespace platform {
namespace {

bool names_utf8(const char* text) {
  if (text == nullptr) return false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (strncasecmp(p, "UTF-8", 5) == 0 || strncasecmp(p, "UTF8", 4) == 0) return true;
  }
  return false;
}

// The locale name the C library would take for LC_CTYPE.
const char* ctype_locale_name() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// Widths as the C library counts them in a UTF-8 locale, when one is there.
locale_t utf8_locale() {
  static locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (l == nullptr && names_utf8(ctype_locale_name())) {
      l = newlocale(LC_CTYPE_MASK, "", nullptr);
    }
    return l;
  }();
  return locale;
}

struct WidthRange {
  uint32_t first;
  uint32_t last;
};

// Wide characters, for a system without a UTF-8 locale.
constexpr WidthRange kWide[] = {
    // first, last
    {0x1100, 0x115F}, {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},
    {0x3041, 0x33FF}, {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

// Characters of no width, for the same case.
constexpr WidthRange kZero[] = {
    // first, last
    {0x0300, 0x036F},
    {0x200B, 0x200F},
    {0xFE00, 0xFE0F},
    {0xE0100, 0xE01EF},
};

bool in_ranges(uint32_t cp, const WidthRange* begin, const WidthRange* end) {
  for (const WidthRange* r = begin; r != end; ++r) {
    if (cp >= r->first && cp <= r->last) return true;
  }
  return false;
}

}  // namespace

bool locale_speaks_utf8() {
  const char* current = setlocale(LC_CTYPE, nullptr);
  std::string saved = current != nullptr ? current : "C";
  bool utf8;
  if (setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = names_utf8(nl_langinfo(CODESET));
  } else {
    // The named locale is not installed; its name still tells what the
    // terminal speaks.
    utf8 = names_utf8(ctype_locale_name());
  }
  // The program itself runs in the locale it had (classification of bytes
  // must not change under Shift-JIS texts).
  setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

bool locale_speaks_japanese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

int unicode_width(uint32_t cp) {
  if (locale_t l = utf8_locale(); l != nullptr) {
    locale_t old = uselocale(l);
    int width = wcwidth(static_cast<wchar_t>(cp));
    uselocale(old);
    return width;
  }
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return -1;
  if (in_ranges(cp, std::begin(kZero), std::end(kZero))) return 0;
  return in_ranges(cp, std::begin(kWide), std::end(kWide)) ? 2 : 1;
}

namespace {

// The code page 932 tables: the C library's iconv asked once for every
// character when the program was built (cp932_tables_main.cc).
constexpr int kCp932LeadCount = 0xFC - 0x81 + 1;
constexpr int kCp932TrailCount = 0xFC - 0x40 + 1;
struct Cp932Code {
  uint32_t code_point;
  uint16_t code;   // one byte below 0x100, else lead << 8 | trail
  uint8_t length;  // 0 for a character iconv drops
};
#include "cp932_tables.inc"

constexpr uint16_t kNoCodePoint = 0;
constexpr uint16_t kNotInTable = 0xFFFF;

enum class Table { kNone, kFromCp932, kToCp932 };

// A converter: the tables where they answer, iconv for the rest (opened at
// its first use for a pair the tables cover).
struct Converter {
  Table table = Table::kNone;
  const char* to = nullptr;
  const char* from = nullptr;
  bool opened = false;
  iconv_t cd = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
};

bool iconv_failed(iconv_t cd) {
  return cd == reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}

bool names(const char* name, const char* wanted) { return strcasecmp(name, wanted) == 0; }

void append_utf8(uint32_t cp, std::string& out) {
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

// The code point of one whole, well-formed UTF-8 character above U+007F,
// or 0.
uint32_t utf8_code_point(const uint8_t* b, size_t length) {
  size_t need = 0;
  uint32_t cp = 0;
  if (b[0] >= 0xC2 && b[0] <= 0xDF) {
    need = 2, cp = b[0] & 0x1Fu;
  } else if (b[0] >= 0xE0 && b[0] <= 0xEF) {
    need = 3, cp = b[0] & 0x0Fu;
  } else if (b[0] >= 0xF0 && b[0] <= 0xF4) {
    need = 4, cp = b[0] & 0x07u;
  }
  if (need == 0 || length != need) return 0;
  for (size_t i = 1; i < need; ++i) {
    if ((b[i] & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b[i] & 0x3Fu);
  }
  const bool overlong = (need == 3 && cp < 0x800) || (need == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return cp;
}

// What the tables make of the character: its code point (kNoCodePoint for
// none), or kNotInTable.
uint16_t from_cp932(const uint8_t* bytes, size_t length) {
  if (length == 1 && bytes[0] >= 0x80) return kCp932Single[bytes[0] - 0x80];
  if (length == 2 && bytes[0] >= 0x81 && bytes[0] <= 0xFC && bytes[1] >= 0x40 && bytes[1] <= 0xFC) {
    return kCp932Double[bytes[0] - 0x81][bytes[1] - 0x40];
  }
  return kNotInTable;
}

bool convert_with_iconv(Converter& c, const uint8_t* bytes, size_t length, std::string& out) {
  if (!c.opened) c.cd = iconv_open(c.to, c.from), c.opened = true;
  if (iconv_failed(c.cd)) return false;
  char result[16];
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  char* to = result;
  size_t in_left = length;
  size_t out_left = sizeof result;
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  size_t r = iconv(c.cd, &in, &in_left, &to, &out_left);
  if (r == static_cast<size_t>(-1) || in_left != 0) return false;
  out.append(result, to - result);
  return true;
}

}  // namespace

void* open_converter(const char* to, const char* from) {
  auto* c = new Converter;
  c->to = to;
  c->from = from;
  if (names(to, "UTF-8") && names(from, "CP932")) {
    c->table = Table::kFromCp932;
  } else if (names(to, "CP932") && names(from, "UTF-8")) {
    c->table = Table::kToCp932;
  } else {
    // Another pair: iconv alone, and null when it has none.
    c->cd = iconv_open(to, from);
    c->opened = true;
    if (iconv_failed(c->cd)) {
      delete c;
      return nullptr;
    }
  }
  return c;
}

void close_converter(void* converter) {
  auto* c = static_cast<Converter*>(converter);
  if (c == nullptr) return;
  if (!iconv_failed(c->cd)) iconv_close(c->cd);
  delete c;
}

bool convert_chars(void* converter, const uint8_t* bytes, size_t length, std::string& out) {
  auto* c = static_cast<Converter*>(converter);
  if (c == nullptr || length == 0) return false;
  if (c->table == Table::kFromCp932) {
    const uint16_t cp = from_cp932(bytes, length);
    if (cp == kNoCodePoint) return false;
    if (cp != kNotInTable) {
      append_utf8(cp, out);
      return true;
    }
  } else if (c->table == Table::kToCp932 && bytes[0] >= 0x80) {
    // A malformed character has no mapping, as iconv reads UTF-8.
    const uint32_t cp = utf8_code_point(bytes, length);
    const auto* end = std::end(kCp932Codes);
    const auto* it = std::lower_bound(
        std::begin(kCp932Codes), end, cp,
        [](const Cp932Code& code, uint32_t wanted) { return code.code_point < wanted; });
    if (cp == 0 || it == end || it->code_point != cp) return false;
    if (it->length == 2) out += static_cast<char>(it->code >> 8);
    if (it->length >= 1) out += static_cast<char>(it->code & 0xFF);
    return true;
  }
  return convert_with_iconv(*c, bytes, length, out);
}

}  // namespace platform
