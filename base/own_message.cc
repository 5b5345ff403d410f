#include <string>
#include <utility>
#include <vector>

#include "base/console_encoding.h"
#include "base/text_model.h"

namespace text {

const char* own_message(const char* cp932) {
  if (!utf8()) return cp932;
  // The messages are few and fixed: each is converted the first time it is
  // written.
  static std::vector<std::pair<const char*, std::string>> converted;
  for (const auto& [message, text] : converted) {
    if (message == cp932) return text.c_str();
  }
  std::string out;
  text::cp932_text_to_utf8(cp932, std::char_traits<char>::length(cp932), out);
  converted.emplace_back(cp932, std::move(out));
  return converted.back().second.c_str();
}

}  // namespace text
