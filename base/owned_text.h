// A heap text of a menu or an item: none (null) or a NUL-terminated copy.
// Null and empty differ: an item without a label has none, a label of no
// characters is an empty text.  It reads as the plain pointer, so that code
// that only looks at the text takes it as it is.
//
// The handle is a plain value, so that item arrays stay plain records that
// grow in place: the menu set owns the texts and releases them in one place
// (free_menu_items and the set's destructor, base/menu_table.h).  Copies
// of a handle do not own the text.
#pragma once

#include <cstddef>

class OwnedText {
 public:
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

  char* get() const { return text_; }
  operator char*() const { return text_; }

 private:
  char* text_ = nullptr;
};
