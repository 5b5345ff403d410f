#include <string>

#include "menufile_fixture.h"

namespace menufile_test {
namespace {

using MenuModelTest = MenuFileTest;

TEST_F(MenuModelTest, RegisterAndFind) {
  Menu* main = menu_register("main");
  Menu* twin = menu_register("main");
  Menu* other = menu_register("Other");
  EXPECT_EQ(main->number, 1);
  EXPECT_EQ(other->number, 3);
  EXPECT_EQ(menu_table.entries[2], twin);
  EXPECT_EQ(menu_table.menu_count, 3);
  EXPECT_EQ(main->last_item, 30);
  EXPECT_EQ(main->items[30].kind, 0);
  EXPECT_EQ(menu_find("main"), main) << "the first of two equal names";
  EXPECT_EQ(menu_find("Main"), nullptr);
  EXPECT_EQ(menu_find("mai"), nullptr);
  EXPECT_EQ(menu_find("other"), nullptr);
  EXPECT_EQ(menu_find(nullptr), nullptr);
  EXPECT_STREQ(menu_register(std::string(40, 'n').c_str())->name, std::string(31, 'n').c_str());
}

TEST_F(MenuModelTest, OperationsAreCopiedAtCreation) {
  MenuOperation open = [](Menu*) { return 7; };
  menu_operations.open = open;
  Menu* menu = menu_register("m");
  menu_operations = MenuOperations{};
  EXPECT_EQ(menu->open, open);
  EXPECT_EQ(menu->close, nullptr);
}

TEST_F(MenuModelTest, MenumaxOver) {
  for (int i = 0; i < MENUMAX; ++i) menu_register("m");
  try {
    menu_register("one too many");
    FAIL() << "no exit";
  } catch (const Exited& exited) {
    EXPECT_EQ(exited.code, 255);
  }
  EXPECT_EQ(errors(), "MENUMAX over!\r\n");
  EXPECT_EQ(menu_table.menu_count, MENUMAX);
}

TEST_F(MenuModelTest, GrowthByTenUpToTheCap) {
  Menu* menu = menu_register("m");
  int growths = 0;
  for (int top = 0; top < kMaxItems; ++top) {
    int capacity = menu->last_item;
    ASSERT_TRUE(menu_grow_items(menu)) << top;
    if (menu->last_item != capacity) {
      ++growths;
      EXPECT_EQ(menu->last_item, capacity + 10);
      EXPECT_EQ(menu->items[menu->last_item].kind, 0) << "the spare slot";
      EXPECT_EQ(menu->items[menu->last_item].line_pos, -1);
    }
    menu->items[top].kind = '"';
    menu->top = static_cast<int16_t>(top + 1);
    if (top == 30) {
      EXPECT_EQ(growths, 1) << "the 31st item line fills slot 30";
    }
  }
  EXPECT_EQ(menu->last_item, kMaxItems);
  EXPECT_EQ(growths, (kMaxItems - 30) / 10);
  EXPECT_FALSE(menu_grow_items(menu)) << "the 961st item";
}

TEST_F(MenuModelTest, FinishWithAFixedHeight) {
  Menu* menu = menu_register("m");
  menu->height = 10;
  for (int i = 0; i <= 3; ++i) {
    menu->items[i].kind = '"';
    menu->label_rows = static_cast<int16_t>(i);
  }
  menu->top = 4;
  menu->width = -7;
  menu_finish(menu);
  EXPECT_EQ(menu->last_item, 10);
  EXPECT_EQ(menu->last_selectable, 10);
  EXPECT_EQ(menu->label_rows, 3);
  EXPECT_EQ(menu->top, 0);
  EXPECT_EQ(menu->width, 7);
  for (int i = 4; i <= 10; ++i) EXPECT_EQ(menu->items[i].kind, 0);
}

TEST_F(MenuModelTest, FinishCountsEveryKindButSelectsOnlySome) {
  Menu* menu = menu_register("m");
  const char kinds[] = {'"', '"', '-', '?', ' ', ' '};
  for (int i = 0; i < 6; ++i) menu->items[i].kind = kinds[i];
  menu->label_rows = 3;
  menu_finish(menu);
  EXPECT_EQ(menu->last_item, 5);
  EXPECT_EQ(menu->last_selectable, 3);
  EXPECT_EQ(menu->height, 3);
  // A header height above the items grows the array with empty slots.
  Menu* tall = menu_register("tall");
  tall->height = 50;
  tall->items[0].kind = '"';
  menu_finish(tall);
  EXPECT_EQ(tall->last_item, 50);
  EXPECT_EQ(tall->items[50].kind, 0);
  EXPECT_EQ(tall->items[50].line_pos, -1);
  // The label rows are cut to the height.
  Menu* short_menu = menu_register("short");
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
    EXPECT_EQ(item.keys[3], c.key);
    item_set_label(&item, nullptr);
  }
  MenuItem none{};
  none.keys[3] = 'X';
  EXPECT_EQ(item_hot_key(&none), 0);
  EXPECT_EQ(none.keys[3], 'X');
}

TEST_F(MenuModelTest, LabelsAndCopies) {
  MenuItem item{};
  item_set_label(&item, "short");
  item_set_label(&item, "a much longer label than before");
  EXPECT_STREQ(item.label, "a much longer label than before");
  item_set_label(&item, nullptr);
  EXPECT_EQ(item.label, nullptr);
  EXPECT_EQ(dup_string(nullptr), nullptr);
  char* copy = dup_string("text");
  EXPECT_STREQ(copy, "text");
  std::free(copy);
}

TEST_F(MenuModelTest, SettingsStartValues) {
  EXPECT_EQ(MenuMark, '#');
  EXPECT_EQ(EscMark, '$');
  EXPECT_EQ(EnvMark, '%');
  EXPECT_EQ(format_version, 230);
  EXPECT_STREQ(default_attributes.text[kAttrReverse], "\x1b[7m");
  EXPECT_STREQ(default_attributes.text[kAttrNormal], "");
  EXPECT_EQ(pending_frame_style, 0);
}

}  // namespace
}  // namespace menufile_test
