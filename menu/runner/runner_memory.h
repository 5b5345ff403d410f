// The command runner's memory: every block it takes comes from here, and a
// failure ends the program with exit code 1.
#pragma once

#include <cstddef>

inline constexpr char kMsgAllocFailed[] = "xsystem: Out of memory.!\n";
inline constexpr char kMsgGrowFailed[] = "xsystem: Out of memory!.\n";

// A zero-filled block of size bytes.
void* alloc_or_die(size_t size);

// The block enlarged to new_size bytes, its contents preserved.
void* grow_or_die(void* block, size_t new_size);

// A text that grows in fixed steps, always with room for its terminating NUL.
struct TextStore {
  char* text;
  size_t used;
  size_t capacity;
  size_t step;
};

TextStore store_begin(size_t step);
void store_add(TextStore& store, char byte);
// Terminates the text and hands it over; the caller frees it.
char* store_finish(TextStore& store);

// Tests replace the allocator to make it fail; null puts back calloc/realloc.
using AllocFunction = void* (*)(size_t count, size_t size);
using GrowFunction = void* (*)(void* block, size_t size);
void set_runner_allocator(AllocFunction alloc, GrowFunction grow);
