// The input loop and its line editor against the scripted console; the
// screen is read back through a terminal emulator.
#include "menu/interaction/input_menu.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_model.h"
#include "menu/interaction/draw_menu.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "tests/support/fake_console.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Keys as the tests send them, one burst each.
constexpr char kLeft[] = "\x1b[D";
constexpr char kRight[] = "\x1b[C";
constexpr char kDelete[] = "\x1b[3~";
constexpr char kBs[] = "\x7f";
constexpr char kEsc[] = "\x1b";
constexpr char kCr[] = "\r";
constexpr char kA[] = "\x83\x41";  // ア
constexpr char kI[] = "\x83\x43";  // イ

// The rows of the screen after the program's output.  The emulator reads
// UTF-8, so every byte of a Shift-JIS character takes one cell: a lead
// byte shows as '?', a trail byte in the ASCII range as itself.
class Screen {
 public:
  explicit Screen(const std::string& bytes) {
    vt_ = vterm_new(25, 80);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    vterm_input_write(vt_, bytes.data(), bytes.size());
  }
  ~Screen() { vterm_free(vt_); }
  // Row `row` (1-based), trailing blanks removed.
  std::string row(int row) const {
    std::string text;
    for (int col = 0; col < 80; ++col) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
      uint32_t c = cell.chars[0];
      text += c == 0 ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

class InputMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Save and restore as DECSC / DECRC, which the emulator knows.
    screen_.strings().sc =
        "\x1b"
        "7";
    screen_.strings().rc =
        "\x1b"
        "8";
    keys_.define(4, reinterpret_cast<const uint8_t*>(kRight), 3);
    keys_.define(5, reinterpret_cast<const uint8_t*>(kLeft), 3);
    keys_.define(8, reinterpret_cast<const uint8_t*>(kDelete), 4);
    keys_.define(9, reinterpret_cast<const uint8_t*>(kBs), 1);
    menus_.format_version = 230;
    ASSERT_TRUE(temp_.made());
  }
  void TearDown() override { menus_.format_version = 230; }

  // A menu at (1,1), `width` columns, whose item 1 is the input entry.
  Menu* input_menu(const char* label, int width = 20, char kind = '"') {
    Menu* menu = menu_register(menus_, "in");
    menu->kind = kInputMenu;
    menu->x = 1;
    menu->y = 1;
    menu->width = static_cast<int16_t>(width);
    menu->rows_shown = 1;
    menu->height = 1;
    menu->label_rows = 1;
    menu->last_selectable = 1;
    menu->current = 1;
    menu->items.resize(2);
    menu->items[0].kind = '"';
    menu->items[0].keys[0] = kKeyEsc;
    item_set_label(&menu->items[0], "T");
    menu->items[1].kind = kind;
    menu->items[1].action = ItemAction::kJump;
    item_set_label(&menu->items[1], label);
    draw_menu(session(), menu);
    return menu;
  }

  // Runs the editor on item 1 of a freshly drawn menu with the keys, one
  // burst each, starting from an empty value as the input loop does.
  int edit(Menu* menu, std::initializer_list<const char*> keys) {
    if (menu->items[1].value != nullptr) menu->items[1].value.get()[0] = '\0';
    console_.clear_output();
    draw_menu(session(), menu);
    for (const char* k : keys) console_.burst(k);
    return edit_input_field(session(), menu, 1);
  }

  // The text row of item 1 from its first text column.
  std::string field_row(Menu* menu) {
    Screen screen(console_.output());
    return screen.row(menu->y + 1).substr(menu->x - 1 + frame_piece_width(menu));
  }

  std::string read(const std::string& path) { return TempDir::file_bytes(path); }

  Session& session() { return session_; }
  ::Screen& term() { return screen_; }

  FakeConsole console_;
  // The keys the loops read.
  KeyTable keys_;
  KeyReader key_reader_{keys_, console_.terminal()};
  ::Screen screen_{console_.terminal()};
  MenuSet menus_;
  Session session_{menus_, screen_, key_reader_};
  TempDir temp_{"input_menu"};
  const std::string dir_ = temp_.path();
};

TEST_F(InputMenuTest, TypingOverwritesTheUnderscoreField) {
  Menu* menu = input_menu("Name: ________");
  EXPECT_EQ(edit(menu, {"a", "b", "c", kCr}), 3);
  EXPECT_STREQ(menu->items[1].value.get(), "abc");
  EXPECT_EQ(field_row(menu).substr(0, 14), "Name: abc_____");
}

TEST_F(InputMenuTest, TypingStopsAtTheEndOfTheField) {
  Menu* menu = input_menu("Id ___ x");
  EXPECT_EQ(edit(menu, {"a", "b", "c", "d", kCr}), 3);
  EXPECT_STREQ(menu->items[1].value.get(), "abc");
  EXPECT_EQ(field_row(menu).substr(0, 8), "Id abc x");
}

TEST_F(InputMenuTest, DoubleByteCharactersStayWhole) {
  // bs over イ removes both bytes; its two columns show the field's '_'.
  Menu* menu = input_menu("Name: ________");
  EXPECT_EQ(edit(menu, {"\x83", "\x41", "\x83", "\x43", kBs, kCr}), 2);
  EXPECT_STREQ(menu->items[1].value.get(), kA);
  EXPECT_EQ(field_row(menu).substr(0, 14), "Name: ?A______");

  // left over ア moves two columns: typing then overwrites its lead byte.
  EXPECT_EQ(edit(menu, {kA, "b", kLeft, kLeft, "x", kCr}), 1);
  EXPECT_STREQ(menu->items[1].value.get(), "xAb");

  // delete on ア removes both bytes; two more columns show '_'.
  EXPECT_EQ(edit(menu, {kA, kI, "b", kLeft, kLeft, kDelete, kCr}), 2);
  EXPECT_STREQ(menu->items[1].value.get(),
               "\x83\x41"
               "b");
  EXPECT_EQ(field_row(menu).substr(0, 14), "Name: ?Ab_____");
}

TEST_F(InputMenuTest, DeleteOnALoneLeadByteAtTheEndTakesOnlyIt) {
  // A lead byte typed last, with no trail byte after it, is one byte.
  Menu* menu = input_menu("Name: ________");
  EXPECT_EQ(edit(menu, {"\x83", kLeft, kDelete, kCr}), 0);
  EXPECT_STREQ(menu->items[1].value.get(), "");
  EXPECT_EQ(edit(menu, {"a", "\x83", kLeft, kDelete, kCr}), 1);
  EXPECT_STREQ(menu->items[1].value.get(), "a");
  EXPECT_EQ(field_row(menu).substr(0, 14), "Name: a_______");
}

TEST_F(InputMenuTest, CursorKeysAtTheEnds) {
  Menu* menu = input_menu("X: ____");
  // delete at the end changes nothing; right at the end adds a blank.
  EXPECT_EQ(edit(menu, {"a", "b", kDelete, kRight, kCr}), 3);
  EXPECT_STREQ(menu->items[1].value.get(), "ab ");
  // delete in the middle; left at the start stays there.
  EXPECT_EQ(edit(menu, {"a", "b", "c", kLeft, kLeft, kDelete, kLeft, kLeft, kCr}), 0);
  EXPECT_STREQ(menu->items[1].value.get(), "ac");
  // bs in the middle pulls the rest left; the old last column shows '_'.
  EXPECT_EQ(edit(menu, {"a", "b", "c", kLeft, kBs, kCr}), 1);
  EXPECT_STREQ(menu->items[1].value.get(), "ac");
  EXPECT_EQ(field_row(menu).substr(0, 7), "X: ac__");
}

TEST_F(InputMenuTest, HiddenEntryEchoesStars) {
  Menu* menu = input_menu("Pw: ______", 20, '?');
  EXPECT_EQ(edit(menu, {"s", "e", kA, kCr}), 4);
  EXPECT_STREQ(menu->items[1].value.get(), "se\x83\x41");
  EXPECT_EQ(field_row(menu).substr(0, 10), "Pw: ****__");
  EXPECT_EQ(console_.output().find("se"), std::string::npos);
}

TEST_F(InputMenuTest, LabelWithoutUnderscoresIsTheDefault) {
  // The whole row is the field, holding the label, the cursor at its end.
  Menu* menu = input_menu("default", 10);
  EXPECT_EQ(edit(menu, {"1", "2", "3", "4", kCr}), 10);
  EXPECT_STREQ(menu->items[1].value.get(), "default123");
  EXPECT_EQ(edit(menu, {kLeft, kLeft, kLeft, "U", "L", kCr}), 6);
  EXPECT_STREQ(menu->items[1].value.get(), "defaULt");
  // A label longer than the width is offered cut to the width.
  Menu* longer = input_menu("0123456789abc", 10);
  EXPECT_EQ(edit(longer, {kCr}), 10);
  EXPECT_STREQ(longer->items[1].value.get(), "0123456789");
}

TEST_F(InputMenuTest, EscWritesTheStoredTextBack) {
  Menu* menu = input_menu("default", 10);
  // bs has moved the saved cursor; the stored text still goes back from
  // the field's first column.
  EXPECT_EQ(edit(menu, {kLeft, kLeft, kLeft, "A", "B", "C", kBs, kEsc}), -1);
  EXPECT_STREQ(menu->items[1].value.get(), "default");
  EXPECT_EQ(field_row(menu).substr(0, 10), "default   ");
}

TEST_F(InputMenuTest, SelectInputStoresAndReturnsTheEntry) {
  Menu* menu = input_menu("Name: ____");
  std::string out = dir_ + "/out.txt";
  menu->items[1].output.assign((">" + out).c_str());
  item_set_label(&menu->items[1], "Name: ____");
  menu->items[1].value.assign("old text");
  console_.burst("h").burst("i").burst(kCr);
  EXPECT_EQ(select_input(session(), menu).index, 1);
  EXPECT_EQ(read(out), "hi\n");

  // Cancelled: 0, nothing stored.
  fs::remove(out);
  console_.burst("x").burst(kEsc);
  EXPECT_EQ(select_input(session(), menu).index, 0);
  EXPECT_FALSE(fs::exists(out));

  // A store that fails: -1, after the key its message waits for.
  menu->items[1].output.assign((">" + dir_ + "/no/such/dir/f").c_str());
  console_.burst("x").burst(kCr).burst("k");
  EXPECT_EQ(select_input(session(), menu).index, -1);
  EXPECT_EQ(console_.bytes_left(), 0u);
}

TEST_F(InputMenuTest, EmptyAcceptFollowsTheFormatVersion) {
  Menu* menu = input_menu("Name: ____");
  std::string out = dir_ + "/out.txt";
  menu->items[1].output.assign((">" + out).c_str());
  console_.burst(kCr);
  EXPECT_EQ(select_input(session(), menu).index, 1);
  EXPECT_EQ(read(out), "\n");

  fs::remove(out);
  menus_.format_version = 220;
  console_.burst(kCr);
  EXPECT_EQ(select_input(session(), menu).index, 0);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(InputMenuTest, KeyOfAnotherItemOnAnEmptyField) {
  Menu* menu = input_menu("Name: ____");
  keys_.define(10, reinterpret_cast<const uint8_t*>("\x1bOP"), 3);  // f1
  std::string out = dir_ + "/out.txt";
  menu->items[1].output.assign((">" + out).c_str());
  menu->items.resize(4);
  menu->items[3].kind = ' ';
  menu->items[3].action = ItemAction::kJump;
  menu->items[3].keys[0] = 'q';
  menu->items[3].keys[1] = kKeyF1;
  console_.burst("q");
  EXPECT_EQ(select_input(session(), menu).index, 3);
  EXPECT_EQ(read(out), "\n");
  console_.burst("\x1bOP");
  EXPECT_EQ(select_input(session(), menu).index, 3);
  // On a non-empty field the bound byte is typed and f1 does nothing.
  console_.burst("a").burst("q").burst("\x1bOP").burst(kCr);
  EXPECT_EQ(select_input(session(), menu).index, 1);
  EXPECT_EQ(read(out), "aq\n");
}

TEST_F(InputMenuTest, AFieldAtTheEndOfItsRowNeverWritesOnTheFrame) {
  Menu* menu = input_menu("Name: ________", 10);
  // Four columns are left for the field; a lead byte in the last one has no
  // room for its trail byte, and Right over it stops there.
  EXPECT_EQ(edit(menu, {"a", "b", "c", "\x83", "\x41", "d", kLeft, kRight, kCr}), 3);
  EXPECT_STREQ(menu->items[1].value.get(), "abc\x83");
  EXPECT_EQ(field_row(menu), "Name: abc?|");
}

TEST_F(InputMenuTest, FieldsStayInsideTheirBuffers) {
  // An underscore run longer than the width: the field ends with the row.
  Menu* menu = input_menu(("A:" + std::string(40, '_')).c_str(), 10);
  std::vector<const char*> keys(45, "x");
  for (const char* k : keys) console_.burst(k);
  EXPECT_EQ(edit(menu, {kCr}), 8);
  EXPECT_EQ(std::string(menu->items[1].value.get()), std::string(8, 'x'));
  EXPECT_EQ(field_row(menu), "A:xxxxxxxx|");

  // A run as long as the edit buffer in a wide menu: right over a
  // double-byte character at the end of the field takes the cursor one
  // past it, and text and terminator still fit.
  Menu* wide = input_menu(std::string(127, '_').c_str(), 200);
  for (int i = 0; i < kFieldMax - 1; ++i) console_.burst("x");
  EXPECT_EQ(edit(wide, {"\x83", "\x41", kLeft, kRight, kCr}), kFieldMax + 1);
  EXPECT_EQ(std::strlen(wide->items[1].value.get()), static_cast<size_t>(kFieldMax + 1));

  // A label over 127 bytes and a width over the buffer: the default text
  // is the label as far as the expansion keeps it.
  Menu* label = input_menu(std::string(300, 'L').c_str(), 200);
  EXPECT_EQ(edit(label, {"y", kRight, kCr}), 127);
  EXPECT_EQ(std::string(label->items[1].value.get()), std::string(127, 'L'));

  // A width the reader could not make positive (a header width below
  // -32767): the value has room for no text, and the label is not copied
  // into it.
  Menu* negative = input_menu("default", INT16_MIN);
  EXPECT_EQ(edit(negative, {"y", kRight, kCr}), 0);
  EXPECT_STREQ(negative->items[1].value.get(), "");
}

TEST_F(InputMenuTest, ResizeRepaintsTheField) {
  // The menus are drawn again (underscores and all); the field's text and
  // the cursor come back over them.
  Menu* menu = input_menu("Name: ____");
  menu->is_open = 1;
  console_.burst("a").burst("b").resize().burst("c").burst(kCr);
  EXPECT_EQ(edit(menu, {}), 3);
  EXPECT_EQ(field_row(menu).substr(0, 10), "Name: abc_");
}

TEST_F(InputMenuTest, AnEditingKeyCutsAUtf8CharacterBeingTypedShort) {
  // A lead byte, then Ctrl-U: the byte after it no longer completes a
  // character at the new cursor, it is a stray byte of its own.
  text::set_encoding(text::Encoding::kUtf8);
  Menu* menu = input_menu("Name: ________");
  const int length = edit(menu, {"a", "\xC3", "\x15", "\xA9", kCr});
  const std::string value = menu->items[1].value.get();
  text::set_encoding(text::Encoding::kCp932);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(value, "\xA9");
}

}  // namespace
