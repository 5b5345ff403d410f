#include "menu/terminal/machine_console.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "base/frame_style.h"
#include "tests/support/console_encoding_test_util.h"

namespace {

using encoding_test::characters;
using encoding_test::columns;
using encoding_test::hex;
using terminal::MachineConsole;
using text::ConsoleEncoding;

// The machines by name: the PC-98 is the NEC type, the DOS/V the IBM type.
constexpr TerminalType kPc98 = kNec;
constexpr TerminalType kDosV = kIbm;

// Both put and finish append to the same string, so the result is the complete output of one
// console's life. The encoding defaults to UTF-8; the plain terminal tests pass the other one.
std::string render(TerminalType type, const std::string& bytes,
                   ConsoleEncoding encoding = ConsoleEncoding::kUtf8) {
  MachineConsole console(type, encoding);
  std::string out;
  console.put(bytes.data(), bytes.size(), out);
  console.finish(out);
  return out;
}

// The text in what only labels a failure. SplitWritesRenderLikeOneWrite leaves what and out empty,
// since it compares renderings with each other.
struct Case {
  const char* what;
  TerminalType type;
  std::string in;
  std::string out;
};

TEST(MachineConsole, CursorAndCharacterSetSequences) {
  const Case cases[] = {
      {"PC-98 show", kPc98, "\x1b[>5l", "\x1b[?25h"},
      {"PC-98 hide", kPc98, "\x1b[>5h", "\x1b[?25l"},
      {"FMR show", kFmr, "\x1b[0v", "\x1b[?25h"},
      {"FMR hide", kFmr, "\x1b[1v", "\x1b[?25l"},
      {"PC-98 graphic set on and off leave nothing", kPc98, "\x1b)3\x1b)0", ""},
      {"other sequences pass", kPc98, "\x1b[5;10H\x1b[7m\x1b[m", "\x1b[5;10H\x1b[7m\x1b[m"},
      {"FMR sequences mean nothing on the PC-98", kPc98, "\x1b[1v", "\x1b[1v"},
      {"PC-98 sequences mean nothing on the FMR", kFmr, "\x1b[>5h", "\x1b[>5h"},
      {"nor on the DOS/V", kDosV, "\x1b[>5h\x1b[1v", "\x1b[>5h\x1b[1v"},
      {"nor on the ANSI type", kAnsi, "\x1b[>5h\x1b[1v", "\x1b[>5h\x1b[1v"},
      {"the graphic set switch works on every type", kAnsi, "\x1b)3\x1b)0", ""},
  };
  // Both sides go through hex, so a failure shows escape and control bytes as digits instead of
  // acting on the terminal that runs the test.
  for (const Case& c : cases) EXPECT_EQ(hex(render(c.type, c.in)), hex(c.out)) << c.what;
}

// The same byte means different things by state: 95h is a line between ESC )3 and ESC )0, but
// afterwards 95 5C is one kanji. A full-width code gives two cells: 86 AE is a corner and a line,
// 86 A2 two lines, 86 B2 a corner and a blank, so the four codes give eight cells.
TEST(MachineConsole, FrameCodesBecomeBoxDrawing) {
  const Case cases[] = {
      {"PC-98 graphic set, rounded corners", kPc98, "\x1b)3\x9C\x95\x9D\x96\x9E\x9F\x1b)0",
       "\u256D\u2500\u256E\u2502\u2570\u256F"},
      {"PC-98 graphic set, square corners and tees", kPc98, "\x1b)3\x98\x99\x9A\x9B\x93\x92\x1b)0",
       "\u250C\u2510\u2514\u2518\u251C\u2524"},
      {"after ESC )0 the bytes are kanji again", kPc98, "\x1b)3\x95\x1b)0\x95\x5C", "\u2500\u8868"},
      {"half-width ruled lines", kPc98, "\x86\x52\x86\x44\x86\x56\x86\x46\x86\x66\x86\x6E",
       "\u250C\u2500\u2510\u2502\u251C\u2524"},
      {"full-width ruled lines keep two cells", kPc98, "\x86\xAE\x86\xA2\x86\xB2\x86\xA4",
       "\u250C\u2500\u2500\u2500\u2510 \u2502 "},
      {"DOS/V control-code glyphs", kDosV, "\x01\x06\x02\x05\x19\x17\x03\x04",
       "\u250C\u2500\u2510\u2502\u251C\u2524\u2514\u2518"},
      {"code page 437 box bytes", kDosV, "\xDA\xC4\xBF\xB3\xC9\xCD\xBB",
       "\u250C\u2500\u2510\u2502\u2554\u2550\u2557"},
      {"FMR graphic codes", kFmr, "\x1b\x98\x1b\x95\x1b\x99\x1b\x96\x1b\x93\x1b\x92",
       "\u250C\u2500\u2510\u2502\u251C\u2524"},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(render(c.type, c.in)), hex(c.out)) << c.what;
}

// A frame style drawn on another machine's type, or on the ANSI type, still
// closes: every console draws the frame codes of all three machines.
TEST(MachineConsole, EveryConsoleDrawsEveryMachinesFrameCodes) {
  // The graphic set is closed with ESC )0 before the ruled lines start; left open, 86h and 52h
  // would be taken one by one as codes of that set.
  const std::string codes =
      "\x1b)3\x9C\x95\x1b)0"  // PC-98 graphic set
      "\x86\x52\x86\xA2"      // PC-98 ruled lines, half and full width
      "\x01\x06\x19"          // DOS/V control-code glyphs
      "\x1b\x99\x1b\x96";     // FMR graphic codes
  // Ten cells: two from the graphic set, one from 86 52, two from the full-width 86 A2, three from
  // the control codes and two from the ESC pairs.
  const std::string drawn = "\u256D\u2500\u250C\u2500\u2500\u250C\u2500\u251C\u2510\u2502";
  for (TerminalType type : {kPc98, kDosV, kFmr, kAnsi}) {
    EXPECT_EQ(hex(render(type, codes)), hex(drawn)) << static_cast<int>(type);
  }
}

TEST(MachineConsole, TextStaysText) {
  // A lead byte claims the next byte before any frame code is looked for: in 89 86 52 the 86h
  // belongs to the kanji and 52h is left as R. The Greek letter takes two bytes but one column, so
  // a blank fills its second column before the line from the last B3h. B3h alone depends on the
  // type: a line on the DOS/V, katakana on the others tested here.
  const Case cases[] = {
      // 89 86 is a kanji whose trail byte is 86h; 83 B3 is Greek, trail B3h.
      {"trail byte 86h is no ruled line", kPc98, "\x89\x86\x52", "\u63A9R"},
      {"trail byte B3h is no box byte", kDosV, "\x83\xB3\xB3", "\u03A6 \u2502"},
      {"katakana on the PC-98", kPc98, "\xB3\xC4", "\uFF73\uFF84"},
      {"other katakana on the DOS/V", kDosV, "\xB1\xDF", "\uFF71\uFF9F"},
      {"controls on the DOS/V", kDosV, "\r\n\x07\x08", "\r\n\x07\x08"},
      {"other controls pass everywhere", kAnsi, "\r\n\x07\x08\x0e\x0f", "\r\n\x07\x08\x0e\x0f"},
      {"katakana outside the DOS/V", kAnsi, "\xB3\xDA", "\uFF73\uFF9A"},
      {"kanji with a trail byte like a graphic code", kAnsi, "\x8C\x95", "\u5263"},
      {"Japanese between frame codes", kFmr, "\x1b\x96\x93\xFA\x1b\x96", "\u2502\u65E5\u2502"},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(render(c.type, c.in)), hex(c.out)) << c.what;
}

TEST(MachineConsole, UnknownFrameCodesShowAsSubstitutesOfTheirWidth) {
  // One substitute per code keeps the columns after it in place. In the 86h row the width changes
  // between trail bytes 9Eh and 9Fh: up to 9Eh a one-column mark, from 9Fh the two-column U+3013.
  EXPECT_EQ(render(kPc98, "\x1b)3\x80\xE0\x1b)0"), "\uFFFD\uFFFD");
  EXPECT_EQ(render(kPc98, "\x86\x40\x86\x9E"), "\uFFFD\uFFFD");  // half width
  EXPECT_EQ(render(kPc98, "\x86\x9F\x86\xFC"), "\u3013\u3013");  // full width
  EXPECT_EQ(render(kFmr, "\x1b\x80"), "\uFFFD");
}

// Pass-through leaves text bytes as they are, but frame codes still become ASCII and cursor
// sequences are still translated. The unknown pair gives three question marks: one for the
// half-width 86 40, two for the full-width 86 FC.
TEST(MachineConsole, PlainTerminalGetsAsciiLines) {
  const Case cases[] = {
      {"PC-98 graphic set", kPc98, "\x1b)3\x9C\x95\x9D\x96\x1b)0", "+-+|"},
      {"full width", kPc98, "\x86\xAE\x86\xA2\x86\xB2\x86\xA4", "+---+ | "},
      {"DOS/V double lines", kDosV, "\xC9\xCD\xBA", "+=|"},
      {"text and cursor unchanged", kFmr, "\x1b[1v\x93\xFA\xB1", "\x1b[?25l\x93\xFA\xB1"},
      {"unknown", kPc98, "\x86\x40\x86\xFC", "???"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(render(c.type, c.in, ConsoleEncoding::kPassThrough)), hex(c.out)) << c.what;
  }
}

// A code cut by the end of one put must be held until the next put brings the rest, so that the
// output does not depend on where writes are cut.
TEST(MachineConsole, SplitWritesRenderLikeOneWrite) {
  const Case cases[] = {
      {"", kPc98, "\x1b[>5h\x1b)3\x9C\x95\x1b)0\x86\x52\x86\xAE\x93\xFA\x1b[>5l", ""},
      {"", kDosV, "\x01\x06\x83\xB3\xB3\x93\xFA\x1b[1;1H\x19", ""},
      {"", kFmr, "\x1b[1v\x1b\x98\x1b\x95\x93\xFA\x1b[0v", ""},
  };
  for (const Case& c : cases) {
    std::string whole = render(c.type, c.in);
    // Takes each pair a <= b, so a piece may be empty and a cut may fall inside an escape sequence
    // or a kanji. The 14 bytes of the FMR case give 15 * 16 / 2 = 120 splits.
    for (size_t a = 0; a <= c.in.size(); ++a) {
      for (size_t b = a; b <= c.in.size(); ++b) {
        MachineConsole console(c.type, ConsoleEncoding::kUtf8);
        std::string out;
        console.put(c.in.data(), a, out);
        console.put(c.in.data() + a, b - a, out);
        console.put(c.in.data() + b, c.in.size() - b, out);
        console.finish(out);
        // ASSERT stops at the first bad split, which the message names, instead of repeating the
        // failure for the splits after it.
        ASSERT_EQ(hex(out), hex(whole)) << "split at " << a << ", " << b;
      }
    }
  }
}

// Frame bytes apart from the stream: on a console whose text is UTF-8,
// put_frame shows them as a code page 932 console shows them, and the
// character the stream holds is neither taken into them nor lost.
TEST(MachineConsole, FrameTextShowsAsOnACodePage932Console) {
  const Case cases[] = {
      {"PC-98 graphic set and ruled lines", kPc98, "\x1b[>5h\x1b)3\x9C\x95\x1b)0\x86\x52\x86\xAE",
       ""},
      {"DOS/V control glyphs and box bytes", kDosV, "\x01\x06\xB3\xDA", ""},
      {"FMR graphic codes and cursor", kFmr, "\x1b[1v\x1b\x98\x1b\x95", ""},
      {"every machine's codes on the ANSI type", kAnsi, "\x1b)3\x98\x1b)0\x86\x46\x05\x1b\x9B", ""},
      {"text between the codes", kPc98, "\x1b[m\x86\x46\x93\xFA\xB1|", ""},
      {"nothing held over", kPc98, "\x86", ""},
  };
  for (const Case& c : cases) {
    const std::string shown = render(c.type, c.in);
    MachineConsole console(c.type, ConsoleEncoding::kUtf8, true);
    std::string out;
    console.put("\xE6\x97", 2, out);
    console.put_frame(c.in.data(), c.in.size(), out);
    EXPECT_EQ(hex(out), hex(shown)) << c.what;
    console.put("\xA5", 1, out);
    EXPECT_EQ(hex(out), hex(shown + "\u65E5")) << c.what;
  }
}

// Of a frame text only the graphic set outlasts the call: switched on, it
// holds for the next frame text and never for the stream.
TEST(MachineConsole, FrameTextKeepsTheGraphicSetItChose) {
  MachineConsole console(kPc98, ConsoleEncoding::kUtf8);
  std::string out;
  console.put_frame("\x1b)3\x98", 4, out);
  EXPECT_EQ(hex(out), hex("\u250C"));
  out.clear();
  console.put("\x98\x40", 2, out);
  EXPECT_EQ(hex(out), hex(render(kPc98, "\x98\x40"))) << "a kanji in the stream";
  out.clear();
  console.put_frame("\x98\x40", 2, out);
  EXPECT_EQ(hex(out), hex("\u250C@"));
  out.clear();
  console.put_frame("\x1b)0\x98\x40", 5, out);
  EXPECT_EQ(hex(out), hex(render(kPc98, "\x98\x40")));
}

TEST(MachineConsole, Cp437TableAgreesWithTheCLibrary) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // The bounds are inclusive: each of the 40 codes from B3h to DAh must have a glyph, with no
  // gaps.
  for (int code = 0xB3; code <= 0xDA; ++code) {
    const terminal::MachineGlyph* g = terminal::cp437_box_glyph(static_cast<uint8_t>(code));
    ASSERT_NE(g, nullptr) << std::hex << code;
    char in = static_cast<char>(code);
    char out[8];
    char* ip = &in;
    char* op = out;
    // iconv moves ip and op and counts il and ol down, so they are set anew for each code, and op
    // - out is the number of bytes written.
    size_t il = 1, ol = sizeof out;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1));
    std::string expected;
    text::append_utf8(g->cells[0], expected);
    EXPECT_EQ(hex(std::string(out, op - out)), hex(expected)) << std::hex << code;
  }
  iconv_close(cd);
}

// ---- whole frames of the built-in styles on their machines ----

struct FrameLines {
  // Still in the machine's own codes, before any rendering.
  std::string top, row, separator, bottom;
};

// The lines of a frame as drawing composes them, `width` text columns
// inside, the item row with a label of `label_bytes` bytes padded.
FrameLines compose(const FrameStyle& s, int width, const std::string& label) {
  std::string run;
  // Elements are counted, not columns: a width of 10 takes ten elements of line_width 1 or five of
  // line_width 2. The width must be a multiple of line_width, or the run comes out short.
  for (int i = 0; i < width / s.line_width; ++i) run += s.r;
  std::string side = std::string("\x1b[m") + s.so + s.v + s.si;
  // Bytes stand for columns here. The label must not be longer than width, since the unsigned
  // subtraction would wrap to a huge count; 8 bytes in a width of 10 get two spaces.
  std::string text = label + std::string(width - label.size(), ' ');
  return {std::string(s.so) + s.ul + run + s.ur + s.si, side + "\x1b[m" + text + side,
          std::string(s.so) + s.lb + run + s.rb + s.si,
          std::string(s.so) + s.ll + run + s.lr + s.si};
}

// A cell of a frame line: box drawing, the ASCII of the GEN style, or the
// blank half of a two-column element.
bool is_line_cell(char32_t c) {
  return (c >= 0x2500 && c <= 0x257F) || c == U' ' || c == U'+' || c == U'-' || c == U'|';
}

TEST(MachineConsole, EveryMachineStyleDrawsAClosedRectangle) {
  const FrameStyleTable frames;
  struct {
    const char* style;
    TerminalType type;
  } pairs[] = {{"GEN", kPc98},  {"GEN", kDosV}, {"GEN", kFmr},  {"NEC2", kPc98}, {"NEC3", kPc98},
               {"NEC4", kPc98}, {"NEC", kPc98}, {"IBM", kDosV}, {"IBM2", kDosV}, {"FMR", kFmr}};
  // A label of kanji and one-column symbols (circled one, box corner).
  const std::string label = "\x93\xFA\x96\x7B\x87\x40\x84\xA1";
  for (const auto& p : pairs) {
    const FrameStyle* style = nullptr;
    // The table is searched from 1 up to and including kFrameStyleCount; index 0 is not looked at.
    for (int i = 1; i <= kFrameStyleCount; ++i) {
      if (std::string(frames.styles[i].style_name) == p.style) style = &frames.styles[i];
    }
    ASSERT_NE(style, nullptr) << p.style;
    const int width = 10;
    const int f = style->line_width;
    FrameLines lines = compose(*style, width, label);
    for (ConsoleEncoding encoding : {ConsoleEncoding::kUtf8, ConsoleEncoding::kPassThrough}) {
      bool utf8 = encoding == ConsoleEncoding::kUtf8;
      SCOPED_TRACE(std::string(p.style) + (utf8 ? " UTF-8" : " plain"));
      std::string top = render(p.type, lines.top, encoding);
      std::string row = render(p.type, lines.row, encoding);
      std::string sep = render(p.type, lines.separator, encoding);
      std::string bottom = render(p.type, lines.bottom, encoding);
      if (utf8) {
        for (const std::string* line : {&top, &row, &sep, &bottom}) {
          // The sides add f columns each: 12 in all for f = 1, 14 for f = 2. The row reaches this
          // only if the two one-column symbols of the label, two bytes each, are filled up to two
          // columns.
          EXPECT_EQ(columns(*line), width + 2 * f) << hex(*line);
        }
        // The frame lines are line cells all through, and the sides of the
        // item row stand in the columns of the corners.
        for (const std::string* line : {&top, &sep, &bottom}) {
          for (char32_t c : characters(*line)) EXPECT_TRUE(is_line_cell(c)) << hex(*line);
        }
        std::u32string t = characters(top), r = characters(row);
        EXPECT_NE(t.front(), U' ');
        EXPECT_NE(r.front(), U' ');
        // Right side: the corner's column is the side's column.
        size_t right = f == 2 ? t.size() - 2 : t.size() - 1;
        // Counted from the end because the strings differ in length: for f = 2 the top has 14
        // characters but the row 12, each of its two kanji being one character in two columns.
        // With f = 2 the last character is the blank half, so the visible one stands before it.
        size_t row_right = f == 2 ? r.size() - 2 : r.size() - 1;
        EXPECT_TRUE(is_line_cell(t[right]) && t[right] != U' ');
        EXPECT_TRUE(is_line_cell(r[row_right]) && r[row_right] != U' ');
      } else {
        // On a plain terminal the frame lines are ASCII of the same width.
        for (const std::string* line : {&top, &sep, &bottom}) {
          // The item row is left out here, because its label bytes pass through unchanged and are
          // not ASCII.
          std::u32string cs = characters(*line);
          EXPECT_EQ(static_cast<int>(cs.size()), width + 2 * f) << hex(*line);
          for (char32_t c : cs) EXPECT_TRUE(c < 0x80) << hex(*line);
        }
      }
    }
  }
}

}  // namespace
