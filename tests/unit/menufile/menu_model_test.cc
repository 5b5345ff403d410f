/*
 * Drives the menu model by hand, with hardly any menu text parsed: menus are registered in the
 * fixture's set_, their slots filled directly, and then menu_finish or the label and hot-key
 * helpers run on them. Menus are numbered from 1 but items from 0, where slot 0 holds the title,
 * so last_item() is an index and one less than the number of slots. Each test starts from the
 * fixture's fresh set.
 */
#include <string>

#include "menufile_fixture.h"

namespace menufile_test {
namespace {

using MenuModelTest = MenuFileTest;

TEST_F(MenuModelTest, RegisterAndFind) {
  // Equal names are not merged: the twin takes entry 2 of its own, which is why "Other" gets
  // number 3. Lookup compares the whole name and its case, and returns the lowest entry that
  // matches.
  Menu* main = menu_register(set_, "main");
  Menu* twin = menu_register(set_, "main");
  Menu* other = menu_register(set_, "Other");
  EXPECT_EQ(main->number, 1);
  EXPECT_EQ(other->number, 3);
  EXPECT_EQ(set_.table.entries[2].get(), twin);
  EXPECT_EQ(set_.table.menu_count, 3);
  EXPECT_EQ(main->last_item(), 0) << "the title's slot";
  EXPECT_EQ(main->items[0].kind, 0);
  EXPECT_EQ(find("main"), main) << "the first of two equal names";
  EXPECT_EQ(find("Main"), nullptr);
  EXPECT_EQ(find("mai"), nullptr);
  EXPECT_EQ(find("other"), nullptr);
  EXPECT_EQ(find(nullptr), nullptr);
  // A name that is too long is cut, not refused: of 40 bytes, 31 stay.
  EXPECT_STREQ(menu_register(set_, std::string(40, 'n').c_str())->name,
               std::string(31, 'n').c_str());
}

TEST_F(MenuModelTest, MenumaxOver) {
  // One name can serve for all the entries because duplicates each take a new one. When the table
  // is full, registering only returns null, leaves the count alone and prints nothing, so the
  // caller has to report it.
  for (int i = 0; i < MENUMAX; ++i) ASSERT_NE(menu_register(set_, "m"), nullptr);
  EXPECT_EQ(menu_register(set_, "one too many"), nullptr);
  EXPECT_EQ(set_.table.menu_count, MENUMAX);
  EXPECT_EQ(errors(), "");
}

// A set moved into another keeps its menus and its redefined frame styles,
// whose texts are then the new set's own: nothing points into the old one.
TEST_F(MenuModelTest, MovedSetOwnsWhatItHolds) {
  MenuSet old;
  Menu* menu = menu_register(old, "m");
  item_set_label(&menu->items[0], "Title");
  // The values are character codes in hex: 41 becomes "A" and 42 becomes "B", as checked below.
  ASSERT_TRUE(mfline(old, "#line USR1 UL=41 UR=42"));
  ASSERT_TRUE(mfline(old, "#line USR2 *"));
  set_ = std::move(old);
  EXPECT_EQ(old.table.menu_count, 0);
  // Overwriting the emptied set changes whatever a pointer left behind would still refer to. The
  // menu itself keeps its address through the move, so pointers to it stay good.
  old = MenuSet{};
  ASSERT_EQ(set_.table.menu_count, 1);
  EXPECT_EQ(find("m"), menu);
  EXPECT_STREQ(menu->items[0].label.get(), "Title");
  const FrameStyle& keyword = set_.frames.styles[1];
  const FrameStyle& literal = set_.frames.styles[2];
  const char* begin = reinterpret_cast<const char*>(set_.frames.stores);
  const char* end = begin + sizeof set_.frames.stores;
  // Comparing the strings alone would not show who owns them, so each pointer must also lie within
  // the new set's own stores.
  for (const char* text :
       {keyword.style_name, keyword.ul, keyword.ur, literal.style_name, literal.v}) {
    EXPECT_TRUE(text >= begin && text < end) << text;
  }
  EXPECT_STREQ(keyword.ul, "A");
  EXPECT_STREQ(keyword.ur, "B");
  EXPECT_STREQ(literal.v, "*");
  EXPECT_STREQ(set_.frames.styles[6].ul, "+") << "a built-in style stays as it is";
}

TEST_F(MenuModelTest, SlotsUpToTheCap) {
  Menu* menu = menu_register(set_, "m");
  for (int filled = 0; filled < kMaxItems; ++filled) {
    MenuItem* slot = menu_next_slot(menu, filled);
    ASSERT_NE(slot, nullptr) << filled;
    // The array may move when it grows, so the address is worked out anew on each round; a slot
    // pointer kept from an earlier round must not be used after the next call.
    ASSERT_EQ(slot, &menu->items[static_cast<size_t>(filled)]);
    EXPECT_EQ(slot->kind, 0) << "a new slot is empty";
    EXPECT_EQ(slot->line_pos, -1);
    slot->kind = '"';
  }
  EXPECT_EQ(menu->last_item(), kMaxItems - 1);
  EXPECT_EQ(menu_next_slot(menu, kMaxItems), nullptr) << "the 961st item";
}

TEST_F(MenuModelTest, FinishWithAFixedHeight) {
  Menu* menu = menu_register(set_, "m");
  // The height wins over the number of items: slots 0 to 3 are filled, and finishing adds empty
  // ones up to index 10, which count as selectable here. The negative width comes out as its
  // magnitude, 7.
  menu->height = 10;
  menu->items.resize(4);
  for (int i = 0; i <= 3; ++i) {
    menu->items[i].kind = '"';
    menu->label_rows = static_cast<int16_t>(i);
  }
  menu->width = -7;
  menu_finish(menu);
  EXPECT_EQ(menu->last_item(), 10);
  EXPECT_EQ(menu->last_selectable, 10);
  EXPECT_EQ(menu->label_rows, 3);
  EXPECT_EQ(menu->top, 0);
  EXPECT_EQ(menu->width, 7);
  for (int i = 4; i <= 10; ++i) EXPECT_EQ(menu->items[i].kind, 0);
}

TEST_F(MenuModelTest, FinishCountsEveryKindButSelectsOnlySome) {
  Menu* menu = menu_register(set_, "m");
  const char kinds[] = {'"', '"', '-', '?', ' ', ' '};
  menu->items.resize(6);
  // The blank kinds in slots 4 and 5 count for last_item() but not for last_selectable, which
  // stops at the '?' in slot 3. No height is given, so it is derived and ends at 3 too.
  for (int i = 0; i < 6; ++i) menu->items[i].kind = kinds[i];
  menu->label_rows = 3;
  menu_finish(menu);
  EXPECT_EQ(menu->last_item(), 5);
  EXPECT_EQ(menu->last_selectable, 3);
  EXPECT_EQ(menu->height, 3);
  // A header height above the items grows the array with empty slots.
  Menu* tall = menu_register(set_, "tall");
  tall->height = 50;
  tall->items[0].kind = '"';
  menu_finish(tall);
  EXPECT_EQ(tall->last_item(), 50);
  EXPECT_EQ(tall->items[50].kind, 0);
  EXPECT_EQ(tall->items[50].line_pos, -1);
  // The label rows are cut to the height.
  Menu* short_menu = menu_register(set_, "short");
  short_menu->height = 2;
  short_menu->label_rows = 5;
  menu_finish(short_menu);
  EXPECT_EQ(short_menu->label_rows, 2);
}

TEST_F(MenuModelTest, HotKeys) {
  struct Case {
    const char* label;
    char key;
  };
  // The key is the first capital letter or digit, found byte by byte without regard to double-byte
  // characters. In the last label the third character is 83 43, and 43 is the code of 'C', so the
  // search ends there and never reaches the 2.
  const Case cases[] = {
      {"Copy 2", 'C'},
      {"2 Copy", '2'},
      {"only lower case", 0},
      {"", 0},
      {"\x83\x74\x83\x40\x83\x43\x83\x8B 2", 'C'},  // the bytes of a katakana word
  };
  for (const Case& c : cases) {
    MenuItem item{};
    item_set_label(&item, c.label);
    EXPECT_EQ(item_hot_key(&item), c.key) << c.label;
    EXPECT_EQ(item.hot_key, c.key);
    item_set_label(&item, nullptr);
  }
  MenuItem none{};
  // Without a label the result is 0 and the stored key is left as it was, so the return value and
  // the field can differ.
  none.hot_key = 'X';
  EXPECT_EQ(item_hot_key(&none), 0);
  EXPECT_EQ(none.hot_key, 'X');
}

TEST_F(MenuModelTest, Labels) {
  MenuItem item{};
  item_set_label(&item, "short");
  item_set_label(&item, "a much longer label than before");
  EXPECT_STREQ(item.label.get(), "a much longer label than before");
  item_set_label(&item, nullptr);
  EXPECT_EQ(item.label, nullptr);
}

TEST_F(MenuModelTest, SettingsStartValues) {
  EXPECT_EQ(set_.menu_mark, '#');
  EXPECT_EQ(set_.esc_mark, '$');
  EXPECT_EQ(set_.env_mark, '%');
  EXPECT_EQ(set_.format_version, 230);
  EXPECT_STREQ(set_.default_attributes.text[kAttrReverse], "\x1b[7m");
  // Normal text has an empty string, not a null pointer, so it can be compared as text like the
  // others.
  EXPECT_STREQ(set_.default_attributes.text[kAttrNormal], "");
  EXPECT_EQ(set_.pending_frame_style, 0);
}

}  // namespace
}  // namespace menufile_test
