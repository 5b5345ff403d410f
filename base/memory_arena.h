// The memory arena of a DOS machine, simulated: a chain of memory blocks in
// 16-byte paragraphs, each behind a one-paragraph header (type byte 'M' or
// 'Z', owner word at offset 1, size word at offset 3), the process records
// (prefix blocks with the parent at offset 16h and the environment at 2Ch),
// and the system version.  A Linux process cannot reach its parent's
// memory, so start-up builds an arena that stands for the parent command
// interpreter and the shell itself; tests build their own arenas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dos {

using Paragraph = uint16_t;

// What a process record tells: the parent's prefix paragraph and the
// environment block's data paragraph (0 when none).
struct ProcessInfo {
  Paragraph parent;
  Paragraph environment;
};

// One block of the chain as its header gives it.  `id` is the paragraph
// where the data begins, one after the header: the block's identity.
struct ArenaBlock {
  char type;  // 'M' more blocks follow, 'Z' the last
  Paragraph owner;
  uint16_t size;  // paragraphs of data
  Paragraph id;
};

struct PlatformVersion {
  uint8_t major;
  uint8_t minor;  // 3.30 has minor 30
};

// Offsets inside a process prefix block.
constexpr size_t kPrefixParent = 0x16;
constexpr size_t kPrefixEnvironment = 0x2C;
constexpr uint16_t kPrefixParagraphs = 16;
// The paragraph of the first header.
constexpr Paragraph kArenaBase = 0x0100;

class MemoryArena {
 public:
  MemoryArena() = default;

  // --- Building -------------------------------------------------------------
  // Appends a block of `paragraphs` owned by `owner` (0: free) and makes it
  // the last one; returns its identity, or 0 when the arena is full.
  Paragraph add_block(Paragraph owner, uint16_t paragraphs);
  // Appends a prefix block owned by itself with the two record words set;
  // returns the process identity, or 0 when the arena is full.
  Paragraph add_process(Paragraph parent, Paragraph environment);
  void set_process_environment(Paragraph process, Paragraph environment);
  void set_own_process(Paragraph process) { own_process_ = process; }
  void set_version(uint8_t major, uint8_t minor) { version_ = {major, minor}; }
  // The identity the next block added will get.
  Paragraph next_block_id() const;
  // Overwrite header fields (tests: broken chains, foreign owners).
  void set_block_owner(Paragraph id, Paragraph owner);
  void set_block_type(Paragraph id, char type);

  // --- The platform operations ----------------------------------------------
  Paragraph own_process() const { return own_process_; }
  // The record of a process; zeros when `process` names no prefix block.
  ProcessInfo process_info(Paragraph process) const;
  // The walk: the first block, then the block after `current`.  False when
  // the header would lie outside the arena.
  bool first_block(ArenaBlock* block) const;
  bool next_block(const ArenaBlock& current, ArenaBlock* next) const;
  // The header in front of the data paragraph `id`, whatever it holds.
  bool block_header(Paragraph id, ArenaBlock* block) const;
  // The data of the block `id`; `capacity` gets its size in bytes (cut at
  // the end of the arena).  Null when `id` lies outside the arena.
  uint8_t* block_data(Paragraph id, size_t* capacity);
  const uint8_t* block_data(Paragraph id, size_t* capacity) const;
  PlatformVersion version() const { return version_; }

 private:
  size_t offset_of(Paragraph paragraph) const;
  bool inside(Paragraph paragraph) const;
  uint16_t word_at(size_t offset) const;
  void set_word_at(size_t offset, uint16_t value);

  std::vector<uint8_t> memory_;  // from paragraph kArenaBase on
  Paragraph last_header_ = 0;    // 0 while the arena is empty
  Paragraph own_process_ = 0;
  PlatformVersion version_ = {5, 0};
};

// The arena in force: the one built at start-up unless a test installed
// another (null puts the start-up one back).
MemoryArena& memory_arena();
void set_memory_arena(MemoryArena* arena);

// Spare bytes given to the simulated parent block beyond what it holds.
constexpr size_t kParentEnvironmentSpare = 256;

// Builds an arena from a process environment (NAME=value strings, null
// ended): a parent command interpreter whose environment block holds every
// variable with a name in the order given, with room for
// kParentEnvironmentSpare more bytes (no block when that reaches 64 KB),
// and the shell as its child with its start-up block; version 5.0.
MemoryArena build_startup_arena(const char* const* environment);
// Makes such an arena the start-up one.
void install_startup_arena(const char* const* environment);

}  // namespace dos
