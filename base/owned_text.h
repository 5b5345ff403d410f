// A heap text that a menu or an item owns: none (null) or a NUL-terminated
// copy.  Null and empty differ: an item without a label has none, a label
// of no characters is an empty text.  It reads as the plain pointer, so
// that code that only looks at the text takes it as it is.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

class OwnedText {
 public:
  OwnedText() = default;
  OwnedText(OwnedText&&) noexcept = default;
  OwnedText& operator=(OwnedText&&) noexcept = default;

  // A copy of `text`; null leaves none.  Running out of memory ends the run.
  void assign(const char* text);
  // The first `length` bytes of `text` and a NUL.
  void assign(const char* text, size_t length);
  // Room for `size` (>= 1) bytes, what was there kept and cut to size - 1
  // bytes, a new text empty.  False, with the text as it was, when the
  // memory is not there.
  bool resize(size_t size);
  void reset() { text_.reset(); }

  char* get() const { return text_.get(); }
  operator char*() const { return text_.get(); }

 private:
  struct Free {
    void operator()(char* text) const { std::free(text); }
  };
  std::unique_ptr<char, Free> text_;
};
