// Defining keys, and reading them through the scripted console.
#include "menu/terminal/keys.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/support/fake_console.h"

namespace {

// The bytes are a std::string so that a sequence can contain 00, as the IBM extended keys do; such
// a string has to be built with an explicit length.
struct Definition {
  int slot;
  std::string bytes;
};

// Hands over the length with the bytes, so a 00 inside the sequence counts as part of it.
void define(KeyTable& table, const Definition& d) {
  table.define(d.slot, reinterpret_cast<const uint8_t*>(d.bytes.data()),
               static_cast<int>(d.bytes.size()));
}

// Reads keys until the console's script is used up.
std::vector<int> read_all(const FakeConsole& console, KeyReader& keys) {
  // Both conditions are needed: the reader may already have moved the console's last bytes into
  // its pending buffer. Stopping when both are empty also keeps the end-of-input code out of the
  // list.
  std::vector<int> codes;
  while (console.bytes_left() > 0 || keys.pending_count() > 0) codes.push_back(keys.read());
  return codes;
}

class KeyReadTest : public ::testing::Test {
 protected:
  // The :: is required, because this member hides the free function of the same name.
  void define(const Definition& d) { ::define(table_, d); }
  std::vector<int> read_all() { return ::read_all(console_, keys_); }
  FakeConsole console_;
  KeyTable table_;
  // Declared last because it is built from the two members above, and members are initialised in
  // the order of declaration. The tests define keys after this point and expect the reader to see
  // them.
  KeyReader keys_{table_, console_.terminal()};
};

// A key in slot n is read as -(n + 1), so slot 2 gives -3 and slot 10 gives -11; a byte that
// belongs to no key is read as its own value, 0 to 255.
struct ReadCase {
  const char* name;
  std::vector<Definition> definitions;
  std::vector<std::string> bursts;  // each burst arrives after the last is read
  std::vector<int> codes;
};

// Whether bytes are gathered depends on the definitions made, not on the built-in keys. With none,
// 1B 53 is read as esc (-1) and then 53. Once slot 2 is defined as 1B 5B 41, 1B starts a gathering
// and the same two bytes match the built-in f1, -11. With bs defined as 1B, the burst 1B 5B 41
// gives -10 for its first byte, and 5B and 41 follow as plain bytes.
const std::vector<ReadCase>& read_cases() {
  static const std::vector<ReadCase> cases = {
      {"built-in table gathers nothing: ESC S is esc, then S", {}, {"\x1b\x53"}, {-1, 0x53}},
      {"built-in up is 0B", {}, {"\x0b"}, {-3}},
      {"built-in bs and left are both 08: bs wins", {}, {"\x08"}, {-10}},
      {"typed-ahead plain bytes come one by one", {}, {"ab"}, {0x61, 0x62}},
      {"a two-byte definition makes the built-in pairs recognised",
       {{2, "\x1b\x5b\x41"}},
       {"\x1b\x44", "\x1b\x53"},
       {-9, -11}},
      {"IBM extended key 00 48 after a KEY line",
       {{2, std::string("\x00\x48", 2)}},
       {std::string("\x00\x48", 2)},
       {-3}},
      {"IBM extended key no slot holds: 0, then the scan code",
       {{2, std::string("\x00\x48", 2)}},
       {std::string("\x00\x3b", 2)},
       {0, 0x3b}},
      {"the burst stops at the longest length; the rest stays pending",
       {{2, "\x1b\x5b\x41"}},
       {"\x1b\x5b\x41xy\x1b\x5b\x41"},
       {-3, 0x78, 0x79, -3}},
      {"a sequence that arrives in pieces is not recognised",
       {{2, "\x1b\x5b\x41"}},
       {"\x1b", "\x5b\x41"},
       {-1, 0x5b, 0x41}},
      {"longest match wins over esc", {{0, "\x1b"}, {10, "\x1b\x4f\x50"}}, {"\x1b\x4f\x50"}, {-11}},
      {"two slots with the same sequence: the lower slot",
       {{12, "\x1b\x4f\x52"}, {10, "\x1b\x4f\x52"}},
       {"\x1b\x4f\x52"},
       {-11}},
      {"bs wins over a longer sequence with the same start",
       {{9, "\x1b"}, {2, "\x1b\x5b\x41"}},
       {"\x1b\x5b\x41"},
       {-10, 0x5b, 0x41}},
      {"termcap-style kd = 0A gathers the bytes typed with it",
       {{0, "\x1b"}, {1, "\x0d"}, {3, "\x0a"}, {2, "\x1b\x4f\x41"}},
       {"\x0a\x1b\x4f\x41"},
       {-4, -3}},
      {"pending bytes are matched before new ones are read",
       {{2, "\x1b\x5b\x41"}},
       {"\x1b\x5b\x41\x1b", "\x5b\x41"},
       {-3, -1, 0x5b, 0x41}},
      {"an empty definition never matches", {{8, ""}}, {"\x1b\x44"}, {-1, 0x44}},
      {"high bytes come back as 0..255, never negative", {}, {"\x81\x40\xff"}, {0x81, 0x40, 0xff}},
  };
  return cases;
}

TEST_F(KeyReadTest, DecodesBursts) {
  for (const ReadCase& c : read_cases()) {
    SCOPED_TRACE(c.name);
    KeyTable table;
    FakeConsole console;
    // Each case has its own table, console and reader, so no definition or pending byte reaches
    // the next one. The definitions are made after the reader exists and still have to take
    // effect.
    KeyReader keys(table, console.terminal());
    for (const Definition& d : c.definitions) ::define(table, d);
    for (const std::string& b : c.bursts) console.burst(b);
    EXPECT_EQ(::read_all(console, keys), c.codes);
  }
}

TEST_F(KeyReadTest, SummariesStartEmptyAndOnlyGrow) {
  EXPECT_EQ(table_.longest(), 0);
  EXPECT_EQ(table_.first_byte_count(), 0);
  define({2, "\x1b\x5b\x41"});
  define({2, "\x0b"});  // replacing keeps 1B in the set and the longest at 3
  EXPECT_EQ(table_.longest(), 3);
  ASSERT_EQ(table_.first_byte_count(), 2);
  // The set keeps the order in which the first bytes were defined, not their numeric order.
  EXPECT_EQ(table_.first_bytes()[0], 0x1b);
  EXPECT_EQ(table_.first_bytes()[1], 0x0b);
  EXPECT_EQ(table_.slot(2).length, 1);
  EXPECT_EQ(table_.slot(2).bytes[1], 0) << "stored copies end with a NUL";
}

TEST_F(KeyReadTest, KeyMoveAndDirectSetLeaveTheSummaries) {
  define({6, "\x1b\x53"});
  // A moved key leaves its old slot with length 0 and a null pointer, so check the length before
  // using the bytes.
  table_.move(6, 10);
  EXPECT_EQ(table_.slot(6).length, 0);
  EXPECT_EQ(table_.slot(6).bytes, nullptr);
  ASSERT_EQ(table_.slot(10).length, 2);
  EXPECT_EQ(table_.slot(10).bytes[1], 0x53);
  const uint8_t bs = 0x08;
  table_.set_direct(9, &bs, 1);
  const uint8_t long_one[3] = {0x7f, 0x7f, 0x7f};
  // Neither the three bytes here nor the 08 above enter the summaries: the longest stays 2 and the
  // set holds just 1B, both from the define() call. A key that has to be gathered therefore needs
  // define().
  table_.set_direct(5, long_one, 3);
  EXPECT_EQ(table_.longest(), 2);
  EXPECT_EQ(table_.first_byte_count(), 1);
}

TEST_F(KeyReadTest, LongestStorableSequenceIsGatheredWhole) {
  std::string longest(255, '\xf0');
  // The last byte differs from the rest, so a match has to compare the sequence to its very end.
  longest.back() = '\x01';
  define({19, longest});
  define({18, longest + "more"});  // cut to 255 bytes: the same sequence
  EXPECT_EQ(table_.slot(18).length, 255);
  console_.burst(longest + "z");
  // Slots 18 and 19 now hold the same 255 bytes and the lower slot wins, which gives -19. The z is
  // byte 256 and is read by itself.
  EXPECT_EQ(read_all(), (std::vector<int>{-19, 0x7a}));
}

TEST_F(KeyReadTest, BurstLongerThanThePendingBufferStaysBounded) {
  define({19, std::string(255, '\xf0')});
  console_.burst(std::string(1000, '\xf0'));
  // 1000 = 3 * 255 + 235. The reader has to return 3 + 235 = 238 codes, which shows that no byte
  // was dropped on the way.
  std::vector<int> codes = read_all();
  // Three whole sequences (765 bytes), then 235 bytes too few for a fourth.
  ASSERT_EQ(codes.size(), 3u + 235u);
  EXPECT_EQ(codes[2], -20);
  EXPECT_EQ(codes[3], 0xf0);
  EXPECT_EQ(keys_.pending_count(), 0);
}

TEST_F(KeyReadTest, FirstByteSetKeepsThirtyTwoValues) {
  // Forty first bytes, 80 to A7, are offered: 80 to 9F fill the set, and A0 to A7 are left out
  // without an error. Each round overwrites slot 2, which ends up holding A7 41.
  for (int b = 0x80; b < 0x80 + 40; ++b) define({2, std::string{static_cast<char>(b), 'A'}});
  EXPECT_EQ(table_.first_byte_count(), kFirstByteSetSize);
  // The last definition's first byte did not fit: its bytes are not gathered.
  console_.burst(
      "\xa7"
      "A");
  EXPECT_EQ(read_all(), (std::vector<int>{0xa7, 0x41}));
  // One that fits still is.
  define({2,
          "\x80"
          "A"});
  // The literal is split because A is a hex digit and would otherwise be read as part of the
  // escape.
  console_.burst(
      "\x80"
      "A");
  EXPECT_EQ(read_all(), (std::vector<int>{-3}));
}

// Slots run from 0 to 19, and these are the two numbers just outside. A refused definition must
// not touch the summaries either.
TEST_F(KeyReadTest, OutOfRangeDefinitionsAreIgnored) {
  define({-1, "\x1b"});
  define({20, "\x1b"});
  EXPECT_EQ(table_.longest(), 0);
  EXPECT_EQ(table_.first_byte_count(), 0);
}

TEST_F(KeyReadTest, EndOfInputIsAKeyOfItsOwnOnceNothingIsPending) {
  console_.burst("a\x1b[");
  define({2, "\x1b[A"});
  EXPECT_EQ(keys_.read(), 0x61);
  // One code stands for both bytes, 1B and 5B, so the next read already reports the end.
  EXPECT_EQ(keys_.read(), kKeyUnknown) << "the unfinished sequence comes first";
  EXPECT_EQ(keys_.read(), kKeyEndOfInput);
  EXPECT_EQ(keys_.read(), kKeyEndOfInput) << "and stays so";
}

TEST_F(KeyReadTest, EndOfInputAfterAGatheredByteStillReturnsIt) {
  define({1, "\x0d"});  // 0D in the first-byte set: the reader asks for more
  console_.burst("\x0d");
  // This is slot 1. The end met while asking for more must not replace the byte already read.
  EXPECT_EQ(keys_.read(), -2);
}

// Tables share nothing: each keeps its own sequences, also as a copy.
TEST_F(KeyReadTest, TablesAreIndependent) {
  define({2, "\x1b[A"});
  KeyTable copy = table_;
  define({2, "\x1bOA"});
  // Building a string from the bare pointer relies on the NUL that define() stores after the
  // bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.slot(2).bytes)), "\x1b[A");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(table_.slot(2).bytes)), "\x1bOA");
  const KeyTable fresh;
  EXPECT_EQ(fresh.slot(2).length, 1) << "built-in up";
  // Built-in keys are in the slots but do not count in the summaries.
  EXPECT_EQ(fresh.longest(), 0);
  // A reader on the fresh table does not gather what table_ would.
  KeyReader plain(fresh, console_.terminal());
  console_.burst("\x1b[A");
  EXPECT_EQ(::read_all(console_, plain), (std::vector<int>{-1, '[', 'A'}));
}

// The bytes left pending by a key come first, before the console's.
TEST_F(KeyReadTest, PendingBytesComeFirst) {
  define({2, "\x1b[A"});
  define({14, "\x1b[15~"});  // five bytes are gathered
  console_.burst("\x1b[Axy").burst("z");
  // The longest length is 5, so the first read takes in all of 1B 5B 41 x y; the key uses three of
  // them and two stay pending.
  EXPECT_EQ(keys_.read(), -3);
  ASSERT_EQ(keys_.pending_count(), 2);
  EXPECT_TRUE(keys_.byte_there());
  EXPECT_EQ(keys_.read(), 'x');
  EXPECT_EQ(keys_.read(), 'y');
  EXPECT_FALSE(keys_.byte_there()) << "z comes only when waited for";
  EXPECT_EQ(keys_.read(), 'z');
}

// The index is the slot number, so the name at n belongs to the code -(n + 1): f10 is at 19 and is
// read as -20.
TEST(KeyNamesTest, SlotNamesInSlotOrder) {
  EXPECT_STREQ(kKeyNames[0], "esc");
  EXPECT_STREQ(kKeyNames[9], "bs");
  EXPECT_STREQ(kKeyNames[10], "f1");
  EXPECT_STREQ(kKeyNames[19], "f10");
}

}  // namespace
