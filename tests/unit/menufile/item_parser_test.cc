/*
 * Feeds single menu lines to parse_item and checks what they leave in the menu: its item slots,
 * kind, width, time-out and title source. A line goes through item(), which splits it into fields
 * and has them parsed into menu_, with filled_ as the running count of slots. The first line of a
 * menu is its title in slot 0, so entries start at slot 1. The menu gathers state from line to
 * line; a test that needs a fresh one calls reset_set and then start.
 */
#include <array>
#include <cstring>
#include <string>

#include "menufile_fixture.h"

namespace menufile_test {
namespace {

class ItemParserTest : public MenuFileTest {
 protected:
  void SetUp() override {
    MenuFileTest::SetUp();
    start();
    ASSERT_NE(menu_, nullptr);
  }
  // A new menu to read items into.
  void start() {
    menu_ = mark_line("#m (1,1)");
    filled_ = 0;
  }
  // The field store lives only for this call, so what the tests read from a slot afterwards must
  // not point into it. The result is 0 for a line taken, 1 for one ignored, otherwise an error
  // code.
  int item(const std::string& line) {
    FieldStore store;
    split_fields(line.c_str(), &store);
    return parse_item(set_, menu_, &filled_, &store);
  }
  const MenuItem& slot(int i) const { return menu_->items[i]; }

  Menu* menu_ = nullptr;
  int filled_ = 0;  // the slots of menu_ filled so far
};

// Keeps an absent string distinct from an empty one, and avoids building a std::string from a null
// pointer, which is undefined.
std::string text(const char* p) { return p == nullptr ? "(none)" : p; }

// Each line is read as the second line of a menu, after the title 'T', 0.
struct EntryCase {
  const char* line;
  char kind;
  // Action and return number in one value: 33 for a command, 1 for a jump, the negated number for
  // a return. 0 covers both a return of 0 and no action; target tells them apart, "0" against "".
  int code;
  const char* target;
  int stay;
  // Named keys are negative (f1 is -11, f10 is -20), while characters keep their byte value: 0x83
  // is stored as 131, not as a negative number. The fourth place also shows the letter derived
  // from a label, such as 'E' for Edit.
  std::array<int16_t, 4> keys;
  const char* label;
  const char* command;
  const char* output;
};

TEST_F(ItemParserTest, EntryLines) {
  const EntryCase cases[] = {
      // line, kind, code, target, stay, keys, label, command, output
      {"'Edit', !'mi %1'", '"', 33, "!", 0, {0, 0, 0, 'E'}, "Edit", "mi %1", nullptr},
      {"'Sub menu', #sub", '"', 1, "sub", 0, {0, 0, 0, 'S'}, "Sub menu", nullptr, nullptr},
      {"'Sub menu', #sub!", '"', 1, "sub", 1, {0, 0, 0, 'S'}, "Sub menu", nullptr, nullptr},
      {"'Quit', 3", '"', -3, "3", 0, {0, 0, 0, 'Q'}, "Quit", nullptr, nullptr},
      {"'Quit', 255", '"', -255, "255", 0, {0, 0, 0, 'Q'}, "Quit", nullptr, nullptr},
      {"'Quit', 12abc", '"', -12, "12abc", 0, {0, 0, 0, 'Q'}, "Quit", nullptr, nullptr},
      {"'x', !", '"', 0, "0", 1, {0, 0, 0, 0}, "x", nullptr, nullptr},
      {"'x', !''", '"', 0, "0", 0, {0, 0, 0, 0}, "x", nullptr, nullptr},
      {"'x'", '"', 0, "", 0, {0, 0, 0, 0}, "x", nullptr, nullptr},
      {"'x',, f1", '"', 0, "", 0, {-11, 0, 0, 0}, "x", nullptr, nullptr},
      {", #help, f1", ' ', 1, "help", 0, {-11, 0, 0, 0}, nullptr, nullptr, nullptr},
      {"?'Secret', 1, >PW", '?', -1, "1", 0, {0, 0, 0, 0}, "Secret", nullptr, ">PW"},
      {"?plain, 1", '?', -1, "1", 0, {0, 0, 0, 0}, "?plain", nullptr, nullptr},
      {"-", '-', 0, "", 0, {0, 0, 0, 0}, nullptr, nullptr, nullptr},
      {"---------", '-', 0, "", 0, {0, 0, 0, 0}, nullptr, nullptr, nullptr},
      {"-, #x, !'cmd'", '-', 0, "", 0, {0, 0, 0, 0}, nullptr, "cmd", nullptr},
      // Keys: positions follow the option fields; the list ends at a 0.
      {"'x', 1,, f1", '"', -1, "1", 0, {0, 0, 0, 0}, "x", nullptr, nullptr},
      {"'x', 1, f1,, f2", '"', -1, "1", 0, {-11, 0, -12, 0}, "x", nullptr, nullptr},
      {"'x', 1, esc, cr, f10, bs", '"', -1, "1", 0, {-1, -2, -20, -10}, "x", nullptr, nullptr},
      {"'x', 1, ^a, ^[, ^_, ^@", '"', -1, "1", 0, {1, 27, 31, 0}, "x", nullptr, nullptr},
      {"'x', 1, ^1, ^, F1, \x83\x41", '"', -1, "1", 0, {0, 0, 'F', 0x83}, "x", nullptr, nullptr},
      {"'A', 1, >RESULT, x", '"', -1, "1", 0, {0, 'x', 0, 0}, "A", nullptr, ">RESULT"},
      {"'A', 1, !'run it', x", '"', -1, "1", 0, {0, 'x', 0, 'A'}, "A", "run it", nullptr},
      // Store options: a file keeps its case, a variable is upper-cased.
      {"'A', 1, >/home/Me/pick.txt",
       '"',
       -1,
       "1",
       0,
       {0, 0, 0, 0},
       "A",
       nullptr,
       ">/home/Me/pick.txt"},
      {"'A', 1, >>Log.txt", '"', -1, "1", 0, {0, 0, 0, 0}, "A", nullptr, ">>Log.txt"},
      {"'A', 1, %choice", '"', -1, "1", 0, {0, 0, 0, 0}, "A", nullptr, "%CHOICE"},
      // Names longer than 31 bytes are cut.
      {"'x', #abcdefghijklmnopqrstuvwxyz0123456789",
       '"',
       1,
       "abcdefghijklmnopqrstuvwxyz01234",
       0,
       {0, 0, 0, 0},
       "x",
       nullptr,
       nullptr},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The kind carries over from line to line and affects whether a hot key is derived, so each
    // case gets a new set and menu.
    reset_set();
    start();
    ASSERT_EQ(item("'T', 0"), 0);
    ASSERT_EQ(item(c.line), 0);
    ASSERT_EQ(filled_, 2);
    const MenuItem& s = slot(1);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(action_code(s.action, s.return_code), c.code);
    EXPECT_STREQ(s.target, c.target);
    EXPECT_EQ(s.stay, c.stay);
    EXPECT_EQ((std::array<int16_t, 4>{s.keys[0], s.keys[1], s.keys[2], s.fourth_key()}), c.keys);
    EXPECT_EQ(text(s.label.get()), text(c.label));
    EXPECT_EQ(text(s.command.get()), text(c.command));
    EXPECT_EQ(text(s.output.get()), text(c.output));
  }
}

struct ErrorCase {
  const char* line;
  int result;
};

TEST_F(ItemParserTest, ErrorsAndIgnoredLines) {
  // 255 is the highest return number, so 256 fails just as 300 does. A fifth option field is too
  // many even when it is empty.
  const ErrorCase cases[] = {
      {"'Quit', 300", kItemReturnCodeError},
      {"'Quit', 256", kItemReturnCodeError},
      {"'Quit', 99999999999999999999", kItemReturnCodeError},
      {"'Back', #", kItemNumberError},
      {"'Back', #!", kItemNumberError},
      {"'Run', mi", kItemSyntaxError},
      {"'Run', 'mi'", kItemSyntaxError},
      {"<*.txt>", kItemSyntaxError},  // a pattern title after the title line
      {"'A', 1, a, b, c, d, e", kItemOptionOver},
      {"'A', 1, a, b, c, d, ,", kItemOptionOver},
      {"Editor, !'mi'", 1},
      {"*Editor*, 1", 1},
      {"!x, 1", 1},
  };
  // With the title in place, the lines below are read as entries.
  ASSERT_EQ(item("'T', 0"), 0);
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(item(c.line), c.result) << c.line;
  }
  // Option fields beyond the first four keys are fine when they are not keys.
  EXPECT_EQ(item("'A', 1, a, b, c, d, >X, !'y', \"5"), 0);
  // If it were read, z would be a fifth key after a, b, c and d, and so an error.
  EXPECT_EQ(item("'A', 1, a, b, c, d, >X, !'y', \"5, >Z, z"), 0)
      << "fields after the tenth are ignored";
}

TEST_F(ItemParserTest, TitleLine) {
  EXPECT_EQ(slot(0).keys[0], kKeyEsc);  // the header binds escape to the title
  ASSERT_EQ(item("'Title', #main, f10"), 0);
  // The title's own key replaces the escape set by the header.
  EXPECT_EQ(slot(0).keys[0], kKeyF10);
  EXPECT_EQ(slot(0).action, ItemAction::kJump);
  EXPECT_STREQ(slot(0).target, "main");
  EXPECT_STREQ(slot(0).label.get(), "Title");
  EXPECT_EQ(menu_->label_rows, 0);
}

TEST_F(ItemParserTest, TitleSources) {
  ASSERT_EQ(item("'Title', 0, <list.txt"), 0);
  // The source keeps its '<' mark. A wildcard, as in *.txt below, turns the kind from file to
  // directory.
  EXPECT_STREQ(menu_->source.get(), "<list.txt");
  EXPECT_EQ(menu_->source_kind, SourceKind::kFile);
  reset_set();
  start();
  ASSERT_EQ(item("'Title', 0, <*.txt"), 0);
  EXPECT_STREQ(menu_->source.get(), "<*.txt");
  EXPECT_EQ(menu_->source_kind, SourceKind::kDirectory);
  reset_set();
  start();
  ASSERT_EQ(item("<*.doc>"), 0);
  EXPECT_EQ(slot(0).kind, '<');
  // A pattern title uses its one text as both label and source; the closing '>' is dropped.
  EXPECT_STREQ(slot(0).label.get(), "<*.doc");
  EXPECT_STREQ(menu_->source.get(), "<*.doc");
  EXPECT_EQ(menu_->source_kind, SourceKind::kDirectory);
  // '<' options of entries are keys ('<' is its byte), not sources.
  ASSERT_EQ(item("'x', 1, <y"), 0);
  EXPECT_EQ(slot(1).keys[0], '<');
  EXPECT_STREQ(menu_->source.get(), "<*.doc");
}

TEST_F(ItemParserTest, CompanionLine) {
  ASSERT_EQ(item("'T', 0"), 0);
  ASSERT_EQ(item("+, #title, f1, >X"), 0);
  // A companion line takes no slot: the count stays at 1, and neither its key nor its store
  // reaches slot 1.
  EXPECT_EQ(filled_, 1);
  EXPECT_EQ(menu_->companion_mark, '+');
  EXPECT_EQ(menu_->companion_code, 1);
  EXPECT_STREQ(menu_->companion_name, "title");
  EXPECT_EQ(slot(1).kind, 0);
  EXPECT_EQ(slot(1).keys[0], 0);
  EXPECT_EQ(slot(1).output, nullptr);
  // A companion line without a positive code sets nothing.
  reset_set();
  start();
  // 3 is a return number, whose code is -3.
  ASSERT_EQ(item("+, 3"), 0);
  EXPECT_EQ(menu_->companion_mark, 0);
}

TEST_F(ItemParserTest, TimeOuts) {
  ASSERT_EQ(item("'T', 0"), 0);
  // The quote may stand before or after the number. A later time-out replaces an earlier one, and
  // timeout_item follows to the slot of its entry.
  ASSERT_EQ(item("'Choose', 1, \"10"), 0);
  EXPECT_EQ(menu_->timeout, 10);
  EXPECT_EQ(menu_->timeout_item, 1);
  ASSERT_EQ(item("'Other', 1, 7\""), 0);
  EXPECT_EQ(menu_->timeout, 7);
  EXPECT_EQ(menu_->timeout_item, 2);
  ASSERT_EQ(item("'Long', 1, \"999999"), 0);
  EXPECT_EQ(menu_->timeout, INT16_MAX);
}

TEST_F(ItemParserTest, MenuKindLastEventWins) {
  ASSERT_EQ(item("'T', 0, >TITLE"), 0);
  EXPECT_EQ(menu_->kind, kStandardMenu);  // the title's store does not count
  ASSERT_EQ(item("'a', 1, x"), 0);
  EXPECT_EQ(menu_->kind, kHotKeyMenu);
  EXPECT_EQ(slot(1).hot_key, 0) << "no derived hot key outside standard menus";
  ASSERT_EQ(item("'b', 1, >OUT"), 0);
  EXPECT_EQ(menu_->kind, kInputMenu);
  EXPECT_EQ(menu_->current, 2);
  // Within one line the store comes before the key test.
  ASSERT_EQ(item("'c', 1, y, >OUT2"), 0);
  // y stands first in the line, but the key test runs last and so decides the kind. current stays
  // at slot 2, although this entry is in slot 3.
  EXPECT_EQ(menu_->kind, kHotKeyMenu);
  EXPECT_EQ(menu_->current, 2);
}

TEST_F(ItemParserTest, AutomaticWidthAndLabelRows) {
  ASSERT_EQ(item("'Title', 0"), 0);
  ASSERT_EQ(item("'abc', 1"), 0);
  // The width stays negative while it is automatic and can still grow: Title has five bytes, abc
  // only three. menu_finish makes it positive.
  EXPECT_EQ(menu_->width, -5);
  ASSERT_EQ(item("'abcdefgh', 1"), 0);
  ASSERT_EQ(item("-"), 0);
  ASSERT_EQ(item(", 1, f1"), 0);
  EXPECT_EQ(menu_->width, -8);
  // The separator and the entry without a label, both after the last label, do not raise this
  // number.
  EXPECT_EQ(menu_->label_rows, 2);
  menu_finish(menu_);
  EXPECT_EQ(menu_->width, 8);
  EXPECT_EQ(menu_->height, 2);
  EXPECT_EQ(menu_->last_item(), 4);
  EXPECT_EQ(menu_->last_selectable, 3);
  EXPECT_EQ(menu_->top, 0);
  // A width from the header is kept.
  Menu* fixed = mark_line("#f (1,1)[4*2]");
  // item() would read into menu_, so this second menu needs its own store and count.
  FieldStore store;
  split_fields("'much longer', 1", &store);
  int filled = 0;
  ASSERT_EQ(parse_item(set_, fixed, &filled, &store), 0);
  EXPECT_EQ(fixed->width, 4);
}

}  // namespace
}  // namespace menufile_test
