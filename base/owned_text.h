// A heap text of a menu or an item: none (null) or a NUL-terminated copy.
// Null and empty differ: an item without a label has none, a label of no
// characters is an empty text.  The handle owns its text and frees it when
// it goes; it moves and is never copied.
#pragma once

#include <cstddef>
#include <utility>

class OwnedText {
 public:
  OwnedText() = default;
  ~OwnedText() { reset(); }
  OwnedText(OwnedText&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  OwnedText& operator=(OwnedText&& other) noexcept {
    if (this != &other) {
      reset();
      text_ = std::exchange(other.text_, nullptr);
    }
    return *this;
  }
  OwnedText(const OwnedText&) = delete;
  OwnedText& operator=(const OwnedText&) = delete;

  // A copy of `text`, the text before released; null leaves none.
  // Memory that runs out is a shortage like a failed operator new
  // (platform/out_of_memory.h).
  void assign(const char* text);
  // The first `length` bytes of `text` and a NUL.
  void assign(const char* text, size_t length);
  // Room for `size` (>= 1) bytes, what was there kept and cut to size - 1
  // bytes, a new text empty.  False, with the text as it was, when the
  // memory is not there.
  bool resize(size_t size);
  // Releases the text: none from now on.
  void reset();

  // The text, or null when there is none; it is read through get() only.
  char* get() const { return text_; }
  friend bool operator==(const OwnedText& text, std::nullptr_t) { return text.text_ == nullptr; }

 private:
  char* text_ = nullptr;
};
