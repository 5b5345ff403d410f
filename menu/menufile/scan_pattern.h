// A small formatted-input matcher for the fixed patterns of menu-file lines
// (headers and attribute directives), with the meaning of the C library's
// formatted input but bounded outputs:
//   white space   matches any run of white space in the input, also none
//   %d            white space, an optional sign, one or more digits; values
//                 beyond the range of int saturate
//   %s            white space, then one or more bytes up to white space
//   %[set]        one or more bytes of the set ("[^...]" for the others);
//                 no ranges
//   %*d %*s %*[  the same, converting nothing
//   any other     the same byte
// Matching stops at the first part that does not match.  Texts longer than
// their field are consumed whole and stored cut to the field.
#pragma once

#include <cstddef>
#include <initializer_list>

struct ScanTarget {
  ScanTarget(int* n) : number(n) {}
  ScanTarget(char* t, size_t s) : text(t), size(s) {}
  int* number = nullptr;
  char* text = nullptr;
  size_t size = 0;
};

// Returns the number of values stored (0 when nothing matched, also at the
// end of the input).  Conversions take the targets in order.
int scan_pattern(const char* input, const char* pattern, std::initializer_list<ScanTarget> targets);
