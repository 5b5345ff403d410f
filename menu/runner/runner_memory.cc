/*
 * Allocates the runner's blocks and builds growing texts on them. The first failure is kept in the
 * RunnerMemory and never cleared, so every TextStore sharing that memory stops taking bytes and
 * finishes as null.
 */
#include "menu/runner/runner_memory.h"

#include <cstdlib>

#include "base/exit_status.h"

namespace {

void* plain_alloc(size_t count, size_t size) { return std::calloc(count, size); }
void* plain_grow(void* block, size_t size) { return std::realloc(block, size); }

}  // namespace

RunnerMemory::RunnerMemory(AllocFunction alloc, GrowFunction grow)
    : alloc_(alloc != nullptr ? alloc : plain_alloc), grow_(grow != nullptr ? grow : plain_grow) {}

void* RunnerMemory::fresh(size_t size) {
  void* block = alloc_(1, size);
  if (block == nullptr && failure_ == nullptr) failure_ = kMsgAllocFailed;
  return block;
}

void* RunnerMemory::grow(void* block, size_t new_size) {
  void* grown = grow_(block, new_size);
  if (grown == nullptr && failure_ == nullptr) failure_ = kMsgGrowFailed;
  return grown;
}

RunnerFailure RunnerMemory::failure() const { return RunnerFailure{kExitRunnerNoMemory, failure_}; }

// Without a first block the capacity is 0 and text is null, which store_add and store_finish both
// test before using the store.
TextStore store_begin(RunnerMemory& memory, size_t step) {
  auto* text = static_cast<char*>(memory.fresh(step));
  return TextStore{&memory, text, 0, text != nullptr ? step : 0, step};
}

void store_add(TextStore& store, char byte) {
  if (store.text == nullptr || store.memory->failed()) return;
  // Grows while two bytes are still free: with a step of 16, the byte added at used 14 first
  // enlarges the block to 32. This leaves room for the NUL that store_finish writes.
  if (store.used >= store.capacity - 2) {
    auto* grown = static_cast<char*>(store.memory->grow(store.text, store.capacity + store.step));
    if (grown == nullptr) return;
    store.text = grown;
    store.capacity += store.step;
  }
  store.text[store.used++] = byte;
}

char* store_finish(TextStore& store) {
  char* text = store.text;
  store.text = nullptr;
  if (text != nullptr && store.memory->failed()) {
    std::free(text);
    return nullptr;
  }
  if (text != nullptr) text[store.used] = '\0';
  return text;
}
