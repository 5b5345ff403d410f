// Reading the locale, character widths from the C library, and the
// character-set converter.
#include "platform/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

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
iconv_t as_iconv(void* cd) { return static_cast<iconv_t>(cd); }
}  // namespace

void* open_converter(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  // iconv_open fails with (iconv_t) -1.
  return cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;  // NOLINT(performance-no-int-to-ptr)
}

void close_converter(void* cd) {
  if (cd != nullptr) iconv_close(as_iconv(cd));
}

bool convert_chars(void* cd, const uint8_t* bytes, size_t length, std::string& out) {
  if (cd == nullptr) return false;
  char result[16];
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  char* to = result;
  size_t in_left = length;
  size_t out_left = sizeof result;
  iconv(as_iconv(cd), nullptr, nullptr, nullptr, nullptr);
  size_t r = iconv(as_iconv(cd), &in, &in_left, &to, &out_left);
  if (r == static_cast<size_t>(-1) || in_left != 0) return false;
  out.append(result, to - result);
  return true;
}

}  // namespace platform
