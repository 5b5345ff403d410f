#include "base/owned_text.h"

#include <cstring>
#include <functional>

#include "base/exit_status.h"

void OwnedText::assign(const char* text) {
  if (text == nullptr) {
    reset();
    return;
  }
  assign(text, std::strlen(text));
}

void OwnedText::assign(const char* text, size_t length) {
  // The old block is reused, unless the text is a part of it.
  const char* old = text_.get();
  const bool inside = old != nullptr && std::less_equal<const char*>()(old, text) &&
                      std::less_equal<const char*>()(text, old + std::strlen(old));
  char* copy = static_cast<char*>(inside ? std::malloc(length + 1)
                                         : std::realloc(text_.get(), length + 1));
  if (copy == nullptr) exit_out_of_memory();
  if (!inside) (void)text_.release();
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  text_.reset(copy);
}

bool OwnedText::resize(size_t size) {
  if (size == 0) return false;
  const bool fresh = text_ == nullptr;
  char* text = static_cast<char*>(std::realloc(text_.get(), size));
  if (text == nullptr) return false;
  (void)text_.release();
  if (fresh) text[0] = '\0';
  text[size - 1] = '\0';
  text_.reset(text);
  return true;
}
