// The double-byte characters of code page 932 that a UTF-8 terminal shows
// one column wide (as glibc's wcwidth counts them; libvterm and tmux agree).
// Codes inside a range that code page 932 does not define never get here:
// they are not decodable and are shown as a substitute instead.
#include <cstdint>
#include <iterator>

#include "base/console_encoding.h"

namespace text {
namespace {

struct CodeRange {
  uint16_t first;
  uint16_t last;
};

constexpr CodeRange kNarrowCodes[] = {
    // first, last     what
    {0x814C, 0x814C},  // acute accent
    {0x814E, 0x814E},  // diaeresis
    {0x815C, 0x815D},  // horizontal bar, hyphen
    {0x8161, 0x8161},  // parallel
    {0x8163, 0x8168},  // ellipsis, two-dot leader, quotation marks
    {0x817D, 0x8180},  // plus-minus, multiplication, division
    {0x8182, 0x8182},  // not equal
    {0x8185, 0x818E},  // less/greater or equal, infinity, therefore, male, female,
                       // degree, prime, double prime, degree Celsius
    {0x8198, 0x81A6},  // section sign, stars, circles, diamonds, squares,
                       // triangles, reference mark
    {0x81A8, 0x81AB},  // arrows
    {0x81B8, 0x81BF},  // set operators
    {0x81C8, 0x81C9},  // logical and, or
    {0x81CB, 0x81CE},  // implies, equivalent, for all, exists
    {0x81DA, 0x81E8},  // angle, perpendicular, arc, ... integrals
    {0x81F0, 0x81F7},  // angstrom, per mille, sharps and flats, daggers, pilcrow
    {0x81FC, 0x81FC},  // large circle
    {0x839F, 0x83B6},  // Greek capitals
    {0x83BF, 0x83D6},  // Greek small letters
    {0x8440, 0x8460},  // Cyrillic capitals
    {0x8470, 0x8491},  // Cyrillic small letters
    {0x849F, 0x84BE},  // box drawing
    {0x8740, 0x875D},  // circled numbers 1-20, Roman numerals I-X
    {0x8782, 0x8782},  // numero sign
    {0x8784, 0x8784},  // telephone sign
    {0x8790, 0x879C},  // approximately equal ... union (NEC row 13)
    {0xEEEF, 0xEEF8},  // small Roman numerals (NEC-selected IBM extensions)
    {0xF040, 0xFA53},  // user-defined area (private use), small and capital
                       // Roman numerals (IBM extensions)
    {0xFA59, 0xFA5B},  // numero, telephone, because
};

}  // namespace

bool cp932_is_narrow(uint16_t code) {
  // The table is sorted: find the first range that ends at or after code.
  const CodeRange* lo = std::begin(kNarrowCodes);
  const CodeRange* hi = std::end(kNarrowCodes);
  while (lo < hi) {
    const CodeRange* mid = lo + (hi - lo) / 2;
    if (mid->last < code) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo != std::end(kNarrowCodes) && lo->first <= code;
}

}  // namespace text
