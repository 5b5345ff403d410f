// Headers and directives: the mark lines of a menu file.
#include <string>
#include <vector>

#include "menu/menufile/directives.h"
#include "menufile_fixture.h"

namespace menufile_test {
namespace {

using MarkLineTest = MenuFileTest;

struct HeaderCase {
  const char* line;
  bool header;
  const char* name;
  int x, y, width, height;
};

TEST_F(MarkLineTest, HeaderPatterns) {
  const HeaderCase cases[] = {
      // line, header, name, x, y, width, height
      {"#main (10,5)", true, "main", 10, 5, 0, 0},
      {"#main (10, 5)[30*8]", true, "main", 10, 5, 30, 8},
      {"#main (10,5)[30]*8", true, "main", 10, 5, 30, 8},
      {"#main (10,5)[40]", true, "main", 10, 5, 40, 0},
      {"#main (10,5)[ 30* 8]", true, "main", 10, 5, 30, 8},
      {"#main (10,5)[30 *8]", true, "main", 10, 5, 30, 0},
      {"#main (10,5) [30*8]", true, "main", 10, 5, 0, 0},
      {"#main (10,5)[30*0]", true, "main", 10, 5, 30, 0},
      {"#main (10,5)[30*-2]", true, "main", 10, 5, 30, 0},
      {"#main   (-3,+4) trailing text", true, "main", -3, 4, 0, 0},
      {"#main( 1,2)", false, "", 0, 0, 0, 0},
      {"#main ( 1,\t2)", true, "main", 1, 2, 0, 0},
      {"#main (1,2", true, "main", 1, 2, 0, 0},  // the ')' converts nothing
      {"#a,b#c (1,2)", true, "a,b#c", 1, 2, 0, 0},
      {"#main(10,5)", false, "", 0, 0, 0, 0},
      {"#main (10 ,5)", false, "", 0, 0, 0, 0},
      {"#main\t(10,5)", false, "", 0, 0, 0, 0},
      {"#main (x,5)", false, "", 0, 0, 0, 0},
      {"#main (-,5)", false, "", 0, 0, 0, 0},
      {"# (1,2)", false, "", 0, 0, 0, 0},
      {"#", false, "", 0, 0, 0, 0},
      {"#abcdefghijklmnopqrstuvwxyz0123456789 (1,2)", true, "abcdefghijklmnopqrstuvwxyz01234", 1, 2,
       0, 0},
      {"#big (99999999999,-99999999999)[70000*40000]", true, "big", INT16_MAX, INT16_MIN, INT16_MAX,
       kMaxItems + 2},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.line);
    reset_set();
    Menu* menu = mark_line(c.line);
    ASSERT_EQ(menu != nullptr, c.header);
    if (menu == nullptr) {
      EXPECT_EQ(set_.table.menu_count, 0);
      continue;
    }
    EXPECT_STREQ(menu->name, c.name);
    EXPECT_EQ(menu->x, c.x);
    EXPECT_EQ(menu->y, c.y);
    EXPECT_EQ(menu->width, c.width);
    EXPECT_EQ(menu->height, c.height);
    EXPECT_EQ(menu->items[0].keys[0], kKeyEsc);
  }
  EXPECT_EQ(errors(), "");
}

TEST_F(MarkLineTest, HeaderTakesThePendingSettings) {
  directive("#color N=^[[37m R=^[[44m");
  directive("#line NEC3");
  Menu* a = mark_line("#a (1,1)");
  Menu* b = mark_line("#b (1,9)");
  EXPECT_STREQ(a->attributes.text[kAttrNormal], "\x1b[37m");
  EXPECT_STREQ(a->attributes.text[kAttrReverse], "\x1b[44m");
  EXPECT_STREQ(a->attributes.text[kAttrBorder], "");
  EXPECT_EQ(a->frame_style, 10);
  for (const auto& attribute : b->attributes.text) EXPECT_STREQ(attribute, "");
  EXPECT_EQ(b->frame_style, 0);
  EXPECT_EQ(a->number, 1);
  EXPECT_EQ(b->number, 2);
}

// Slot contents as hex pairs, for comparing key tables.
std::string slot_bytes(const KeyTable& keys, int slot) {
  const KeySequence sequence = keys.slot(slot);
  std::string bytes;
  for (int i = 0; i < sequence.length; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", sequence.bytes[i]);
    bytes += hex;
  }
  return bytes;
}

std::vector<std::string> slots(const KeyTable& keys, int from, int to) {
  std::vector<std::string> list;
  for (int slot = from; slot <= to; ++slot) list.push_back(slot_bytes(keys, slot));
  return list;
}

TEST_F(MarkLineTest, KeyDirectiveEighteenFields) {
  directive(
      "#KEY 000B 000A 000C 0008 0000 0000 441B 0008 531B 541B 551B 561B 571B 451B 4A1B 501B 511B "
      "211B");
  EXPECT_EQ(slots(keys_, 0, 19),
            (std::vector<std::string>{"1B",   "0D",   "0B",   "0A",   "0C",   "08",   "00",
                                      "00",   "1B44", "08",   "1B53", "1B54", "1B55", "1B56",
                                      "1B57", "1B45", "1B4A", "1B50", "1B51", "1B21"}));
  EXPECT_EQ(keys_.longest(), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(keys_.first_bytes()),
                        static_cast<size_t>(keys_.first_byte_count())),
            std::string("\x0B\x0A\x0C\x08\x00\x1B", 6));
}

TEST_F(MarkLineTest, KeyDirectiveOlderLayout) {
  directive("#KEY 000B 000A 000C 0008 531B 541B 551B 561B 571B 451B 4A1B 501B 511B 211B");
  EXPECT_EQ(
      slots(keys_, 2, 19),
      (std::vector<std::string>{"0B", "0A", "0C", "08", "", "", "", "08", "1B53", "1B54", "1B55",
                                "1B56", "1B57", "1B45", "1B4A", "1B50", "1B51", "1B21"}));
  // The moves do not count in the summaries: only the 14 definitions do.
  EXPECT_EQ(keys_.longest(), 2);
  EXPECT_EQ(keys_.first_byte_count(), 5);
}

TEST_F(MarkLineTest, KeyDirectiveFieldForms) {
  // 17 fields: the new layout, and f10 keeps its sequence.
  directive(
      "#KEY 4800 5000 4D00 4B00 5100 4900 5300 000E 3B00 3C00 3D00 3E00 3F00 4000 4100 4200 "
      "4300");
  EXPECT_EQ(slot_bytes(keys_, 2), "0048");
  EXPECT_EQ(slot_bytes(keys_, 18), "0043");
  EXPECT_EQ(slot_bytes(keys_, 19), "1B21");
  keys_ = KeyTable();
  // Lower case, extra blanks, short and broken fields (a missing number is
  // 00); six digits are a key of three bytes, the first byte at the right.
  directive("#KEY   1b5b   1B  zz1B 0 41531B");
  EXPECT_EQ(slots(keys_, 2, 5), (std::vector<std::string>{"5B1B", "001B", "00", "00"}));
  // The older layout then applies, since fewer than 17 fields were read.
  EXPECT_EQ(slot_bytes(keys_, 10), "1B5341");
  EXPECT_EQ(slot_bytes(keys_, 6), "");
  EXPECT_EQ(slot_bytes(keys_, 9), "08");
}

TEST_F(MarkLineTest, KeyDirectiveLongFields) {
  // A field of more than four hex digits in an even number is a key of one
  // byte per pair, the first byte sent at the right; anything else keeps
  // the four-digit reading.
  struct Case {
    const char* field;
    const char* bytes;  // slot up, as slot_bytes shows it
  };
  const Case cases[] = {
      // field, bytes
      {"414F1B", "1B4F41"},          // xterm Up
      {"7E35315B1B", "1B5B31357E"},  // xterm F5
      {"415B5B1B", "1B5B5B41"},      // Linux console F1
      {"00415B1B", "1B5B4100"},      // a 00 byte inside stays
      {"414F1Bzz", "1B4F41"},        // junk after the digits is ignored
      {"414F1", "4F41"},             // five digits: the four-digit reading
      {"415B1B5", "5B41"},           // seven digits: likewise
      {"531B", "1B53"},              // four digits as before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    keys_ = KeyTable();
    directive((std::string("#KEY ") + c.field + " 000A").c_str());
    EXPECT_EQ(slot_bytes(keys_, 2), c.bytes);
    EXPECT_EQ(slot_bytes(keys_, 3), "0A") << "the next field is the next slot";
  }
  keys_ = KeyTable();
  directive(
      "#KEY 414F1B 000A 000C 0008 7E365B1B 0000 0000 0008 0000 0000 0000 0000 0000 "
      "0000 0000 0000 0000 0000");
  EXPECT_EQ(keys_.longest(), 4);
}

TEST_F(MarkLineTest, TerminalTypeDirective) {
  struct Case {
    const char* line;
    TerminalType type;
  };
  const Case cases[] = {
      {"#ANSI NEC", kNec}, {"#ANSI IBM", kIbm}, {"#ANSI FMR", kFmr},  {"#ANSI", kAnsi},
      {"#ANSI-NEC", kNec}, {"#ANSI NE", kAnsi}, {"#ANSI XYZ", kAnsi},
  };
  for (const Case& c : cases) {
    terminal_type_ = kIbm;
    directive(c.line);
    EXPECT_EQ(terminal_type_, c.type) << c.line;
  }
  terminal_type_ = kNec;
  directive("#ansi IBM");
  EXPECT_EQ(terminal_type_, kNec);
}

TEST_F(MarkLineTest, AttributeDirectives) {
  directive("#COLOR N=^[[m R=^[[7m B=^[[36m T=^[[33m");
  EXPECT_STREQ(set_.default_attributes.text[kAttrNormal], "\x1b[m");
  EXPECT_STREQ(set_.default_attributes.text[kAttrReverse], "\x1b[7m");
  EXPECT_STREQ(set_.default_attributes.text[kAttrBorder], "\x1b[36m");
  EXPECT_STREQ(set_.default_attributes.text[kAttrTitle], "\x1b[33m");

  // Scanning stops at the first part that does not match.
  directive("#color R=^[[7m");
  EXPECT_STREQ(set_.pending_attributes.text[kAttrNormal], "\x1b[m");
  EXPECT_STREQ(set_.pending_attributes.text[kAttrReverse], "");
  directive("#CBLUE N=^[[34m B=x");
  EXPECT_STREQ(set_.default_attributes.text[kAttrNormal], "\x1b[34m");
  EXPECT_STREQ(set_.default_attributes.text[kAttrReverse], "") << "the whole set is emptied first";
  EXPECT_STREQ(set_.default_attributes.text[kAttrBorder], "");

  // "\^" is a caret; a caret at the very end stays; strings are cut to 31.
  directive("#COLOR N=a\\^b R=x^");
  EXPECT_STREQ(set_.default_attributes.text[kAttrNormal], "a^b");
  EXPECT_STREQ(set_.default_attributes.text[kAttrReverse], "x^");
  directive(("#COLOR N=" + std::string(60, 'n') + " R=" + std::string(40, 'r')).c_str());
  EXPECT_EQ(std::string(set_.default_attributes.text[kAttrNormal]), std::string(31, 'n'));
  EXPECT_EQ(std::string(set_.default_attributes.text[kAttrReverse]), std::string(31, 'r'));
  // Any caret pair makes one byte, without regard to its range.
  directive("#COLOR N=^!^a");
  EXPECT_STREQ(set_.default_attributes.text[kAttrNormal], "\xE1\x21");
}

TEST_F(MarkLineTest, MarkVersionAndUnknownDirectives) {
  directive("#ESC @");
  directive("#ENV !");
  directive("#VER 220");
  EXPECT_EQ(set_.esc_mark, '@');
  EXPECT_EQ(set_.env_mark, '!');
  EXPECT_EQ(set_.format_version, 220);
  // Not punctuation, too short, no digit, no blank after VER: ignored.
  for (const char* line : {"#ESC a", "#ESC", "#ENV 1", "#MARK a", "#MARK", "#MARK ", "#VER x",
                           "#VERSION 300", "#VER", "#mark &", "#foo"}) {
    directive(line);
  }
  EXPECT_EQ(set_.esc_mark, '@');
  EXPECT_EQ(set_.env_mark, '!');
  EXPECT_EQ(set_.menu_mark, '#');
  EXPECT_EQ(set_.format_version, 220);
  directive("#VER 99999");
  EXPECT_EQ(set_.format_version, INT16_MAX);
  directive("#MARK &");
  EXPECT_EQ(set_.menu_mark, '&');
  directive("&MARK ~");
  EXPECT_EQ(set_.menu_mark, '~');
  EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace menufile_test
