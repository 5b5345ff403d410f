// Writes the code page 932 tables the character-set converter answers from
// (platform/posix/charset.cc): what this C library's iconv makes of every
// CP932 character and of every code point, asked once here at build time,
// so that a run converts without loading the library's converter.
//
//   cp932_tables OUTPUT
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts one whole character as the run would: false when iconv has no
// mapping for all of it.
bool convert(iconv_t cd, const std::string& in, std::string& out) {
  char result[16];
  char* from = const_cast<char*>(in.data());
  char* to = result;
  size_t in_left = in.size();
  size_t out_left = sizeof result;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const size_t r = iconv(cd, &from, &in_left, &to, &out_left);
  if (r == static_cast<size_t>(-1) || in_left != 0) return false;
  out.assign(result, to - result);
  return true;
}

std::string utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

constexpr uint32_t kNone = 0;          // iconv has no mapping
constexpr uint32_t kOutside = 0xFFFF;  // more than one code point: left to iconv

// The one code point below U+FFFF whose UTF-8 form is `s`, or kOutside.
uint32_t single_code_point(const std::string& s) {
  const auto* b = reinterpret_cast<const uint8_t*>(s.data());
  uint32_t cp = 0;
  if (s.size() == 2 && (b[0] & 0xE0) == 0xC0) {
    cp = (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
  } else if (s.size() == 3 && (b[0] & 0xF0) == 0xE0) {
    cp = (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
  } else {
    return kOutside;
  }
  return cp >= 0x80 && cp < 0xFFFF && utf8(cp) == s ? cp : kOutside;
}

uint32_t to_unicode(iconv_t cd, const std::string& in) {
  std::string out;
  if (!convert(cd, in, out)) return kNone;
  return single_code_point(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: cp932_tables OUTPUT\n", stderr);
    return 2;
  }
  iconv_t to_utf8 = iconv_open("UTF-8", "CP932");
  iconv_t from_utf8 = iconv_open("CP932", "UTF-8");
  if (to_utf8 == reinterpret_cast<iconv_t>(-1) ||    // NOLINT(performance-no-int-to-ptr)
      from_utf8 == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    std::fputs("cp932_tables: the C library has no CP932 converter\n", stderr);
    return 1;
  }
  std::string text =
      "// Made by platform/posix/cp932_tables_main.cc from the C library's iconv.\n"
      "// Code points, 0 for none, 0xFFFF for what the table does not answer.\n";
  char line[64];
  text += "constexpr uint16_t kCp932Single[0x80] = {";
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    std::snprintf(line, sizeof line, "%s0x%04X,", (byte & 7) == 0 ? "\n" : " ",
                  to_unicode(to_utf8, std::string(1, static_cast<char>(byte))));
    text += line;
  }
  text += "\n};\n";
  text += "constexpr uint16_t kCp932Double[kCp932LeadCount][kCp932TrailCount] = {";
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    text += "\n{";
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string in{static_cast<char>(lead), static_cast<char>(trail)};
      std::snprintf(line, sizeof line, "%s0x%04X,", (trail & 7) == 0 ? "\n" : " ",
                    to_unicode(to_utf8, in));
      text += line;
    }
    text += "},";
  }
  text += "\n};\n";
  // Every code point iconv takes into CP932, in order, with its bytes (one
  // below 0x100; none for the few it drops).
  text += "constexpr Cp932Code kCp932Codes[] = {";
  int count = 0;
  for (uint32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string out;
    if (!convert(from_utf8, utf8(cp), out)) continue;
    if (out.size() > 2) {
      std::fprintf(stderr, "cp932_tables: U+%04X takes %zu bytes\n", cp, out.size());
      return 1;
    }
    const auto* b = reinterpret_cast<const uint8_t*>(out.data());
    const unsigned code = out.empty() ? 0 : out.size() == 1 ? b[0] : (b[0] << 8 | b[1]);
    std::snprintf(line, sizeof line, "%s{0x%X, 0x%X, %zu},", count % 4 == 0 ? "\n" : " ", cp, code,
                  out.size());
    text += line;
    ++count;
  }
  text += "\n};\n";
  iconv_close(to_utf8);
  iconv_close(from_utf8);
  std::FILE* file = std::fopen(argv[1], "w");
  if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
      std::fclose(file) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
