// key_match over given bytes (no console), the gathering of escape
// sequences by key_read, and the terminal defaults.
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
void define_xterm_like() {
  key_define(0, bytes_of("\x1b"), 1);
  key_define(2, bytes_of("\x1bOA"), 3);
  key_define(10, bytes_of("\x1bOP"), 3);
  key_define_extra(kKeyHome, bytes_of("\x1b[1~"), 4);
}

struct MatchCase {
  const char* name;
  std::string bytes;
  int key;
  int length;
};

TEST(KeyMatchTest, EscapeBurstsOnAnXtermLikeTable) {
  const MatchCase cases[] = {
      // name, bytes, key, length
      {"lone ESC", "\x1b", kKeyEsc, 1},
      {"a defined key", "\x1bOA", kKeyUp, 3},
      {"the other cursor mode of a defined arrow", "\x1b[A", kKeyUp, 3},
      {"no twin for a function key", "\x1b[P", kKeyUnknown, 3},
      {"extra key", "\x1b[1~", kKeyHome, 4},
      {"F12, unknown, whole", "\x1b[24~", kKeyUnknown, 5},
      {"Shift-Tab", "\x1b[Z", kKeyUnknown, 3},
      {"Ctrl-Up, parameters and all", "\x1b[1;5A", kKeyUnknown, 6},
      {"SS3 with a byte", "\x1bOQ", kKeyUnknown, 3},
      {"SS3 with parameters", "\x1bO2P", kKeyUnknown, 4},
      {"Alt-x", "\x1bx", kKeyUnknown, 2},
      {"Linux console F1 is four bytes", "\x1b[[A", kKeyUnknown, 4},
      {"Alt with an arrow", "\x1b\x1b[A", kKeyUnknown, 4},
      {"ESC ESC", "\x1b\x1b", kKeyUnknown, 2},
      {"ESC ESC ESC: the third starts the next key", "\x1b\x1b\x1b", kKeyUnknown, 2},
      {"bytes after the sequence stay", "\x1b[1;5Axy", kKeyUnknown, 6},
      {"a defined key followed by more", "\x1bOAj", kKeyUp, 3},
      {"unfinished sequence takes what there is", "\x1b[1;", kKeyUnknown, 4},
      {"a control byte ends a broken sequence", "\x1b[1\x0d", kKeyUnknown, 3},
      {"plain byte", "j", 'j', 1},
      {"high byte", "\xff", 0xff, 1},
  };
  key_table_reset();
  define_xterm_like();
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyMatch m = key_match(bytes_of(c.bytes), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(m.key, c.key);
    EXPECT_EQ(m.length, c.length);
  }
  key_table_reset();
}

TEST(KeyMatchTest, PrecedenceBetweenSlotsExtrasAndBs) {
  key_table_reset();
  // Two-byte keys of the DOS machines still win: they are whole keys.
  EXPECT_EQ(key_match(bytes_of("\x1bS"), 2).key, kKeyF1);
  // A slot beats an extra key of the same sequence; a longer extra wins.
  key_define(2, bytes_of("\x1b[A"), 3);
  key_define_extra(kKeyF11, bytes_of("\x1b[A"), 3);
  key_define_extra(kKeyF12, bytes_of("\x1b[A~"), 4);
  EXPECT_EQ(key_match(bytes_of("\x1b[A"), 3).key, kKeyUp);
  EXPECT_EQ(key_match(bytes_of("\x1b[A~"), 4).key, kKeyF12);
  // bs first, before any longer key.
  key_define(9, bytes_of("\x1b"), 1);
  EXPECT_EQ(key_match(bytes_of("\x1b[A"), 3).key, kKeyBs);
  // A shorter key than the sequence that came is no match for it: a
  // truncated two-byte definition does not swallow an xterm arrow.
  key_table_reset();
  key_define(3, bytes_of("\x1b["), 2);
  EXPECT_EQ(key_match(bytes_of("\x1b[B"), 3).key, kKeyUnknown);
  key_table_reset();
}

TEST(KeyMatchTest, ExtraKeysRefuseWhatTheyCannotHold) {
  key_table_reset();
  key_define_extra(kKeyUnknown, bytes_of("\x1bX"), 2);
  key_define_extra(5, bytes_of("\x1bX"), 2);
  key_define_extra(kKeyHome, bytes_of(""), 0);
  key_define_extra(kKeyHome, bytes_of(std::string(kExtraKeyBytes + 1, 'a')), kExtraKeyBytes + 1);
  EXPECT_EQ(extra_keys.count, 0);
  EXPECT_EQ(key_table.longest, 0);
  for (int i = 0; i < kExtraKeyCount + 5; ++i) key_define_extra(kKeyEnd, bytes_of("\x1b[4~"), 4);
  EXPECT_EQ(extra_keys.count, kExtraKeyCount);
  EXPECT_EQ(key_table.longest, 4);
  key_table_reset();
  EXPECT_EQ(extra_keys.count, 0);
}

TEST(KeyMatchTest, TerminalDefaults) {
  const MatchCase cases[] = {
      // name, bytes, key, length
      {"xterm Down", "\x1b[B", kKeyDown, 3},
      {"xterm Down in keypad mode", "\x1bOB", kKeyDown, 3},
      {"Left", "\x1b[D", kKeyLeft, 3},
      {"PgDn", "\x1b[6~", kKeyNext, 4},
      {"PgUp", "\x1b[5~", kKeyPrev, 4},
      {"Delete", "\x1b[3~", kKeyDelete, 4},
      {"Backspace 7F", "\x7f", kKeyBs, 1},
      {"xterm Home", "\x1b[H", kKeyHome, 3},
      {"xterm Home in keypad mode", "\x1bOH", kKeyHome, 3},
      {"Linux console / screen Home", "\x1b[1~", kKeyHome, 4},
      {"xterm End", "\x1bOF", kKeyEnd, 3},
      {"screen End", "\x1b[4~", kKeyEnd, 4},
      {"Insert", "\x1b[2~", kKeyInsert, 4},
      {"xterm F1", "\x1bOP", kKeyF1, 3},
      {"Linux console F1", "\x1b[[A", kKeyF1, 4},
      {"Linux console F5", "\x1b[[E", kKeyF1 - 4, 4},
      {"rxvt F4", "\x1b[14~", kKeyF1 - 3, 5},
      {"F5", "\x1b[15~", kKeyF1 - 4, 5},
      {"F10", "\x1b[21~", kKeyF10, 5},
      {"F12", "\x1b[24~", kKeyF12, 5},
      {"built-in up stays", "\x0b", kKeyUp, 1},
      {"built-in f1 stays, now gathered", "\x1bS", kKeyF1, 2},
      {"built-in bs stays", "\x08", kKeyBs, 1},
  };
  key_table_reset();
  key_define_terminal_defaults();
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyMatch m = key_match(bytes_of(c.bytes), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(m.key, c.key);
    EXPECT_EQ(m.length, c.length);
  }
  key_table_reset();
}

[[noreturn]] void throw_at_end() { throw std::runtime_error("end of input"); }

struct GatherCase {
  const char* name;
  std::vector<std::pair<std::string, int>> bursts;  // bytes, delay in ms
  std::vector<int> codes;
};

// key_read reads an escape sequence through its end, past the longest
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
  platform::set_end_of_input_handler(throw_at_end);
  for (const GatherCase& c : cases) {
    SCOPED_TRACE(c.name);
    key_table_reset();
    key_define(0, bytes_of("\x1b"), 1);
    key_define(2, bytes_of("\x1b[A"), 3);
    key_define(14, bytes_of("\x1b[15~"), 5);
    FakeConsole console;
    for (const auto& [bytes, delay] : c.bursts) console.burst(bytes, delay);
    std::vector<int> codes;
    while (console.bytes_left() > 0 || key_pending_count() > 0) codes.push_back(key_read());
    EXPECT_EQ(codes, c.codes);
  }
  platform::set_end_of_input_handler(nullptr);
  key_table_reset();
}

}  // namespace
