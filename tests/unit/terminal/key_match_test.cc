// KeyTable::match over given bytes (no console), the gathering of escape
// sequences by the reader, and the terminal defaults.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "menu/terminal/keys.h"
#include "platform/console.h"
#include "tests/support/fake_console.h"

namespace {

const uint8_t* bytes_of(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// A table as termcap makes it for xterm in keypad mode, in part: esc, up
// and f1 in slots, Home as an extra key.
void define_xterm_like(KeyTable& table) {
  table.define(0, bytes_of("\x1b"), 1);
  table.define(2, bytes_of("\x1bOA"), 3);
  table.define(10, bytes_of("\x1bOP"), 3);
  table.define_extra(kKeyHome, bytes_of("\x1b[1~"), 4);
}

constexpr KeyMatchKind kKey = KeyMatchKind::kKey;
constexpr KeyMatchKind kMore = KeyMatchKind::kNeedMore;
constexpr KeyMatchKind kNone = KeyMatchKind::kNoMatch;

struct MatchCase {
  const char* name;
  std::string bytes;
  KeyMatchKind kind;
  int key;
  int length;
};

void expect_matches(const KeyTable& table, const MatchCase& c) {
  SCOPED_TRACE(c.name);
  const KeyMatch m = table.match(bytes_of(c.bytes), static_cast<int>(c.bytes.size()));
  EXPECT_EQ(m.kind, c.kind);
  EXPECT_EQ(m.key, c.key);
  EXPECT_EQ(m.length, c.length);
}

TEST(KeyMatchTest, EscapeBurstsOnAnXtermLikeTable) {
  const MatchCase cases[] = {
      // name, bytes, kind, key, length
      {"lone ESC", "\x1b", kKey, kKeyEsc, 1},
      {"a defined key", "\x1bOA", kKey, kKeyUp, 3},
      {"the other cursor mode of a defined arrow", "\x1b[A", kKey, kKeyUp, 3},
      {"no twin for a function key", "\x1b[P", kKey, kKeyUnknown, 3},
      {"extra key", "\x1b[1~", kKey, kKeyHome, 4},
      {"F12, unknown, whole", "\x1b[24~", kKey, kKeyUnknown, 5},
      {"Shift-Tab", "\x1b[Z", kKey, kKeyUnknown, 3},
      {"Ctrl-Up, parameters and all", "\x1b[1;5A", kKey, kKeyUnknown, 6},
      {"SS3 with a byte", "\x1bOQ", kKey, kKeyUnknown, 3},
      {"SS3 with parameters", "\x1bO2P", kKey, kKeyUnknown, 4},
      {"Alt-x", "\x1bx", kKey, kKeyUnknown, 2},
      {"Linux console F1 is four bytes", "\x1b[[A", kKey, kKeyUnknown, 4},
      {"Alt with an arrow", "\x1b\x1b[A", kKey, kKeyUnknown, 4},
      {"ESC ESC", "\x1b\x1b", kKey, kKeyUnknown, 2},
      {"ESC ESC ESC: the third starts the next key", "\x1b\x1b\x1b", kKey, kKeyUnknown, 2},
      {"bytes after the sequence stay", "\x1b[1;5Axy", kKey, kKeyUnknown, 6},
      {"a defined key followed by more", "\x1bOAj", kKey, kKeyUp, 3},
      {"unfinished: what there is, if no more come", "\x1b[1;", kMore, kKeyUnknown, 4},
      {"unfinished CSI", "\x1b[", kMore, kKeyUnknown, 2},
      {"unfinished SS3", "\x1bO", kMore, kKeyUnknown, 2},
      {"unfinished Linux console F1", "\x1b[[", kMore, kKeyUnknown, 3},
      {"unfinished Alt with an arrow", "\x1b\x1b[", kMore, kKeyUnknown, 3},
      {"a control byte ends a broken sequence", "\x1b[1\x0d", kKey, kKeyUnknown, 3},
      {"plain byte", "j", kNone, 'j', 1},
      {"high byte", "\xff", kNone, 0xff, 1},
      {"plain byte before a key", "j\x1bOA", kNone, 'j', 1},
      {"nothing", "", kNone, 0, 0},
  };
  KeyTable table;
  define_xterm_like(table);
  for (const MatchCase& c : cases) expect_matches(table, c);
}

TEST(KeyMatchTest, PrecedenceBetweenSlotsExtrasAndBs) {
  KeyTable table;
  // Two-byte keys of the DOS machines still win: they are whole keys.
  EXPECT_EQ(table.match(bytes_of("\x1bS"), 2).key, kKeyF1);
  // A slot beats an extra key of the same sequence; a longer extra wins.
  table.define(2, bytes_of("\x1b[A"), 3);
  table.define_extra(kKeyF11, bytes_of("\x1b[A"), 3);
  table.define_extra(kKeyF12, bytes_of("\x1b[A~"), 4);
  EXPECT_EQ(table.match(bytes_of("\x1b[A"), 3).key, kKeyUp);
  EXPECT_EQ(table.match(bytes_of("\x1b[A~"), 4).key, kKeyF12);
  // bs first, before any longer key.
  table.define(9, bytes_of("\x1b"), 1);
  EXPECT_EQ(table.match(bytes_of("\x1b[A"), 3).key, kKeyBs);
  // Still, an unfinished sequence asks for the rest of it.
  expect_matches(table, {"bs, unfinished", "\x1b[1", kMore, kKeyBs, 1});
  // A shorter key than the sequence that came is no match for it: a
  // truncated two-byte definition does not swallow an xterm arrow.  While
  // the sequence is unfinished, the definition is what it is if no more
  // bytes come.
  KeyTable truncated;
  truncated.define(3, bytes_of("\x1b["), 2);
  expect_matches(truncated, {"longer", "\x1b[B", kKey, kKeyUnknown, 3});
  expect_matches(truncated, {"unfinished", "\x1b[", kMore, kKeyDown, 2});
}

TEST(KeyMatchTest, ExtraKeysRefuseWhatTheyCannotHold) {
  KeyTable table;
  table.define_extra(kKeyUnknown, bytes_of("\x1bX"), 2);
  table.define_extra(5, bytes_of("\x1bX"), 2);
  table.define_extra(kKeyHome, bytes_of(""), 0);
  table.define_extra(kKeyHome, bytes_of(std::string(kExtraKeyBytes + 1, 'a')), kExtraKeyBytes + 1);
  EXPECT_EQ(table.extra_count(), 0);
  EXPECT_EQ(table.longest(), 0);
  for (int i = 0; i < kExtraKeyCount + 5; ++i) table.define_extra(kKeyEnd, bytes_of("\x1b[4~"), 4);
  EXPECT_EQ(table.extra_count(), kExtraKeyCount);
  EXPECT_EQ(table.longest(), 4);
  EXPECT_EQ(KeyTable().extra_count(), 0) << "a new table has none";
}

TEST(KeyMatchTest, TerminalDefaults) {
  const MatchCase cases[] = {
      // name, bytes, kind, key, length
      {"xterm Down", "\x1b[B", kKey, kKeyDown, 3},
      {"xterm Down in keypad mode", "\x1bOB", kKey, kKeyDown, 3},
      {"Left", "\x1b[D", kKey, kKeyLeft, 3},
      {"PgDn", "\x1b[6~", kKey, kKeyNext, 4},
      {"PgUp", "\x1b[5~", kKey, kKeyPrev, 4},
      {"Delete", "\x1b[3~", kKey, kKeyDelete, 4},
      {"Backspace 7F", "\x7f", kKey, kKeyBs, 1},
      {"xterm Home", "\x1b[H", kKey, kKeyHome, 3},
      {"xterm Home in keypad mode", "\x1bOH", kKey, kKeyHome, 3},
      {"Linux console / screen Home", "\x1b[1~", kKey, kKeyHome, 4},
      {"xterm End", "\x1bOF", kKey, kKeyEnd, 3},
      {"screen End", "\x1b[4~", kKey, kKeyEnd, 4},
      {"Insert", "\x1b[2~", kKey, kKeyInsert, 4},
      {"xterm F1", "\x1bOP", kKey, kKeyF1, 3},
      {"Linux console F1", "\x1b[[A", kKey, kKeyF1, 4},
      {"Linux console F5", "\x1b[[E", kKey, kKeyF1 - 4, 4},
      {"rxvt F4", "\x1b[14~", kKey, kKeyF1 - 3, 5},
      {"F5", "\x1b[15~", kKey, kKeyF1 - 4, 5},
      {"F10", "\x1b[21~", kKey, kKeyF10, 5},
      {"F12", "\x1b[24~", kKey, kKeyF12, 5},
      {"built-in up stays", "\x0b", kKey, kKeyUp, 1},
      {"built-in f1 stays, now gathered", "\x1bS", kKey, kKeyF1, 2},
      {"built-in bs stays", "\x08", kKey, kKeyBs, 1},
  };
  KeyTable table;
  table.define_terminal_defaults();
  for (const MatchCase& c : cases) expect_matches(table, c);
}

// Home and End in every form, after what the entry and the KEY lines gave:
// a sequence of theirs keeps its key.
TEST(KeyMatchTest, HomeAndEndComeAfterTheEntryAndTheKeyLines) {
  KeyTable table;
  table.define(0, bytes_of("\x1b"), 1);
  table.define_extra(kKeyInsert, bytes_of("\x1b[7~"), 4);  // the entry's kI
  table.define(10, bytes_of("\x1b[1~"), 4);                // a KEY line's f1
  table.define_home_end();
  const MatchCase cases[] = {
      {"the KEY line's f1", "\x1b[1~", kKey, kKeyF1, 4},
      {"the entry's Insert", "\x1b[7~", kKey, kKeyInsert, 4},
      {"End, screen", "\x1b[4~", kKey, kKeyEnd, 4},
      {"End, rxvt", "\x1b[8~", kKey, kKeyEnd, 4},
      {"Home, xterm", "\x1b[H", kKey, kKeyHome, 3},
      {"End, xterm", "\x1b[F", kKey, kKeyEnd, 3},
      {"Home, keypad mode", "\x1bOH", kKey, kKeyHome, 3},
      {"End, keypad mode", "\x1bOF", kKey, kKeyEnd, 3},
  };
  for (const MatchCase& c : cases) expect_matches(table, c);
}

struct GatherCase {
  const char* name;
  std::vector<std::pair<std::string, int>> bursts;  // bytes, delay in ms
  std::vector<int> codes;
};

// The reader reads an escape sequence through its end, past the longest
// defined key, and waits a moment for the rest of one that has begun.
TEST(KeyGatherTest, EscapeSequencesAreReadWhole) {
  const GatherCase cases[] = {
      {"longer than every defined key", {{"\x1b[1;5A", 0}}, {kKeyUnknown}},
      {"a start left pending waits for its rest too",
       {{"\x1b[A\x1b[", 0}, {"A", 20}},
       {kKeyUp, kKeyUp}},
      {"longer, then typed-ahead bytes", {{"\x1b[1;5Axy", 0}}, {kKeyUnknown, 'x', 'y'}},
      {"the rest comes a little later", {{"\x1b[", 0}, {"A", 20}}, {kKeyUp}},
      {"the rest comes too late", {{"\x1b[", 0}, {"A", 500}}, {kKeyUnknown, 'A'}},
      {"a lone ESC is not waited on", {{"\x1b", 0}, {"[A", 20}}, {kKeyEsc, '[', 'A'}},
  };
  for (const GatherCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyTable table;
    table.define(0, bytes_of("\x1b"), 1);
    table.define(2, bytes_of("\x1b[A"), 3);
    table.define(14, bytes_of("\x1b[15~"), 5);
    FakeConsole console;
    KeyReader keys(table, console.terminal());
    for (const auto& [bytes, delay] : c.bursts) console.burst(bytes, delay);
    std::vector<int> codes;
    while (console.bytes_left() > 0 || keys.pending_count() > 0) codes.push_back(keys.read());
    EXPECT_EQ(codes, c.codes);
  }
}

}  // namespace
