// The hot-key loop against the scripted console: bound keys, the time-out,
// and paging a file-fed menu.
#include "menu/interaction/hotkey_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "menu/interaction/key_wait.h"
#include "menu/interaction/open_close.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "tests/support/fake_console.h"
#include "tests/support/temp_dir.h"

namespace {

// These are the bytes the scripted console sends, and SetUp registers the same strings in the key
// table, so changing a sequence here keeps sender and reader in step.
constexpr char kUp[] = "\x1b[A";
constexpr char kDown[] = "\x1b[B";
constexpr char kNext[] = "\x1b[6~";
constexpr char kPrev[] = "\x1b[5~";

// fake_clock takes no argument, so it reaches the running test's console through this pointer. It
// is set in SetUp and cleared in TearDown; a call outside that span would dereference null.
FakeConsole* clock_console = nullptr;
int64_t fake_clock() { return clock_console->elapsed_ms(); }

// The length comes from strlen, so a sequence with a zero byte in it would be cut short.
void define(KeyTable& keys, int slot, const char* bytes) {
  keys.define(slot, reinterpret_cast<const uint8_t*>(bytes), static_cast<int>(std::strlen(bytes)));
}

class HotkeyMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    define(keys_, 2, kUp);
    define(keys_, 3, kDown);
    define(keys_, 6, kNext);
    define(keys_, 7, kPrev);
    clock_console = &console_;
    session_.wait_clock = fake_clock;
    ASSERT_TRUE(temp_.made());
  }
  void TearDown() override {
    clock_console = nullptr;
    for (int n = 1; n <= menus_.table.menu_count; ++n) {
      EXPECT_FALSE(close_menu(session_, menus_.table.entries[n].get()).failure);
    }
    menus_ = MenuSet{};
  }

  // A hot-key menu of three entries bound to '1', '2', '3'.
  // `source`, when given, is a file source.
  Menu* hotkey_menu(const char* source = nullptr) {
    Menu* menu = menu_register(menus_, "hk");
    menu->kind = kHotKeyMenu;
    menu->x = 1;
    menu->y = 1;
    menu->width = 20;
    menu->height = menu->label_rows = menu->last_selectable = 3;
    menu->items.resize(4);
    menu->items[0].kind = '"';
    menu->items[0].keys[0] = kKeyEsc;
    item_set_label(&menu->items[0], "Keys");
    for (int i = 1; i <= 3; ++i) {
      menu->items[i].kind = '"';
      menu->items[i].action = ItemAction::kJump;
      menu->items[i].keys[0] = static_cast<int16_t>('0' + i);
      item_set_label(&menu->items[i], ("entry " + std::to_string(i)).c_str());
    }
    if (source != nullptr) {
      menu->source.assign(source);
      menu->source_kind = SourceKind::kFile;
    }
    EXPECT_TRUE(open_menu(session_, menu).done);
    return menu;
  }

  std::string read(const std::string& path) { return TempDir::file_bytes(path); }

  Session& session() { return session_; }

  FakeConsole console_;
  // The keys the loops read.
  KeyTable keys_;
  KeyReader key_reader_{keys_, console_.terminal()};
  Screen screen_{console_.terminal()};
  MenuSet menus_;
  Session session_{menus_, screen_, key_reader_};
  TempDir temp_{"hotkey_menu"};
  const std::string dir_ = temp_.path();
};

TEST_F(HotkeyMenuTest, BoundKeyChoosesAndStores) {
  Menu* menu = hotkey_menu();
  std::string out = dir_ + "/chosen";
  menu->items[0].output.assign((">" + out).c_str());
  menu->current = 1;
  console_.clear_output();
  // Cursor and page keys do nothing in a menu that is not file-fed.
  console_.burst(kDown).burst(kNext).burst("x").burst("2");
  EXPECT_EQ(select_hotkey(session(), menu).index, 2);
  EXPECT_EQ(read(out), "entry 2\n");
  EXPECT_EQ(menu->current, 1);
  EXPECT_EQ(console_.output().find("entry"), std::string::npos) << "nothing is drawn";

  console_.burst("\x1b");
  EXPECT_EQ(select_hotkey(session(), menu).index, 0);
}

TEST_F(HotkeyMenuTest, TimeOutChoosesTheTimeOutItem) {
  Menu* menu = hotkey_menu();
  menu->timeout = 2;
  menu->timeout_item = 3;
  console_.burst("1", 5000);
  EXPECT_EQ(select_hotkey(session(), menu).index, 3);
  EXPECT_EQ(console_.elapsed_ms(), 2000);
}

TEST_F(HotkeyMenuTest, FileFedMenuPagesAndRedrawsOnlyOnChange) {
  std::string list = dir_ + "/list.txt";
  {
    std::ofstream f(list, std::ios::binary);
    for (int i = 1; i <= 8; ++i) f << "line " << i << "\r\n";
  }
  Menu* menu = hotkey_menu(("<" + list).c_str());
  ASSERT_STREQ(menu->items[1].label.get(), "line 1 ");

  struct Step {
    const char* key;
    const char* first_line;  // item 1 afterwards
    bool redrawn;
  };
  constexpr Step kSteps[] = {
      // key   first line   redrawn
      {kPrev, "line 1 ", false},  // already the first page
      {kUp, "line 1 ", false},
      {kNext, "line 4 ", true},
      {kDown, "line 5 ", true},
      {kUp, "line 4 ", true},
      {kNext, "line 7 ", true},   // the last page: lines 7, 8 and an
                                  // empty slot
      {kNext, "line 7 ", false},  // next on the last page leaves it
      {kPrev, "line 4 ", true},
  };
  std::string out = dir_ + "/chosen";
  menu->items[0].output.assign((">" + out).c_str());
  for (const Step& step : kSteps) {
    console_.clear_output();
    console_.burst(step.key).burst("2");
    EXPECT_EQ(select_hotkey(session(), menu).index, 2) << step.key + 1;
    EXPECT_STREQ(menu->items[1].label.get(), step.first_line) << step.key + 1;
    EXPECT_EQ(console_.output().find("line") != std::string::npos, step.redrawn) << step.key + 1;
  }
  EXPECT_EQ(read(out), "line 5\n");  // item 2 of the page that starts at line 4
}

TEST_F(HotkeyMenuTest, FileFedMenuHomeAndEndShowTheFirstAndLastPage) {
  keys_.define_extra(kKeyHome, reinterpret_cast<const uint8_t*>("\x1b[H"), 3);
  keys_.define_extra(kKeyEnd, reinterpret_cast<const uint8_t*>("\x1b[F"), 3);
  // With and without a line end after the last line.
  for (const char* last_end : {"\r\n", ""}) {
    SCOPED_TRACE(*last_end != 0 ? "line end" : "no line end");
    std::string list = dir_ + "/list.txt";
    {
      std::ofstream f(list, std::ios::binary);
      for (int i = 1; i <= 8; ++i) f << "line " << i << (i < 8 ? "\r\n" : last_end);
    }
    menus_ = MenuSet{};
    Menu* menu = hotkey_menu(("<" + list).c_str());
    struct Step {
      const char* key;
      const char* first_line;  // items 1 and 3 afterwards
      const char* last_line;
      bool redrawn;
    };
    constexpr Step kSteps[] = {
        // key       first line  last line  redrawn
        {"\x1b[F", "line 6 ", "line 8", true},   // the last three lines
        {"\x1b[F", "line 6 ", "line 8", false},  // already there
        {kUp, "line 5 ", "line 7", true},       {"\x1b[H", "line 1 ", "line 3", true},
        {"\x1b[H", "line 1 ", "line 3", false},
    };
    for (const Step& step : kSteps) {
      console_.clear_output();
      console_.burst(step.key).burst("2");
      EXPECT_EQ(select_hotkey(session(), menu).index, 2) << step.key + 1;
      EXPECT_STREQ(menu->items[1].label.get(), step.first_line) << step.key + 1;
      // (The last line of a file without a line end has no blank after it.)
      EXPECT_EQ(std::string(menu->items[3].label.get()).substr(0, 6), step.last_line)
          << step.key + 1;
      EXPECT_EQ(console_.output().find("line") != std::string::npos, step.redrawn) << step.key + 1;
    }
    EXPECT_FALSE(close_menu(session_, menu).failure);
  }
}

}  // namespace
