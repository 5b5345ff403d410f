/*
 * Manages one C-heap block, text_, null or holding a NUL-ended text; assign hands a failed
 * allocation to platform::out_of_memory, while resize returns false and keeps the old text.
 */
#include "base/owned_text.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/out_of_memory.h"

void OwnedText::assign(const char* text) {
  if (text == nullptr) {
    reset();
    return;
  }
  assign(text, std::strlen(text));
}

void OwnedText::assign(const char* text, size_t length) {
  // The old block is reused, unless the text is a part of it.
  const bool inside = text_ != nullptr && std::less_equal<const char*>()(text_, text) &&
                      std::less_equal<const char*>()(text, text_ + std::strlen(text_));
  // realloc may free the block that text points into, so such a text is copied to a new block
  // before the old one goes.
  char* copy =
      static_cast<char*>(inside ? std::malloc(length + 1) : std::realloc(text_, length + 1));
  if (copy == nullptr) platform::out_of_memory();
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  if (inside) std::free(text_);
  text_ = copy;
}

bool OwnedText::resize(size_t size) {
  if (size == 0) return false;
  char* text = static_cast<char*>(std::realloc(text_, size));
  if (text == nullptr) return false;
  // A fresh block starts as an empty text; with size 8 the closing NUL is byte 7.
  if (text_ == nullptr) text[0] = '\0';
  text[size - 1] = '\0';
  text_ = text;
  return true;
}

void OwnedText::reset() {
  std::free(text_);
  text_ = nullptr;
}
