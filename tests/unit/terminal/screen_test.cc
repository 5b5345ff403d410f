// The screen primitives against the captured console channels.
#include "menu/terminal/screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/menu_table.h"
#include "base/text_model.h"
#include "menu/terminal/screen_goto.h"
#include "platform/console.h"
#include "tests/support/fake_console.h"

namespace {

using Channel = platform::ConsoleChannel;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { menu_ = Menu{}; }
  std::string out() const { return console_.output(Channel::kStandardOutput); }
  std::string device() const { return console_.output(Channel::kDevice); }
  void set(AttributeSet& set, const char* n, const char* r, const char* b, const char* t) {
    set = AttributeSet{};
    std::snprintf(set.text[0], kNameSize, "%s", n);
    std::snprintf(set.text[1], kNameSize, "%s", r);
    std::snprintf(set.text[2], kNameSize, "%s", b);
    std::snprintf(set.text[3], kNameSize, "%s", t);
  }
  FakeConsole console_;  // made before the screen, which may write as it goes
  Screen screen_{console_.terminal()};
  Menu menu_;
  MenuSet menus_;
};

TEST_F(ScreenTest, BuiltInStringsOnTheAnsiTerminal) {
  screen_.move(1, 23);
  EXPECT_EQ(out(), "\x1b[23;1H");
  screen_.cursor(false);
  screen_.cursor(true);
  // The output adds up over the calls, so the unchanged string shows that neither cursor call sent
  // a byte.
  EXPECT_EQ(out(), "\x1b[23;1H") << "vi and ve are absent";
  screen_.clear();
  screen_.save_cursor();
  screen_.restore_cursor();
  screen_.left();
  screen_.attr_off();
  EXPECT_EQ(out(), "\x1b[23;1H\x1b[2J\x1b[s\x1b[u\x08\x1b[m");
  EXPECT_EQ(device(), "");
}

// move takes the column first, but the sequence carries the row first: move(10, 5) sends 5;10.
TEST_F(ScreenTest, BuiltInCursorAddressingIsRowThenColumn) {
  const struct {
    int col, row;
    const char* bytes;
  } cases[] = {{1, 1, "\x1b[1;1H"},
               {10, 5, "\x1b[5;10H"},
               {80, 25, "\x1b[25;80H"},
               {132, 100, "\x1b[100;132H"}};
  for (const auto& c : cases) {
    console_.clear_output();
    screen_.move(c.col, c.row);
    EXPECT_EQ(out(), c.bytes) << c.col << "," << c.row;
  }
}

// Choosing a machine type moves all output, plain text included, to the device channel. The cursor
// sequences are the PC-98's own, which MachineConsole turns into ESC [?25l and ESC [?25h.
TEST_F(ScreenTest, NecConsole) {
  screen_.set_type(kNec);
  screen_.cursor(false);
  screen_.cursor(true);
  screen_.move(10, 5);
  screen_.puts("ab");
  EXPECT_EQ(device(), "\x1b[>5h\x1b[>5l\x1b[5;10Hab");
  EXPECT_EQ(out(), "");
}

TEST_F(ScreenTest, IbmConsoleCursorShape) {
  screen_.set_type(kIbm);
  screen_.cursor(false);
  screen_.cursor(true);
  screen_.move(3, 4);
  EXPECT_EQ(device(), "\x1b[?25l\x1b[?25h\x1b[4;3H");
  EXPECT_EQ(out(), "");
}

TEST_F(ScreenTest, FmrConsoleUsesCmOnTheDevice) {
  screen_.set_type(kFmr);
  screen_.move(10, 5);
  screen_.cursor(false);
  screen_.cursor(true);
  EXPECT_EQ(device(), "\x1b[5;10H\x1b[1v\x1b[0v");
  EXPECT_EQ(out(), "");
}

TEST_F(ScreenTest, AbsentCapabilitiesSendNothing) {
  // Empties the built-in strings too, so no call has anything to send.
  screen_.strings() = TermStrings{};
  screen_.move(1, 1);
  screen_.clear();
  screen_.save_cursor();
  screen_.restore_cursor();
  screen_.left();
  screen_.attr_off();
  screen_.begin();
  screen_.end();
  EXPECT_EQ(out(), "");
  // The result must be an empty string and not null; EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(screen_.attr_off_string(), "");
}

// Digits at the start count as a delay, with a point or star after them, so "5m" sends only m. A
// $<5> is dropped in the middle of a string too, while a digit at the end, as in ESC [1m5, is text
// and stays.
TEST_F(ScreenTest, EmitSkipsALeadingDelayAndPadding) {
  const struct {
    const char* control;
    const char* sent;
  } cases[] = {
      {"50\x1b[H", "\x1b[H"}, {"2.5\x1b[J", "\x1b[J"}, {"5*\x1b[K", "\x1b[K"},   {"5m", "m"},
      {"A$<5>B", "AB"},       {"3.*X", "X"},           {"\x1b[1m5", "\x1b[1m5"}, {"", ""},
  };
  for (const auto& c : cases) {
    console_.clear_output();
    screen_.emit(c.control);
    EXPECT_EQ(out(), c.sent) << c.control;
  }
}

// The menu's own letter wins. A frame or title without one takes the menu's N, even when the
// global set has that letter, and only then the global set, where an empty T can take B or N. The
// menu's B is not used for its title. R looks only at the two R entries. When nothing is found the
// result is ESC [m.
TEST_F(ScreenTest, AttributeFallBacks) {
  struct Case {
    const char* name;
    const char* menu[4];
    const char* global[4];
    const char* result[4];  // N R B T
  };
  const Case cases[] = {
      {"menu sets only N: frame and title use it",
       {"\x1b[33m", "", "", ""},
       {"", "\x1b[7m", "\x1b[36m", "\x1b[35m"},
       {"\x1b[33m", "\x1b[7m", "\x1b[33m", "\x1b[33m"}},
      {"menu sets nothing, global B set, global T empty: title uses global B",
       {"", "", "", ""},
       {"", "\x1b[7m", "\x1b[36m", ""},
       {"\x1b[m", "\x1b[7m", "\x1b[36m", "\x1b[36m"}},
      {"nothing set at all",
       {"", "", "", ""},
       {"", "\x1b[7m", "", ""},
       {"\x1b[m", "\x1b[7m", "\x1b[m", "\x1b[m"}},
      {"R never falls back to another letter",
       {"\x1b[33m", "", "", ""},
       {"\x1b[32m", "", "", ""},
       {"\x1b[33m", "\x1b[m", "\x1b[33m", "\x1b[33m"}},
      {"menu without N: T falls back through the global set",
       {"", "", "\x1b[31m", ""},
       {"\x1b[32m", "\x1b[7m", "", ""},
       {"\x1b[32m", "\x1b[7m", "\x1b[31m", "\x1b[32m"}},
      {"menu T set without N is taken as it is",
       {"", "", "", "\x1b[34m"},
       {"", "\x1b[7m", "", ""},
       {"\x1b[m", "\x1b[7m", "\x1b[m", "\x1b[34m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set(menu_.attributes, c.menu[0], c.menu[1], c.menu[2], c.menu[3]);
    set(menus_.default_attributes, c.global[0], c.global[1], c.global[2], c.global[3]);
    // k counts in the order N, R, B, T, the same as the slots filled by set.
    for (int k = 0; k < 4; ++k)
      EXPECT_STREQ(Screen::attr_string(menu_attribute(menus_, &menu_, k)), c.result[k]) << k;
  }
}

TEST_F(ScreenTest, SetAttrSendsMeFirst) {
  screen_.set_attr(menu_attribute(menus_, &menu_, kAttrNormal));  // resolves to ESC [ m itself
  screen_.set_attr(menu_attribute(menus_, &menu_, kAttrReverse));
  // Two pairs: ESC [m and the normal attribute, which is ESC [m again, then ESC [m and the reverse
  // one. The reset keeps an earlier attribute from mixing with the new one.
  EXPECT_EQ(out(), "\x1b[m\x1b[m\x1b[m\x1b[7m");
  console_.clear_output();
  set(menu_.attributes, "5m", "", "", "");
  screen_.set_attr(menu_attribute(menus_, &menu_, kAttrNormal));
  EXPECT_EQ(out(), "\x1b[mm") << "leading digits are taken for a delay";
}

TEST_F(ScreenTest, OneWritePerUpdate) {
  screen_.move(5, 5);
  screen_.set_attr(menu_attribute(menus_, &menu_, kAttrReverse));
  screen_.puts("item");
  screen_.attr_off();
  // writes() lists only what has left the buffer, while output(), as the other tests use it, shows
  // the text without a call to flush.
  EXPECT_TRUE(console_.writes().empty()) << "nothing leaves before the flush";
  screen_.flush();
  ASSERT_EQ(console_.writes().size(), 1u);
  EXPECT_EQ(console_.writes()[0], "\x1b[5;5H\x1b[m\x1b[7mitem\x1b[m");
}

// Gives the modes readable tags in place of escape sequences, so the expected strings show the
// order in which they are entered and left.
class ScreenModesTest : public ScreenTest {
 protected:
  void SetUp() override {
    // An override replaces the base SetUp, so it has to be called by hand.
    ScreenTest::SetUp();
    screen_.strings().ti = "<ti>";
    screen_.strings().te = "<te>";
    screen_.strings().vi = "<vi>";
    screen_.strings().ve = "<ve>";
    screen_.strings().ks = "<ks>";
    screen_.strings().ke = "<ke>";
  }
};

// A child runs on the user's screen: the menu screen, the keypad and the
// hidden cursor are left before it and taken again after it.
TEST_F(ScreenModesTest, AChildGetsTheUsersScreen) {
  screen_.begin();
  screen_.cursor(false);
  screen_.give_back();
  EXPECT_TRUE(screen_.menu_screen_gone()) << "te was sent";
  screen_.take_back();
  EXPECT_FALSE(screen_.menu_screen_gone());
  screen_.cursor(true);
  screen_.end();
  EXPECT_EQ(out(), "<ti><ks><vi><ve><ke><te><ti><ks><vi><ve><ke><te>");
  // The screen is flushed before the child runs, and by end.
  const std::vector<std::string> expected = {"flush", "suspend", "resume", "flush"};
  EXPECT_EQ(console_.events(), expected);
}

// Given back for good (a command that ends the run): the end sends no
// second te.
TEST_F(ScreenModesTest, GivenBackForGoodStaysTheUsers) {
  screen_.begin();
  screen_.cursor(false);
  screen_.give_back();
  EXPECT_TRUE(screen_.menu_screen_gone());
  screen_.end();
  EXPECT_EQ(out(), "<ti><ks><vi><ve><ke><te>");
  const std::vector<std::string> expected = {"flush", "suspend"};
  EXPECT_EQ(console_.events(), expected);
  // The next run starts fresh.
  screen_.take_back();
  screen_.begin();
  screen_.end();
  EXPECT_EQ(out(), "<ti><ks><vi><ve><ke><te><ti><ks><ke><te>");
}

// A screen that goes away while begun (memory ran out and the stack
// unwound) gives the terminal back as the exit hook would; one that was
// ended sends nothing more.
TEST_F(ScreenModesTest, ABegunScreenGivesTheTerminalBackWhenItGoes) {
  {
    Screen screen(console_.terminal());
    screen.strings() = screen_.strings();
    screen.begin();
    screen.cursor(false);
  }
  EXPECT_EQ(out(), "<ti><ks><vi><ve><ke><te>");
  console_.clear_output();
  {
    Screen screen(console_.terminal());
    screen.strings() = screen_.strings();
    screen.begin();
    screen.end();
  }
  EXPECT_EQ(out(), "<ti><ks><ke><te>");
}

// The IBM console's cursor services are sequences on the device channel.
TEST_F(ScreenTest, IbmCursorServicesAreSequencesOnTheDevice) {
  screen_.set_type(kIbm);
  screen_.move(10, 5);
  screen_.cursor(true);
  screen_.cursor(false);
  EXPECT_EQ(console_.output(platform::ConsoleChannel::kDevice), "\x1b[5;10H\x1b[?25h\x1b[?25l");
  EXPECT_EQ(console_.output(), "");
}

// With ks alone the mode could be entered but not left, so begin does not send it.
TEST_F(ScreenTest, NoKeypadModeWithoutBothStrings) {
  screen_.strings().ks = "<ks>";
  screen_.begin();
  screen_.end();
  EXPECT_EQ(out(), "");
}

TEST_F(ScreenTest, ScreenSizeComesFromTheConsoleOr80By25) {
  struct Case {
    int cols, rows;  // what the console tells (0: nothing)
    int want_cols, want_rows;
  };
  constexpr Case kCases[] = {
      // console      size()
      {0, 0, 80, 25},
      {40, 12, 40, 12},
      {200, 60, 200, 60},
      {65535, 65535, 9999, 9999},  // within the 16-bit positions
  };
  for (const Case& c : kCases) {
    console_.set_screen_size(c.cols, c.rows);
    const ScreenSize size = screen_.size();
    EXPECT_EQ(size.cols, c.want_cols) << c.cols;
    EXPECT_EQ(size.rows, c.want_rows) << c.rows;
  }
}

// Values are taken line first, then column, unless %r swaps them. %i adds one to both, so 9 and 4
// give 10;5. %+ adds the next character: 9 + 32 is ')' and 4 + 32 is '$'. %> adds 16 when the
// value is above 5, so 6 gives 22. %B packs decimal digits: 12 becomes 1 * 16 + 2 = 18. %n flips
// the bits of 96, so 1 gives 97. %% takes no value, leaving the 3 for %d.
TEST(ClassicGotoTest, Conversions) {
  const struct {
    const char* cm;
    int col, line;
    const char* result;
  } cases[] = {
      {"\x1b[%i%d;%dH", 4, 9, "\x1b[10;5H"},
      {"\x1b[%d;%dH", 0, 0, "\x1b[0;0H"},
      {"%r%d,%d", 4, 9, "4,9"},
      {"%2/%3", 7, 5, "05/007"},
      {"\x1bY%+ %+ ", 4, 9, "\x1bY)$"},
      {"%>\x05\x10%d", 0, 6, "22"},
      {"%B%d", 0, 12, "18"},
      {"%%%d", 0, 3, "%3"},
      {"%.", 0, 65, "A"},
      {"%n%d", 0, 1, "97"},
  };
  GotoText text;
  for (const auto& c : cases)
    EXPECT_STREQ(classic_goto(c.cm, c.col, c.line, text), c.result) << c.cm;
  // An unknown conversion, a template ending inside one, and a null template give null, not a
  // partly built address.
  EXPECT_EQ(classic_goto("%q", 1, 1, text), nullptr);
  EXPECT_EQ(classic_goto("%", 1, 1, text), nullptr);
  EXPECT_EQ(classic_goto("%+", 1, 1, text), nullptr);
  EXPECT_EQ(classic_goto(nullptr, 1, 1, text), nullptr);
}

TEST(ClassicGotoTest, BytesADriverWouldEatComeBackWithTheScreensUpAndBc) {
  // Line 0 and column 9 (a tab) would be eaten: each moves one further,
  // and up (lines) or bc (columns) come back after the address; column 10
  // (a line feed) is avoided too.
  GotoText text;
  EXPECT_STREQ(classic_goto("%.%.", 9, 0, text, "<up>", "<bc>"), "\x01\x0b<up><bc><bc>");
  EXPECT_STREQ(classic_goto("%.%.", 9, 0, text), "\x01\x0b\b\b") << "no bc: a back space";
}

TEST(ClassicGotoTest, TerminfoTemplatesGoToTheLibrary) {
  GotoText text;
  // The %p1 marks a terminfo template. The arguments keep the order column, line, but the first
  // parameter is the line: 9 becomes 10 through %i.
  EXPECT_STREQ(scr_goto("\x1b[%i%p1%d;%p2%dH", 4, 9, text), "\x1b[10;5H");
}

TEST(ClassicGotoTest, LongTemplatesAreCut) {
  std::string cm(1000, 'x');
  cm += "%d";
  GotoText text;
  // The text stops at 255 characters and is still terminated; the %d after the cut is not reached.
  EXPECT_EQ(std::strlen(classic_goto(cm.c_str(), 1, 1, text)), 255u);
}

// In a UTF-8 run the frame codes reach the screen converted by the console
// of its type: the terminal's once started, one of the call's own before.
// In a code page 932 run they pass, for the stage to convert.
TEST_F(ScreenTest, FrameTextOfAUtf8Run) {
  struct Encoding {
    Encoding() { text::set_encoding(text::Encoding::kUtf8); }
    ~Encoding() { text::set_encoding(text::Encoding::kCp932); }
  } utf8_run;
  screen_.set_type(kNec);
  const char* bytes = "\x1b[>5h\x86\x52";
  EXPECT_EQ(screen_.frame_text(bytes), "\x1b[?25l\u250C");
  console_.terminal().start(screen_.type_in_force(), true);
  EXPECT_EQ(screen_.frame_text(bytes), "\x1b[?25l\u250C");
  console_.terminal().stop();
  text::set_encoding(text::Encoding::kCp932);
  EXPECT_EQ(screen_.frame_text(bytes), bytes);
}

}  // namespace
