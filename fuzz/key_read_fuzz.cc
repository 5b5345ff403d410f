// KeyReader::read over arbitrary byte streams.  The input first defines key
// sequences, as the termcap set-up and KEY lines do, then is delivered in
// bursts, the way a terminal sends a key's bytes together.
//
// Input layout:
//   byte 0          number of definitions (mod 32); bit 7 adds the
//                   terminal defaults first
//   per definition  slot byte (mod 28: 20..23 are out of range on purpose,
//                   24..27 define extra keys home, end, insert, f11),
//                   length byte, that many sequence bytes
//   then bursts     length byte, that many key bytes
//
// Checked on every result: it is a logical key (-1 .. -25), the unknown
// key of an escape burst (two bytes or more, from an ESC) or a plain byte;
// a logical key takes the length of one of its sequences; and every byte
// delivered is consumed exactly once (no byte lost, none made up),
// whatever the table holds.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "menu/terminal/keys.h"
#include "platform/console.h"

namespace {

class BurstConsole : public platform::ConsoleBackend {
 public:
  BurstConsole(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Key bytes handed out so far.
  size_t delivered() const { return delivered_; }

  bool byte_available() override { return burst_left_ > 0; }
  int read_byte() override {
    while (burst_left_ == 0) {
      if (pos_ >= size_) return -1;
      burst_left_ = data_[pos_++];
      if (burst_left_ > size_ - pos_) burst_left_ = size_ - pos_;
    }
    --burst_left_;
    ++delivered_;
    return data_[pos_++];
  }
  platform::ConsoleWait wait_byte(int) override { return platform::ConsoleWait::kReady; }
  bool take_resize() override { return false; }
  void write(platform::ConsoleChannel, const char*, size_t) override {}
  void flush() override {}
  void suspend() override {}
  void resume() override {}

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  size_t burst_left_ = 0;
  size_t delivered_ = 0;
};

// The length of the burst framing: a stream whose length bytes count
// further than its end delivers fewer key bytes than it holds.
size_t key_bytes_in(const uint8_t* data, size_t size) {
  size_t pos = 0;
  size_t total = 0;
  while (pos < size) {
    size_t length = data[pos++];
    if (length > size - pos) length = size - pos;
    total += length;
    pos += length;
  }
  return total;
}

// Whether some sequence of the logical key is `used` bytes long.
bool has_length(const KeyTable& table, int key, int used) {
  if (key >= -kKeySlots && table.slot(-1 - key).length == used) return true;
  for (int i = 0; i < table.extra_count(); ++i) {
    if (table.extra(i).key == key && table.extra(i).length == used) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  if (size == 0) return 0;
  KeyTable table;

  size_t pos = 1;
  int definitions = data[0] % 32;
  if ((data[0] & 0x80) != 0) table.define_terminal_defaults();
  for (int i = 0; i < definitions && pos + 2 <= size; ++i) {
    int slot = data[pos] % 28;
    int length = data[pos + 1];
    pos += 2;
    if (static_cast<size_t>(length) > size - pos) length = static_cast<int>(size - pos);
    if (slot >= 24) {
      table.define_extra(kKeyHome - (slot - 24), data + pos, length);
    } else {
      table.define(slot, data + pos, length);
    }
    pos += static_cast<size_t>(length);
  }

  BurstConsole console(data + pos, size - pos);
  terminal::Terminal terminal(console);
  KeyReader keys(table, terminal);
  const size_t expected = key_bytes_in(data + pos, size - pos);

  size_t consumed = 0;
  size_t calls = 0;
  while (console.delivered() < expected || keys.pending_count() > 0) {
    int before = keys.pending_count();
    size_t delivered_before = console.delivered();
    int16_t key = keys.read();
    size_t read_now = console.delivered() - delivered_before;
    int used = before + static_cast<int>(read_now) - keys.pending_count();
    // The reader waited for a byte past the end of the stream.
    if (key == kKeyEndOfInput) std::abort();
    if (key < kKeyUnknown || key > 255) std::abort();
    if (key == kKeyUnknown) {
      if (used < 2) std::abort();
    } else if (key < 0) {
      // A logical key consumes exactly one of its sequences.
      if (!has_length(table, key, used)) std::abort();
    } else if (used != 1) {
      std::abort();
    }
    consumed += static_cast<size_t>(used);
    if (++calls > expected + 1) std::abort();  // every call consumes a byte
  }
  if (consumed != expected) std::abort();
  return 0;
}
