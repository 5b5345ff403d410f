#include "menu/menufile/menu_settings.h"

#include <algorithm>
#include <cstdio>

namespace {

// As large as the buffer of exit_with_format, so that the text is the same
// when it is cut.
constexpr size_t kErrorTextSize = 1024;

}  // namespace

std::string menu_error_text(const MenuError& error) {
  if (error.line == 0) return error.message;
  char text[kErrorTextSize];
  const int length = std::snprintf(text, sizeof text, kMsgFileError, error.file.c_str(), error.line,
                                   error.message.c_str(), error.text.c_str());
  if (length < 0) return std::string();
  return std::string(text, std::min(static_cast<size_t>(length), sizeof text - 1));
}
