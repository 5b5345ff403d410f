// One small menu in every frame style, drawn by the real program on a
// UTF-8 xterm, against its picture.  The machine styles' frame codes show
// as box drawing; IBM2's code page 437 bytes are half-width katakana on this
// terminal type; the user styles show one undefined (drawn in the default
// GEN) and the three ways of defining one.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>

#include "menu/menufile/frame_styles.h"
#include "tests/support/menu_run_fixture.h"

namespace {

// Every picture's menu after its style line: at the top left, six columns
// inside, a title, two items and a separator between them.
constexpr char kMenuBody[] =
    "#1 (1,1)[6]\r\n"
    "'Tt', 0\r\n"
    "'Ab', 1\r\n"
    "-\r\n"
    "'Cd', 2\r\n";

constexpr int kPictureRows = 5;

struct StylePicture {
  int style;               // its entry in the frame-style table
  const char* style_line;  // the frame-line directive before kMenuBody
  const char* rows[kPictureRows];
};

constexpr StylePicture kPictures[] = {
    // style, style line, rows 1 .. 5
    // Undefined: drawn in the default style.
    {1, "#line USR1", {"+--Tt--+", "|Ab    |", "|------|", "|Cd    |", "+------+"}},
    // A literal for every element, the keyword form, a literal in UTF-8.
    {2, "#line USR2 *", {"***Tt***", "*Ab    *", "********", "*Cd    *", "********"}},
    {3,
     "#line USR3 UL=2F UR=5C LL=5C LR=2F V=7C R=3D LB=3C RB=3E",
     {"/==Tt==\\", "|Ab    |", "<======>", "|Cd    |", "\\======/"}},
    {4, "#line USR4 ═", {"═══Tt═══", "═Ab    ═", "════════", "═Cd    ═", "════════"}},
    {5, "#line NO", {"  Tt", "Ab", "", "Cd", ""}},
    {6, "#line GEN", {"+--Tt--+", "|Ab    |", "|------|", "|Cd    |", "+------+"}},
    {7, "#line IBM2", {"ﾚﾄﾄTtﾄﾄｿ", "ｳAb    ｳ", "ﾃﾄﾄﾄﾄﾄﾄｴ", "ｳCd    ｳ", "ﾀﾄﾄﾄﾄﾄﾄﾙ"}},
    {8, "#line IBM", {"┌──Tt──┐", "│Ab    │", "├──────┤", "│Cd    │", "└──────┘"}},
    {9, "#line NEC2", {"╭──Tt──╮", "│Ab    │", "├──────┤", "│Cd    │", "╰──────╯"}},
    {10, "#line NEC3", {"┌──Tt──┐", "│Ab    │", "├──────┤", "│Cd    │", "└──────┘"}},
    // Two columns an element: a line piece or a blank fills the second.
    {11, "#line NEC4", {"┌───Tt──┐", "│ Ab    │", "├───────┤", "│ Cd    │", "└───────┘"}},
    {12, "#line NEC", {"┌──Tt──┐", "│Ab    │", "├──────┤", "│Cd    │", "└──────┘"}},
    {13, "#line FMR", {"┌──Tt──┐", "│Ab    │", "├──────┤", "│Cd    │", "└──────┘"}},
};

// One row for every entry of the table, in its order.
constexpr bool one_picture_per_style() {
  if (std::size(kPictures) != kFrameStyleCount) return false;
  for (size_t i = 0; i < std::size(kPictures); ++i) {
    if (kPictures[i].style != static_cast<int>(i) + 1) return false;
  }
  return true;
}
static_assert(one_picture_per_style());

void PrintTo(const StylePicture& p, std::ostream* out) { *out << p.style_line; }

class FrameStylePicture : public MenuRunFixture,
                          public ::testing::WithParamInterface<StylePicture> {};

TEST_P(FrameStylePicture, MenuLooksAsDrawn) {
  const StylePicture& p = GetParam();
  write_file("f.m", std::string(p.style_line) + "\r\n" + kMenuBody);
  PtyScreen screen(menu_options({"f.m"}, {"TERM=xterm-256color", "LC_ALL=C.UTF-8"}));
  auto drawn = [&] {
    for (int row = 1; row <= kPictureRows; ++row) {
      if (screen.row(row) != p.rows[row - 1]) return false;
    }
    return true;
  };
  screen.wait_until(drawn);
  // Nothing more comes after the picture, in it or below it.
  screen.settle();
  for (int row = 1; row <= kPictureRows; ++row) {
    EXPECT_EQ(screen.row(row), p.rows[row - 1]) << "row " << row << "\n" << screen.text();
  }
  for (int row = kPictureRows + 1; row <= screen.rows(); ++row) {
    EXPECT_EQ(screen.row(row), "") << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, FrameStylePicture, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<StylePicture>& info) {
                           return "Style" + std::to_string(info.param.style);
                         });

}  // namespace
