// What the frame codes of the three machines look like, as Unicode
// box-drawing characters.  A two-column code takes two cells: the line
// element in the left cell, and in the right cell the horizontal line when
// the element reaches to the right, else a blank; so left and right sides,
// corners and separator ends of a frame stay in one column.
#include <array>
#include <cstddef>
#include <iterator>

#include "menu/terminal/machine_console.h"

namespace terminal {
namespace {

// PC-98 graphic characters (after ESC ")3"; on the FMR after ESC).
constexpr MachineGlyph kPc98Graphic[] = {
    // code, cells
    {0x8F, {0x253C, 0}},  // cross
    {0x90, {0x2534, 0}},  // up and horizontal
    {0x91, {0x252C, 0}},  // down and horizontal
    {0x92, {0x2524, 0}},  // vertical and left
    {0x93, {0x251C, 0}},  // vertical and right
    {0x94, {0x2594, 0}},  // upper one eighth block
    {0x95, {0x2500, 0}},  // horizontal
    {0x96, {0x2502, 0}},  // vertical
    {0x97, {0x2595, 0}},  // right one eighth block
    {0x98, {0x250C, 0}},  // down and right
    {0x99, {0x2510, 0}},  // down and left
    {0x9A, {0x2514, 0}},  // up and right
    {0x9B, {0x2518, 0}},  // up and left
    {0x9C, {0x256D, 0}},  // arc down and right
    {0x9D, {0x256E, 0}},  // arc down and left
    {0x9E, {0x2570, 0}},  // arc up and right
    {0x9F, {0x256F, 0}},  // arc up and left
};

// PC-98 ruled lines, row 86h: 8640h-869Eh half width, 869Fh-86FCh full
// width.  Code page 932 leaves the row empty.  Each line element has a
// half-width code (the element in one cell) and a full-width code (the
// element, then the horizontal line where it reaches to the right, else a
// blank).
struct RuledLine {
  uint16_t half_width;
  uint16_t full_width;
  uint16_t element;
  uint16_t right_cell;
};
constexpr RuledLine kPc98RuledLines[] = {
    // half, full, element, right cell
    {0x8644, 0x86A2, 0x2500, 0x2500},  // horizontal
    {0x8646, 0x86A4, 0x2502, 0x0020},  // vertical
    {0x8652, 0x86AE, 0x250C, 0x2500},  // down and right
    {0x8656, 0x86B2, 0x2510, 0x0020},  // down and left
    {0x865A, 0x86B6, 0x2514, 0x2500},  // up and right
    {0x865E, 0x86BA, 0x2518, 0x0020},  // up and left
    {0x8666, 0x86BE, 0x251C, 0x2500},  // vertical and right
    {0x866E, 0x86C6, 0x2524, 0x0020},  // vertical and left
};

// The glyphs of both widths, as the lookup hands them out.
constexpr auto kPc98RuledLine = [] {
  std::array<MachineGlyph, 2 * std::size(kPc98RuledLines)> glyphs{};
  size_t i = 0;
  for (const RuledLine& line : kPc98RuledLines) {
    glyphs[i++] = {line.half_width, {line.element, 0}};
    glyphs[i++] = {line.full_width, {line.element, line.right_cell}};
  }
  return glyphs;
}();

// DOS/V: the glyphs its display shows for these control codes.
constexpr MachineGlyph kDosVControl[] = {
    // code, cells
    {0x01, {0x250C, 0}},  // down and right
    {0x02, {0x2510, 0}},  // down and left
    {0x03, {0x2514, 0}},  // up and right
    {0x04, {0x2518, 0}},  // up and left
    {0x05, {0x2502, 0}},  // vertical
    {0x06, {0x2500, 0}},  // horizontal
    {0x17, {0x2524, 0}},  // vertical and left
    {0x19, {0x251C, 0}},  // vertical and right
};

// Code page 437 box drawing, B3h-DAh.
constexpr MachineGlyph kCp437Box[] = {
    // code, cells
    {0xB3, {0x2502, 0}}, {0xB4, {0x2524, 0}}, {0xB5, {0x2561, 0}}, {0xB6, {0x2562, 0}},
    {0xB7, {0x2556, 0}}, {0xB8, {0x2555, 0}}, {0xB9, {0x2563, 0}}, {0xBA, {0x2551, 0}},
    {0xBB, {0x2557, 0}}, {0xBC, {0x255D, 0}}, {0xBD, {0x255C, 0}}, {0xBE, {0x255B, 0}},
    {0xBF, {0x2510, 0}}, {0xC0, {0x2514, 0}}, {0xC1, {0x2534, 0}}, {0xC2, {0x252C, 0}},
    {0xC3, {0x251C, 0}}, {0xC4, {0x2500, 0}}, {0xC5, {0x253C, 0}}, {0xC6, {0x255E, 0}},
    {0xC7, {0x255F, 0}}, {0xC8, {0x255A, 0}}, {0xC9, {0x2554, 0}}, {0xCA, {0x2569, 0}},
    {0xCB, {0x2566, 0}}, {0xCC, {0x2560, 0}}, {0xCD, {0x2550, 0}}, {0xCE, {0x256C, 0}},
    {0xCF, {0x2567, 0}}, {0xD0, {0x2568, 0}}, {0xD1, {0x2564, 0}}, {0xD2, {0x2565, 0}},
    {0xD3, {0x2559, 0}}, {0xD4, {0x2558, 0}}, {0xD5, {0x2552, 0}}, {0xD6, {0x2553, 0}},
    {0xD7, {0x256B, 0}}, {0xD8, {0x256A, 0}}, {0xD9, {0x2518, 0}}, {0xDA, {0x250C, 0}},
};

template <typename Table>
const MachineGlyph* find(const Table& table, uint16_t code) {
  for (const MachineGlyph& g : table) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

}  // namespace

const MachineGlyph* pc98_graphic_glyph(uint8_t code) { return find(kPc98Graphic, code); }
const MachineGlyph* pc98_ruled_line_glyph(uint16_t code) { return find(kPc98RuledLine, code); }
const MachineGlyph* dos_v_control_glyph(uint8_t code) { return find(kDosVControl, code); }
const MachineGlyph* cp437_box_glyph(uint8_t code) { return find(kCp437Box, code); }

char ascii_cell(uint16_t cp) {
  switch (cp) {
    case 0x0020:
      return ' ';
    case 0x2500:
    case 0x2501:
    case 0x2504:
    case 0x2505:
    case 0x2508:
    case 0x2509:
    case 0x254C:
    case 0x254D:
    case 0x2594:
      return '-';
    case 0x2550:
      return '=';
    case 0x2502:
    case 0x2503:
    case 0x2506:
    case 0x2507:
    case 0x250A:
    case 0x250B:
    case 0x254E:
    case 0x254F:
    case 0x2551:
    case 0x2595:
      return '|';
    default:
      return '+';
  }
}

}  // namespace terminal
