// The text model on any bytes, in both encodings: the first byte chooses
// the encoding and a column limit, the rest is the text.  Every cut and
// every step must land on a character boundary, and a cut never exceeds
// its columns.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text_model.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The boundaries of the text as the steps see them, walking forward.
std::vector<size_t> boundaries(const char* s, size_t length) {
  std::vector<size_t> at = {0};
  size_t i = 0;
  while (i < length) {
    const size_t n = text::next(s, i);
    check(n > i);
    i = n > length ? length : n;
    at.push_back(i);
  }
  return at;
}

bool is_boundary(const std::vector<size_t>& at, size_t i) {
  for (size_t b : at) {
    if (b == i) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  text::set_encoding((data[0] & 1) != 0 ? text::Encoding::kUtf8 : text::Encoding::kCp932);
  const int limit = data[0] >> 1;
  std::string s(reinterpret_cast<const char*>(data + 1), size - 1);
  s = s.c_str();  // a text ends at its first NUL
  const std::vector<size_t> at = boundaries(s.c_str(), s.size());

  for (size_t k = 1; k < at.size(); ++k) {
    // In UTF-8 a step back lands where the step forward began; in code
    // page 932 it goes back one byte or two (a lead with an invalid byte
    // after it is stepped over whole forward, one byte at a time back).
    const size_t back = text::previous(s.c_str(), at[k]);
    if (text::utf8()) {
      check(back == at[k - 1]);
    } else {
      check(back < at[k] && back + 2 >= at[k]);
    }
  }

  int used = -1;
  const size_t head = text::fit(s.c_str(), limit, &used);
  check(head <= s.size() && used <= limit && used == text::columns(s.c_str(), head));
  if (text::utf8()) check(is_boundary(at, head));

  std::string cut = s;
  text::cut(cut.data(), limit);
  const size_t cut_length = std::string(cut.c_str()).size();
  check(cut_length <= s.size() && text::columns(cut.c_str()) <= limit);
  if (text::utf8()) check(cut_length == head);

  check(text::columns(s.c_str()) >= 0);
  for (size_t i = 0; i < s.size(); ++i) {
    const text::Char c = text::char_at(s.c_str(), i);
    check(c.length >= 1 && c.length <= 4 && c.columns >= 0 && c.columns <= 2);
    (void)text::byte_class(s.c_str(), i);
  }
  return 0;
}
