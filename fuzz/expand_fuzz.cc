// Variable expansion and the parent environment over arbitrary memory
// arenas: chains with any block sizes, owners and contents, process records
// pointing anywhere, broken block types, any system version.
//
// Input layout (every read past the end gives 0):
//   version major, version minor, number of blocks (mod 12)
//   per block: kind byte; a process (odd kind) takes a parent and an
//     environment pick, a block takes an owner pick, a size in paragraphs
//     and a length of data bytes that follow
//   own process pick, one more environment pick for it, up to three
//     (pick, type byte) header corruptions, destination size, blank flag
//   the rest: a NAME=value text for parent_setenv, a NUL, the source text
//     to expand (which also gives a name for lookup_variable)
// A pick byte chooses one of the blocks made so far, or 0, or a paragraph
// number of its own.
//
// Checked: the expansion stays inside its destination and is terminated;
// a store that succeeded is found again by parent_getenv; the expansion of
// a command writes the same text, a mask byte of 0 or 1 for each byte, and
// says it fits exactly when a larger buffer gives no longer text.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/environment.h"
#include "base/memory_arena.h"
#include "fuzz/fuzz_support.h"

namespace {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
  const uint8_t* take(size_t* length) {
    if (*length > size_ - pos_) *length = size_ - pos_;
    const uint8_t* at = data_ + pos_;
    pos_ += *length;
    return at;
  }
  std::string rest() {
    std::string text(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
    pos_ = size_;
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

dos::Paragraph pick(Reader& in, const std::vector<dos::Paragraph>& made) {
  uint8_t b = in.u8();
  if (b == 0 || made.empty()) return 0;
  if (b >= 0xF0) return static_cast<dos::Paragraph>(dos::kArenaBase + (b & 0x0F) * 7);
  return made[b % made.size()];
}

void build_arena(Reader& in, dos::MemoryArena& arena) {
  uint8_t major = in.u8();
  arena.set_version(major, in.u8());
  std::vector<dos::Paragraph> made;
  int blocks = in.u8() % 12;
  for (int i = 0; i < blocks; ++i) {
    uint8_t kind = in.u8();
    dos::Paragraph id;
    if (kind & 1) {
      dos::Paragraph parent = pick(in, made);
      id = arena.add_process(parent, pick(in, made));
    } else {
      dos::Paragraph owner = pick(in, made);
      id = arena.add_block(owner, static_cast<uint16_t>(in.u8() % 64));
      size_t capacity = 0;
      uint8_t* block = arena.block_data(id, &capacity);
      size_t length = in.u8();
      const uint8_t* bytes = in.take(&length);
      if (block != nullptr) std::memcpy(block, bytes, length < capacity ? length : capacity);
    }
    if (id != 0) made.push_back(id);
  }
  dos::Paragraph own = pick(in, made);
  arena.set_own_process(own);
  arena.set_process_environment(own, pick(in, made));
  int corruptions = in.u8() % 4;
  for (int i = 0; i < corruptions; ++i) {
    dos::Paragraph id = pick(in, made);
    arena.set_block_type(id, static_cast<char>(in.u8()));
  }
}

// How many entries of `block` begin with `prefix` (NAME=).
int entries_with(dos::MemoryArena& arena, EnvironmentBlock block, const std::string& prefix) {
  size_t capacity = 0;
  const uint8_t* data = arena.block_data(block, &capacity);
  int count = 0;
  for (size_t at = 0; data != nullptr && at < capacity && data[at] != 0;) {
    const char* entry = reinterpret_cast<const char*>(data + at);
    size_t length = strnlen(entry, capacity - at);
    if (length >= prefix.size() && std::memcmp(entry, prefix.data(), prefix.size()) == 0) ++count;
    at += length + 1;
  }
  return count;
}

// A store that succeeded is read back (a value may hold '='), when the
// block stays the one found and no second entry of the same name stands in
// the way.
void check_store(dos::MemoryArena& arena, const std::string& text, ProcessId parent) {
  size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return;
  std::string name = text.substr(0, equals);
  std::string value = text.substr(equals + 1);
  if (value.empty()) return;
  EnvironmentBlock before = find_parent_environment(parent);
  if (before == 0 || entries_with(arena, before, text.substr(0, equals + 1)) > 1) return;
  if (parent_setenv(text.c_str(), parent) != 0) return;
  if (find_parent_environment(parent) != before) return;
  BlockValue found = parent_getenv(name.c_str(), parent);
  if (found.text == nullptr || found.length != value.size() ||
      std::memcmp(found.text, value.data(), value.size()) != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  Reader in(data, size);
  dos::MemoryArena arena;
  build_arena(in, arena);
  size_t destination_size = 1 + in.u8() * 2;
  int blank_controls = in.u8() & 1;
  std::string rest = in.rest();
  size_t nul = rest.find('\0');
  std::string store = rest.substr(0, nul);
  std::string source = nul == std::string::npos ? std::string() : rest.substr(nul + 1);

  dos::set_memory_arena(&arena);
  ProcessId parent = shell_parent_process();
  for (dos::Paragraph id = dos::kArenaBase; id < dos::kArenaBase + 64; ++id) {
    is_environment_block(id);
  }
  check_store(arena, store, parent);
  parent_setenv(store.c_str(), parent);

  // The destination is exactly as large as the caller says, so AddressSanitizer
  // sees a byte written past it.
  std::vector<char> destination(destination_size);
  expand_variables(destination.data(), destination.size(), source.c_str(), blank_controls, '$');
  if (std::memchr(destination.data(), '\0', destination.size()) == nullptr) std::abort();

  std::vector<char> command(destination_size);
  std::vector<char> mask(destination_size);
  bool fits = expand_command(command.data(), mask.data(), command.size(), source.c_str(),
                             blank_controls, '$');
  size_t length = std::strlen(command.data());
  if (std::strcmp(command.data(), destination.data()) != 0) std::abort();
  for (size_t i = 0; i < length; ++i) {
    if (mask[i] != 0 && mask[i] != 1) std::abort();
  }
  std::vector<char> wide(destination_size + 1024);
  std::vector<char> wide_mask(wide.size());
  expand_command(wide.data(), wide_mask.data(), wide.size(), source.c_str(), blank_controls, '$');
  if (fits != (std::strlen(wide.data()) == length) && std::strlen(wide.data()) < wide.size() - 1) {
    std::abort();
  }

  // lookup_variable with the destination one byte before the name.
  std::vector<char> buffer(source.size() + 2, '\0');
  std::memcpy(buffer.data() + 1, source.data(), source.size());
  lookup_variable(buffer.data(), buffer.size(), buffer.data() + 1);

  dos::set_memory_arena(nullptr);
  return 0;
}
