/*
 * Checks the numbered table of frame styles and the directive lines that choose or redefine its
 * entries. The tests feed lines through mfline, or a whole text through read_text, and then look
 * at set_ from the fixture: the table, the default style and the style pending for the next menu.
 * frame_style_for turns a menu's own style number into the entry to draw with. Lines in a test
 * build on what earlier ones left, so their order matters.
 */
#include <string>

#include "menufile_fixture.h"

namespace menufile_test {
namespace {

using FrameStylesTest = MenuFileTest;

// Puts a comma after each of the ten strings, so a style with none set gives ten commas and one
// comparison covers them all.
std::string elements(const FrameStyle& s) {
  std::string all;
  for (const char* e : {s.ul, s.ur, s.ll, s.lr, s.v, s.r, s.lb, s.rb, s.so, s.si}) {
    all += e;
    all += ',';
  }
  return all;
}

TEST_F(FrameStylesTest, BuiltInTable) {
  struct Row {
    const char* name;
    int width;
    const char* elements;
  };
  // Row 0 is a dummy, as style numbers start at 1. Width -1 marks an undefined style, while NO is
  // defined with width 0. Three NEC literals are split because a hex escape takes in every hex
  // digit that follows: \x86 and F in one piece would read as \x86F.
  const Row rows[kFrameStyleCount + 1] = {
      // name, width, UL,UR,LL,LR,V,R,LB,RB,SO,SI
      {"", -1, ""},
      {"USR1", -1, ",,,,,,,,,,"},
      {"USR2", -1, ",,,,,,,,,,"},
      {"USR3", -1, ",,,,,,,,,,"},
      {"USR4", -1, ",,,,,,,,,,"},
      {"NO", 0, ",,,,,,,,,,"},
      {"GEN", 1, "+,+,+,+,|,-,|,|,,,"},
      {"IBM2", 1, "\xDA,\xBF,\xC0,\xD9,\xB3,\xC4,\xC3,\xB4,,,"},
      {"IBM", 1, "\x01,\x02,\x03,\x04,\x05,\x06,\x19,\x17,,,"},
      {"NEC2", 1, "\x9C,\x9D,\x9E,\x9F,\x96,\x95,\x93,\x92,\x1B)3,\x1B)0,"},
      {"NEC3", 1, "\x98,\x99,\x9A,\x9B,\x96,\x95,\x93,\x92,\x1B)3,\x1B)0,"},
      {"NEC4", 2, "\x86\xAE,\x86\xB2,\x86\xB6,\x86\xBA,\x86\xA4,\x86\xA2,\x86\xBE,\x86\xC6,,,"},
      {"NEC", 1,
       "\x86R,\x86V,\x86Z,\x86^,\x86"
       "F,\x86"
       "D,\x86"
       "f,\x86n,,,"},
      {"FMR", 1, "\x1B\x98,\x1B\x99,\x1B\x9A,\x1B\x9B,\x1B\x96,\x1B\x95,\x1B\x93,\x1B\x92,,,"},
  };
  for (int i = 1; i <= kFrameStyleCount; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_STREQ(set_.frames.styles[i].style_name, rows[i].name);
    EXPECT_EQ(set_.frames.styles[i].line_width, rows[i].width);
    EXPECT_EQ(elements(set_.frames.styles[i]), rows[i].elements);
  }
  EXPECT_EQ(set_.frames.default_style, 6);
}

TEST_F(FrameStylesTest, ChoosingStyles) {
  Menu menu{};
  // The zeroed menu has style number 0, no choice of its own, so it gets the default.
  EXPECT_EQ(frame_style_for(set_, &menu), &set_.frames.styles[6]);
  EXPECT_TRUE(mfline(set_, "#line IBM2"));
  EXPECT_EQ(set_.frames.default_style, 6) << "lower case chooses the next menu only";
  EXPECT_EQ(set_.pending_frame_style, 7);
  EXPECT_TRUE(mfline(set_, "#LINE IBM2"));
  EXPECT_EQ(set_.frames.default_style, 7);
  EXPECT_EQ(set_.pending_frame_style, 0);
  EXPECT_EQ(frame_style_for(set_, &menu), &set_.frames.styles[7]);
  // Prefixes: IBM2 before IBM, NEC2..4 before NEC.
  mfline(set_, "#line IBM");
  EXPECT_EQ(set_.pending_frame_style, 8);
  mfline(set_, "#line NEC");
  EXPECT_EQ(set_.pending_frame_style, 12);
  mfline(set_, "#line NEC4");
  EXPECT_EQ(set_.pending_frame_style, 11);
  mfline(set_, "#line NO");
  menu.frame_style = set_.pending_frame_style;
  EXPECT_EQ(frame_style_for(set_, &menu)->line_width, 0);
  // An undefined style is not pending, and a menu set to one draws with
  // the default.
  mfline(set_, "#line USR1");
  EXPECT_EQ(set_.pending_frame_style, 0);
  menu.frame_style = 1;
  EXPECT_EQ(frame_style_for(set_, &menu), &set_.frames.styles[7]);
  // A default that is undefined is used all the same.
  mfline(set_, "#Line USR2");
  EXPECT_EQ(set_.frames.default_style, 2);
  EXPECT_EQ(frame_style_for(set_, &menu), &set_.frames.styles[2]);
}

TEST_F(FrameStylesTest, InvalidLabel) {
  // Leaves style 10 pending, so that the 0 below shows a bad label clearing it.
  mfline(set_, "#line NEC3");
  EXPECT_FALSE(mfline(set_, "#line XYZ"));
  EXPECT_EQ(errors(), "") << "the reader tells it";
  EXPECT_EQ(set_.pending_frame_style, 0);
  EXPECT_FALSE(mfline(set_, "#line"));
  EXPECT_FALSE(mfline(set_, "#line  usr1")) << "labels are case-sensitive";
}

TEST_F(FrameStylesTest, TheRunIsToldOfAnInvalidLabelAndReadsOn) {
  // The result is -1, yet the header after the bad line is still registered, with no style.
  EXPECT_EQ(read_text("#line XYZ\r\n#m (1,1)\r\n'T', 0\r\n"), -1);
  EXPECT_EQ(errors(), "mfline: Invalid line label.\a\n");
  ASSERT_NE(find("m"), nullptr);
  EXPECT_EQ(find("m")->frame_style, 0);
}

TEST_F(FrameStylesTest, Definitions) {
  mfline(set_, "#line USR1 *");
  EXPECT_EQ(set_.pending_frame_style, 1);
  EXPECT_EQ(set_.frames.styles[1].line_width, 1);
  // One literal fills the eight drawing elements; SO and SI stay empty.
  EXPECT_EQ(elements(set_.frames.styles[1]), "*,*,*,*,*,*,*,*,,,");

  mfline(set_, "#Line USR2 \x81\xA1 ignored words");
  EXPECT_EQ(set_.frames.default_style, 2);
  EXPECT_EQ(set_.frames.styles[2].line_width, 2);
  EXPECT_STREQ(set_.frames.styles[2].rb, "\x81\xA1");

  mfline(set_, "#line USR3 UL=DA UR=BF LL=C0 LR=D9 V=B3 R=C4 LB=C3 RB=B4");
  EXPECT_EQ(elements(set_.frames.styles[3]), elements(set_.frames.styles[7]));
  EXPECT_EQ(set_.frames.styles[3].line_width, 1);

  mfline(set_, "#line USR3 UR=BF");
  // Unlike the lines that begin with UL=, this word is taken as a literal: its five bytes become
  // each element.
  EXPECT_EQ(set_.frames.styles[3].line_width, 5);
  EXPECT_EQ(elements(set_.frames.styles[3]), "UR=BF,UR=BF,UR=BF,UR=BF,UR=BF,UR=BF,UR=BF,UR=BF,,,");

  // Keyword form: unknown keys are skipped, a word without '=' ends it, a
  // lone last digit is one byte, a byte that is not hex ends the string.
  mfline(set_, "#line USR4 UL=2B XX=41 SO=1b2 V=7Cz7C end R=2D");
  // SO=1b2 gives the bytes 1B and 02, V stops at the z after 7C, and R stays empty because it
  // comes after the word end.
  EXPECT_EQ(elements(set_.frames.styles[4]), "+,,,,|,,,,\x1B\x02,,");
  // The decoded strings share a store of 100 bytes; what does not fit is cut.
  std::string line = "#line USR4 UL=" + std::string(240, '4') + " UR=41";
  mfline(set_, line.c_str());
  // 240 digits decode to 120 bytes; 99 fit beside the closing zero, which leaves no room for UR.
  EXPECT_EQ(std::string(set_.frames.styles[4].ul), std::string(99, '\x44'));
  EXPECT_STREQ(set_.frames.styles[4].ur, "");
  // Renaming: the label word becomes the name, and later prefixes follow it.
  mfline(set_, "#line NEC2x +");
  EXPECT_EQ(set_.pending_frame_style, 9);
  EXPECT_STREQ(set_.frames.styles[9].style_name, "NEC2x");
  EXPECT_EQ(elements(set_.frames.styles[9]), "+,+,+,+,+,+,+,+,,,");
  mfline(set_, "#line NEC2");
  // Entry 9 is now named NEC2x, which the shorter label does not match, so NEC, entry 12, is
  // chosen.
  EXPECT_EQ(set_.pending_frame_style, 12);
}

}  // namespace
}  // namespace menufile_test
