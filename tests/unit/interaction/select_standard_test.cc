/*
 * Drives the selection loop of standard menus with scripted keys and checks the chosen index, the
 * window position and the screen left behind. A test reads a menu from text, opens it, queues key
 * bursts on the console and calls the loop; the key table filled in SetUp turns the bytes into
 * keys. The session's wait clock is the console's own time, so time outs can be checked to the
 * millisecond. Further tests cover label storing, item commands, key lookup and the other menu
 * kinds. Index 0 is the title and items count from 1.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "menu/interaction/key_wait.h"
#include "menu/interaction/open_close.h"
#include "menu/interaction/select_menu.h"
#include "menu/runner/runner_memory.h"
#include "tests/unit/interaction/interaction_fixture.h"

namespace {

// Keys as an ANSI terminal sends them.
constexpr char kUp[] = "\x1b[A";
constexpr char kDown[] = "\x1b[B";
constexpr char kNext[] = "\x1b[6~";
constexpr char kPrev[] = "\x1b[5~";
constexpr char kF1[] = "\x1bOP";
constexpr char kF3[] = "\x1bOR";
constexpr char kF9[] = "\x1b[20~";
constexpr char kF10[] = "\x1b[21~";
constexpr char kRight[] = "\x1b[C";
// Esc alone is also the first byte of the arrow, page and function key sequences above, so a
// sequence must arrive in one burst to count as one key.
constexpr char kEsc[] = "\x1b";
constexpr char kEnter[] = "\r";

// fake_clock is a plain function and cannot capture the fixture, so it reaches the console through
// this pointer. SetUp must set it before the loop first asks for the time.
FakeConsole* clock_console = nullptr;
int64_t fake_clock() { return clock_console->elapsed_ms(); }

class SelectTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    auto define = [this](int slot, const char* bytes) {
      keys_.define(slot, reinterpret_cast<const uint8_t*>(bytes), static_cast<int>(strlen(bytes)));
    };
    // Only the slots these tests type are defined here; Home and End are added by their own test
    // through define_extra.
    define(2, kUp);
    define(3, kDown);
    define(4, kRight);
    define(6, kNext);
    define(7, kPrev);
    define(10, kF1);
    define(12, kF3);
    define(18, kF9);
    define(19, kF10);
    clock_console = &console_;
    session().wait_clock = fake_clock;
  }
  void TearDown() override { InteractionTest::TearDown(); }

  // Opens the menu, types the keys (one burst each) and runs the loop.
  int select(Menu* menu, const std::vector<std::string>& keys) {
    // The keys are queued after the open and stay in the console until read. Only the index is
    // returned, so a test that needs the failure must call the loop itself.
    EXPECT_TRUE(open(menu));
    for (const std::string& k : keys) console_.burst(k);
    return select_standard(session(), menu, 0).index;
  }

  // Six entries A..F (hot keys A..F, return codes 1..6) in a window of 3.
  Menu* scrolling() {
    return read_menus(
        "#m (1,1)[8*3]\n'T', 0\n'Alpha', 1\n'Bravo', 2\n'Charlie', 3\n"
        "'Delta', 4\n'Echo', 5\n'Foxtrot', 6\n");
  }

  // The window rows as shown (labels without blanks) and the reversed row.
  std::string window(int rows = 3) {
    // With the menu at (1,1) the frame takes row 1 and column 1, so items start at row 2 and an 8
    // wide label fills columns 2 to 9. One cell, column 2, stands for the whole row's highlight.
    std::string text;
    for (int r = 2; r < 2 + rows; ++r) {
      std::string row = screen().span(r, 2, 9);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      text += row + (screen().reverse(2, r) ? "*" : "") + "|";
    }
    return text;
  }
};

TEST_F(SelectTest, MovesScrollsWrapsAndPagesInALongList) {
  struct Case {
    std::vector<std::string> keys;
    int chosen;
    int top;
    const char* window;
  };
  // Each case gives the keys, the chosen index, the menu's top and the rows shown. Top counts the
  // items above the window: three downs from Alpha reach item 4, which needs top 1 to show items 2
  // to 4. A page move keeps the row within the window: up wraps to item 6 with top 3, and page up
  // then lands on item 3 with top 0, still on the last row.
  const Case cases[] = {
      {{kEnter}, 1, 0, "Alpha*|Bravo|Charlie|"},
      {{kDown, kDown, kEnter}, 3, 0, "Alpha|Bravo|Charlie*|"},
      {{kDown, kDown, kDown, kEnter}, 4, 1, "Bravo|Charlie|Delta*|"},
      {{kUp, kEnter}, 6, 3, "Delta|Echo|Foxtrot*|"},              // wraps up
      {{kUp, kDown, kEnter}, 1, 0, "Alpha*|Bravo|Charlie|"},      // and down
      {{" ", "\b", "\b", kEnter}, 6, 3, "Delta|Echo|Foxtrot*|"},  // blank, bs
      {{kNext, kEnter}, 4, 3, "Delta*|Echo|Foxtrot|"},
      {{kNext, kNext, kEnter}, 6, 3, "Delta|Echo|Foxtrot*|"},
      {{kNext, kNext, kNext, kEnter}, 6, 3, "Delta|Echo|Foxtrot*|"},  // next on the last
      {{kDown, kPrev, kEnter}, 1, 0, "Alpha*|Bravo|Charlie|"},
      {{kUp, kPrev, kEnter}, 3, 0, "Alpha|Bravo|Charlie*|"},
      {{kF3}, 3, 0, "Alpha*|Bravo|Charlie|"},          // by number; the highlight stays
      {{kF9, kEnter}, 1, 0, "Alpha*|Bravo|Charlie|"},  // no item 9
      {{"d", kEnter}, 4, 1, "Bravo|Charlie|Delta*|"},  // hot key
      {{"D", "a", kEnter}, 1, 0, "Alpha*|Bravo|Charlie|"},
      {{"z", kEnter}, 1, 0, "Alpha*|Bravo|Charlie|"},  // nobody's key
      {{kDown, kDown, kDown, "9", kEnter}, 4, 1, "Bravo|Charlie|Delta*|"},
      {{"-", kRight, kEnter}, 1, 0, "Alpha*|Bravo|Charlie|"},  // unused keys
      {{kDown, kEsc}, 0, 0, "Alpha|Bravo|Charlie|"},           // esc: the title
  };
  for (const Case& c : cases) {
    restart();
    Menu* menu = scrolling();
    std::string keys;
    for (const auto& k : c.keys) keys += k == kEnter ? "cr " : k + " ";
    EXPECT_EQ(select(menu, c.keys), c.chosen) << keys;
    // The choice is kept as the current item even when the highlight did not move: f3 gives 3 here
    // while Alpha stays reversed on the screen.
    EXPECT_EQ(menu->current, c.chosen) << keys;
    EXPECT_EQ(menu->top, c.top) << keys;
    EXPECT_EQ(window(), c.window) << keys;
    EXPECT_EQ(session().selecting, nullptr);
    // An empty queue proves that the last key ended the loop and not an earlier one.
    EXPECT_EQ(console_.bytes_left(), 0u) << keys;
  }
}

TEST_F(SelectTest, HomeAndEndGoToTheFirstAndLastItemWithAnAction) {
  keys_.define_extra(kKeyHome, reinterpret_cast<const uint8_t*>("\x1b[H"), 3);
  keys_.define_extra(kKeyEnd, reinterpret_cast<const uint8_t*>("\x1b[F"), 3);
  const std::string home = "\x1b[H";
  const std::string end = "\x1b[F";
  // Items without action at both ends of a list longer than its window.
  const char* padded =
      "#m (1,1)[8*3]\n'T', 0\n'h1', 0\n'h2', 0\n'h3', 0\n'h4', 0\n'Alpha', 1\n'Bravo', 2\n"
      "'c', 0\n";
  struct Case {
    const char* menu;  // null: the scrolling list
    std::vector<std::string> keys;
    int chosen;
    int top;
    const char* window;
  };
  // In the padded list Alpha is item 5 and Bravo item 6. End chooses 6 with top 4, so items 5 to 7
  // are shown and the last entry is in view though it cannot be chosen. The last case has only two
  // items, so the third row read by window() is the bottom border, and without any action the
  // highlight stays on item 1.
  const Case cases[] = {
      {nullptr, {end, kEnter}, 6, 3, "Delta|Echo|Foxtrot*|"},
      {nullptr, {end, home, kEnter}, 1, 0, "Alpha*|Bravo|Charlie|"},
      {nullptr, {kDown, home, kEnter}, 1, 0, "Alpha*|Bravo|Charlie|"},
      {nullptr, {end, end, kEnter}, 6, 3, "Delta|Echo|Foxtrot*|"},
      {padded, {end, kEnter}, 6, 4, "Alpha|Bravo*|c|"},
      {padded, {end, home, kEnter}, 5, 4, "Alpha*|Bravo|c|"},
      {"#m (1,1)[8*3]\n'T', 0\n'a', 0\n'b', 0\n", {end, home, kEnter}, 1, 0, "a*|b|--------|"},
  };
  for (const Case& c : cases) {
    restart();
    Menu* menu = c.menu != nullptr ? read_menus(c.menu) : scrolling();
    std::string keys;
    // Drops the escape byte so that a failure message stays printable.
    for (const auto& k : c.keys) keys += k == kEnter ? "cr " : k.substr(1) + " ";
    EXPECT_EQ(select(menu, c.keys), c.chosen) << keys;
    EXPECT_EQ(menu->top, c.top) << keys;
    EXPECT_EQ(window(), c.window) << keys;
  }
}

TEST_F(SelectTest, ItemsWithoutActionAreSkippedAndAFittingMenuWrapsWithoutRedraw) {
  Menu* menu = read_menus("#m (1,1)[8*4]\n'T', 0\n'One', 1\n-\n'Head', 0\n'Two', 2\n");
  // The separator is item 2 and Head is item 3; neither has an action, so one down goes from item
  // 1 to item 4.
  EXPECT_EQ(select(menu, {kDown, kEnter}), 4);
  EXPECT_EQ(window(4), "One|--------|Head|Two*|");
  Menu* again = menu;
  // The first choice left 4 as the current item; going back to 1 makes the up key wrap over the
  // top.
  again->current = 1;
  EXPECT_EQ(select(again, {kUp, kEnter}), 4);
  // Each open drew the frame once; moving inside the window drew nothing more.
  const std::string out = console_.output();
  size_t frames = 0;
  for (size_t at = out.find("+--------+"); at != std::string::npos;
       at = out.find("+--------+", at + 1)) {
    ++frames;
  }
  // Two opens with a top and a bottom border each make 4. A redraw while wrapping would raise the
  // count.
  EXPECT_EQ(frames, 4u);
}

TEST_F(SelectTest, MenuWithoutActionsStartsOnItemOneAndLeavesOnlyByEnterOrBinding) {
  Menu* menu = read_menus("#m (1,1)[8*3]\n'T', 0\n'a', 0\n'b', 0\n, 0, x\n");
  // Item 3 has no label and no action, yet its bound key x chooses it. F1 does not choose item 1,
  // as that has no action; the loop goes on until Enter.
  EXPECT_EQ(select(menu, {kDown, kUp, kF1, kEnter}), 1);
  EXPECT_EQ(select(menu, {kDown, "x"}), 3);
}

TEST_F(SelectTest, MovingTheHighlightRepaintsTwoRowsOnly) {
  Menu* menu = scrolling();
  ASSERT_TRUE(open(menu));
  console_.burst(kDown).burst(kEnter);
  // Marked after the open, so the frame and the first drawing of the items are not part of the
  // output checked below.
  mark_output();
  EXPECT_EQ(select_standard(session(), menu, 0).index, 2);
  // Moves: highlight 1, unhighlight 1, highlight 2; each paint ends with a
  // cursor move to the row's second column.
  const std::string out = output_since_mark();
  EXPECT_EQ(out.find("\x1b[1;"), std::string::npos);  // no frame line
  EXPECT_EQ(out.find("\x1b[5;"), std::string::npos);
  // Row 4 holds Charlie, which a move from Alpha (row 2) to Bravo (row 3) must leave alone; row 5
  // is the bottom border.
  EXPECT_EQ(out.find("\x1b[4;"), std::string::npos);
  EXPECT_NE(out.find("\x1b[2;2H"), std::string::npos);
  EXPECT_NE(out.find("\x1b[3;2H"), std::string::npos);
}

TEST_F(SelectTest, CrIsNeverLookedUpAndBoundKeysChooseTheirItem) {
  Menu* menu = read_menus("#m (1,1)[8*2]\n'T', 0, f10\n'a', 1\n'b', 2\n, 9, cr\n, 8, q\n");
  // Item 3 binds cr, but Enter still takes the highlighted item 2. The key q chooses item 4
  // although the highlight is elsewhere.
  EXPECT_EQ(select(menu, {kDown, kEnter}), 2);
  EXPECT_EQ(select(menu, {"q"}), 4);
  // The title's key replaced esc: esc is now an unused key.
  EXPECT_EQ(select(menu, {kEsc, kF10}), 0);
}

TEST_F(SelectTest, LowerCaseLetterFindsTheNextUpperCaseHotKeyAndWraps) {
  Menu* menu =
      read_menus("#m (1,1)[8*4]\n'T', 0\n'Apple', 1\n'Avocado', 2\n'Banana', 3\n'Apricot', 4\n");
  // The search begins after the highlighted item: from 1 the first a finds Avocado (2), the second
  // passes Banana and finds Apricot (4).
  EXPECT_EQ(select(menu, {"a", "a", kEnter}), 4);
  EXPECT_EQ(select(menu, {"a", kEnter}), 1);  // starts on 4, wraps to 1
}

TEST_F(SelectTest, TimeOutChoosesItsItemAfterWaitingInOnePieceOfTime) {
  Menu* menu = read_menus("#m (1,1)[8*3]\n'T', 0\n'a', 1\n'b', 2, \"2\n'c', 0\n");
  console_.burst(kEnter, 9000);
  ASSERT_TRUE(open(menu));
  EXPECT_EQ(select_standard(session(), menu, 0).index, 2);
  // The time out fires at 2 seconds, long before the Enter due at 9000 ms, which stays queued.
  EXPECT_EQ(console_.elapsed_ms(), 2000);
  // Reading the late Enter empties the queue and moves the clock on to 9000, the base of the sum
  // checked at the end.
  EXPECT_EQ(key_reader_.read(), kKeyCr);
  // A key before the time keeps the loop going; the item may have no action.
  Menu* other = read_menus("#n (1,1)[8*3]\n'T', 0\n'a', 1\n'b', 2\n'c', 0, 3\"\n");
  // The down key at 1500 ms starts the 3 seconds afresh, and the Enter comes 3500 ms after it, so
  // the time out wins at 9000 + 1500 + 3000 = 13500.
  console_.burst(kDown, 1500).burst(kEnter, 3500);
  ASSERT_TRUE(open(other));
  EXPECT_EQ(select_standard(session(), other, 0).index, 3);
  EXPECT_EQ(console_.elapsed_ms(), 9000 + 1500 + 3000);
}

TEST_F(SelectTest, StartItemBeyondTheFirstPageMovesTheWindow) {
  Menu* menu = scrolling();
  menu->current = 5;
  EXPECT_EQ(select(menu, {kEnter}), 5);
  // The window moves just far enough: item 5 becomes the last of three rows, so two items lie
  // above it.
  EXPECT_EQ(menu->top, 2);
  EXPECT_EQ(window(), "Charlie|Delta|Echo*|");
  // Opened again with its window kept, on an item above it (chosen by f1).
  EXPECT_EQ(select(menu, {kF1}), 1);
  EXPECT_EQ(menu->top, 2);
  EXPECT_EQ(select(menu, {kEnter}), 1);
  EXPECT_EQ(menu->top, 0);
  EXPECT_EQ(window(), "Alpha*|Bravo|Charlie|");
}

TEST_F(SelectTest, ChosenLabelIsStoredAfterItsTab) {
  Menu* menu =
      read_menus("#m (1,1)[20*2]\n'T', 0, >chosen.txt\n'Shown\tstored value  ', 1\n'plain', 2\n");
  EXPECT_EQ(select(menu, {kEnter}), 1);
  // The first byte of the output string is not part of the file name, hence the + 1.
  std::ifstream in(dir_ / (menu->items[0].output.get() + 1));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "stored value\n");
  EXPECT_FALSE(store_selection(session(), menu, 0));
  // An empty output string means there is nowhere to store, so even an item with a label gives
  // false.
  menu->items[0].output.get()[0] = '\0';
  EXPECT_FALSE(store_selection(session(), menu, 2));
}

TEST_F(SelectTest, ItemCommandRunsOnlyForItemsThatDoNotRunAndEnd) {
  Menu* menu = read_menus(
      "#m (1,1)[8*4]\n'T', 0\n'run', #m, !'exit 3'\n'end', !'exit 4'\n'none', 0, !'exit 5'\n"
      "'empty', 2, !''\n");
  const std::optional<XsystemResult> ran = run_chosen_command(session(), menu, 1);
  ASSERT_TRUE(ran);
  // The status has the form of a wait status, with the exit code in the high byte: 3 << 8 is 768.
  EXPECT_EQ(ran->status, 3 << 8);
  EXPECT_FALSE(ran->failure);
  // Items 2 and 3 have a command but neither a menu to go to nor a nonzero code, item 4 has an
  // empty command, and 0 is the title.
  for (const int index : {2, 3, 4, 0}) {
    EXPECT_FALSE(run_chosen_command(session(), menu, index)) << index;
  }
}

// Stands in for the runner's allocator and fails on every request.
void* no_block(size_t, size_t) { return nullptr; }

// A runner that cannot allocate ends the run, but not from inside the
// loop: every kind hands the failure back with its choice, untold, for
// the main loop to end the run with.
TEST_F(SelectTest, ARunnerOutOfMemoryComesBackFromEveryKindOfLoop) {
  const struct {
    const char* menu_file;
    const char* keys;
    MenuKind kind;
    int index;
  } cases[] = {
      {"#m (1,1)[20*1]\n'T', 0\n'run', #m, !'true'\n", kEnter, kStandardMenu, 1},
      {"#h (1,1)[20*1]\n'T', 0\n'run', #h, x, !'true'\n", "x", kHotKeyMenu, 1},
      {"#i (1,1)[20*1]\n'T', 0\n'Name ____', #i, >typed.txt, !'true'\n", "ab\r", kInputMenu, 1},
  };
  for (const auto& c : cases) {
    restart();
    Menu* menu = read_menus(c.menu_file);
    ASSERT_EQ(menu->kind, c.kind) << c.menu_file;
    ASSERT_TRUE(open(menu));
    console_.burst(c.keys);
    session().runner = {no_block, nullptr};
    // Cleared after reading and opening the menu, so that the last check sees only what
    // select_menu itself reports.
    captured_errors.clear();
    const Choice choice = select_menu(session(), menu, 0);
    EXPECT_EQ(choice.index, c.index) << c.menu_file;
    ASSERT_TRUE(choice.failure) << c.menu_file;
    EXPECT_EQ(choice.failure->exit_code, 1);
    EXPECT_STREQ(choice.failure->message, kMsgAllocFailed);
    EXPECT_EQ(captured_errors, "") << "the main loop tells it";
  }
}

TEST_F(SelectTest, ResizeRedrawsTheOpenMenusInTableOrderAndTheHighlight) {
  Menu* under = read_menus("#a (1,1)[8*2]\n'A', 0\n'x', 1\n'y', 2\n");
  Menu* over = read_menus("#b (4,2)[8*2]\n'B', 0\n'p', 1\n'q', 2\n");
  ASSERT_TRUE(open(under));
  ASSERT_TRUE(open(over));
  // The down key comes before the resize, so the redraw has to bring back the highlight on item 2,
  // not on the start item.
  console_.burst(kDown).resize(10).burst(kEnter, 10);
  mark_output();
  EXPECT_EQ(select_standard(session(), over, 0).index, 2);
  const std::string out = output_since_mark();
  const size_t a_top = out.find("\x1b[1;1H");
  // Searching from a_top on proves the order: the lower menu is drawn first and the upper one then
  // covers it from column 4.
  const size_t b_top = out.find("\x1b[2;4H", a_top);
  ASSERT_NE(a_top, std::string::npos);
  ASSERT_NE(b_top, std::string::npos);
  EXPECT_EQ(screen().row(3), "|y |p       |");
  EXPECT_EQ(screen().row(4), "+--|q       |");
  EXPECT_TRUE(screen().reverse(5, 4));
  EXPECT_FALSE(screen().reverse(5, 3));
}

TEST_F(SelectTest, WaitForKeyTakesBytesAlreadyPendingWithoutWaiting) {
  Menu* menu = read_menus("#m (1,1)[8*1]\n'T', 0\n'a', 1, \"5\n");
  console_.burst(std::string(kDown) + "x");
  // Both keys arrive in one burst. The first call takes just the three bytes of the arrow and
  // leaves x for the second.
  EXPECT_EQ(wait_for_key(session(), menu), kKeyDown);
  EXPECT_EQ(wait_for_key(session(), menu), 'x');
  EXPECT_EQ(console_.elapsed_ms(), 0);
  // 0 ends a key list, so it must not match as a key.
  EXPECT_EQ(find_item_by_key(menu, 0), -1);
  EXPECT_EQ(find_item_by_key(menu, kKeyEsc), 0);
}

// An item's hot key follows its written keys in the key list as a fourth
// key would, so it is found there only after three written keys.
TEST_F(SelectTest, TheHotKeyTakesTheFourthPlaceOfTheKeyList) {
  Menu* menu = read_menus("#m (1,1)[8*2]\n'Copy', 0, f1, f2, f3\n'Move', 1\n");
  EXPECT_EQ(find_item_by_key(menu, 'C'), 0) << "after three written keys";
  EXPECT_EQ(find_item_by_key(menu, 'M'), -1) << "after none: the list ends at its first 0";
  EXPECT_EQ(find_item_by_key(menu, kKeyF1 - 2), 0);  // f3
}

}  // namespace
