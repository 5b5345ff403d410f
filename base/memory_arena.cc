#include "base/memory_arena.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace dos {
namespace {

constexpr size_t kParagraphBytes = 16;
// Paragraph numbers are 16 bits: the arena ends at the top of that space.
constexpr size_t kArenaParagraphs = 0x10000 - kArenaBase;
// Header fields.
constexpr size_t kHeaderType = 0;
constexpr size_t kHeaderOwner = 1;
constexpr size_t kHeaderSize = 3;

// The simulated arena: the exit hook that writes MENUENV reads the parent
// environment in it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
MemoryArena* installed_arena = nullptr;

MemoryArena& startup_arena() {
  static MemoryArena arena;
  return arena;
}

}  // namespace

size_t MemoryArena::offset_of(Paragraph paragraph) const {
  return (static_cast<size_t>(paragraph) - kArenaBase) * kParagraphBytes;
}

bool MemoryArena::inside(Paragraph paragraph) const {
  return paragraph >= kArenaBase && offset_of(paragraph) + kParagraphBytes <= memory_.size();
}

uint16_t MemoryArena::word_at(size_t offset) const {
  return static_cast<uint16_t>(memory_[offset] | (memory_[offset + 1] << 8));
}

void MemoryArena::set_word_at(size_t offset, uint16_t value) {
  memory_[offset] = static_cast<uint8_t>(value & 0xFF);
  memory_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

Paragraph MemoryArena::add_block(Paragraph owner, uint16_t paragraphs) {
  size_t used = memory_.size() / kParagraphBytes;
  if (used + 1 + paragraphs > kArenaParagraphs) return 0;
  if (last_header_ != 0) memory_[offset_of(last_header_) + kHeaderType] = 'M';
  Paragraph header = static_cast<Paragraph>(kArenaBase + used);
  memory_.resize((used + 1 + paragraphs) * kParagraphBytes, 0);
  size_t at = offset_of(header);
  memory_[at + kHeaderType] = 'Z';
  set_word_at(at + kHeaderOwner, owner);
  set_word_at(at + kHeaderSize, paragraphs);
  last_header_ = header;
  return static_cast<Paragraph>(header + 1);
}

Paragraph MemoryArena::add_process(Paragraph parent, Paragraph environment) {
  // The owner of a prefix block is the process itself: its own identity,
  // which is the header's paragraph plus one.
  Paragraph id = add_block(next_block_id(), kPrefixParagraphs);
  if (id == 0) return 0;
  size_t at = offset_of(id);
  set_word_at(at + kPrefixParent, parent);
  set_word_at(at + kPrefixEnvironment, environment);
  return id;
}

void MemoryArena::set_process_environment(Paragraph process, Paragraph environment) {
  size_t capacity = 0;
  if (block_data(process, &capacity) == nullptr || capacity < kPrefixEnvironment + 2) return;
  set_word_at(offset_of(process) + kPrefixEnvironment, environment);
}

Paragraph MemoryArena::next_block_id() const {
  return static_cast<Paragraph>(kArenaBase + memory_.size() / kParagraphBytes + 1);
}

void MemoryArena::set_block_owner(Paragraph id, Paragraph owner) {
  if (id == 0 || !inside(static_cast<Paragraph>(id - 1))) return;
  set_word_at(offset_of(static_cast<Paragraph>(id - 1)) + kHeaderOwner, owner);
}

void MemoryArena::set_block_type(Paragraph id, char type) {
  if (id == 0 || !inside(static_cast<Paragraph>(id - 1))) return;
  memory_[offset_of(static_cast<Paragraph>(id - 1)) + kHeaderType] = static_cast<uint8_t>(type);
}

ProcessInfo MemoryArena::process_info(Paragraph process) const {
  size_t capacity = 0;
  if (block_data(process, &capacity) == nullptr || capacity < kPrefixEnvironment + 2) {
    return {0, 0};
  }
  size_t at = offset_of(process);
  return {word_at(at + kPrefixParent), word_at(at + kPrefixEnvironment)};
}

bool MemoryArena::block_header(Paragraph id, ArenaBlock* block) const {
  if (id == 0 || !inside(static_cast<Paragraph>(id - 1))) return false;
  size_t at = offset_of(static_cast<Paragraph>(id - 1));
  block->type = static_cast<char>(memory_[at + kHeaderType]);
  block->owner = word_at(at + kHeaderOwner);
  block->size = word_at(at + kHeaderSize);
  block->id = id;
  return true;
}

bool MemoryArena::first_block(ArenaBlock* block) const {
  return block_header(static_cast<Paragraph>(kArenaBase + 1), block);
}

bool MemoryArena::next_block(const ArenaBlock& current, ArenaBlock* next) const {
  size_t id = static_cast<size_t>(current.id) + current.size + 1;
  if (id > 0xFFFF) return false;
  return block_header(static_cast<Paragraph>(id), next);
}

const uint8_t* MemoryArena::block_data(Paragraph id, size_t* capacity) const {
  ArenaBlock header;
  if (!block_header(id, &header) || !inside(id)) {
    *capacity = 0;
    return nullptr;
  }
  size_t at = offset_of(id);
  size_t wanted = static_cast<size_t>(header.size) * kParagraphBytes;
  *capacity = std::min(wanted, memory_.size() - at);
  return memory_.data() + at;
}

uint8_t* MemoryArena::block_data(Paragraph id, size_t* capacity) {
  return const_cast<uint8_t*>(std::as_const(*this).block_data(id, capacity));
}

MemoryArena& memory_arena() { return installed_arena ? *installed_arena : startup_arena(); }

void set_memory_arena(MemoryArena* arena) { installed_arena = arena; }

namespace {

// The strings a DOS environment could hold, as one list: NAME=value NUL
// ... NUL.  A name ends at the first '='; strings without a name stay out.
std::string dos_environment_list(const char* const* environment) {
  std::string list;
  for (const char* const* entry = environment; entry && *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr || equals == *entry) continue;
    list.append(*entry);
    list.push_back('\0');
  }
  list.push_back('\0');
  return list;
}

// A block of `owner` holding `list` with `spare` more bytes; 0 when it would
// reach 64 KB.
Paragraph add_environment_block(MemoryArena& arena, Paragraph owner, const std::string& list,
                                size_t spare) {
  size_t paragraphs = (list.size() + spare + kParagraphBytes - 1) / kParagraphBytes;
  if (paragraphs >= 0x1000) return 0;
  Paragraph id = arena.add_block(owner, static_cast<uint16_t>(paragraphs));
  if (id == 0) return 0;
  size_t capacity = 0;
  uint8_t* data = arena.block_data(id, &capacity);
  std::memcpy(data, list.data(), list.size());
  return id;
}

}  // namespace

MemoryArena build_startup_arena(const char* const* environment) {
  MemoryArena arena;
  std::string list = dos_environment_list(environment);
  // The command interpreter: its prefix (it is its own parent, as the first
  // interpreter is), then its environment.
  Paragraph parent = arena.add_process(arena.next_block_id(), 0);
  arena.set_process_environment(
      parent, add_environment_block(arena, parent, list, kParentEnvironmentSpare));
  // The shell: the copy of the environment made when it was started, then
  // its prefix; the copy belongs to the shell.
  Paragraph startup_block = add_environment_block(arena, 0, list, 0);
  Paragraph shell = arena.add_process(parent, startup_block);
  if (startup_block != 0) arena.set_block_owner(startup_block, shell);
  arena.set_own_process(shell);
  return arena;
}

void install_startup_arena(const char* const* environment) {
  startup_arena() = build_startup_arena(environment);
}

}  // namespace dos
