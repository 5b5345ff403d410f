#include "menu/runner/runner_memory.h"

#include <cstdlib>

#include "base/exit_status.h"

namespace {

void* plain_alloc(size_t count, size_t size) { return std::calloc(count, size); }
void* plain_grow(void* block, size_t size) { return std::realloc(block, size); }

AllocFunction alloc_function = plain_alloc;
GrowFunction grow_function = plain_grow;

}  // namespace

void* alloc_or_die(size_t size) {
  void* block = alloc_function(1, size);
  if (block == nullptr) exit_with_message(kExitRunnerNoMemory, kMsgAllocFailed);
  return block;
}

void* grow_or_die(void* block, size_t new_size) {
  void* grown = grow_function(block, new_size);
  if (grown == nullptr) exit_with_message(kExitRunnerNoMemory, kMsgGrowFailed);
  return grown;
}

TextStore store_begin(size_t step) {
  return TextStore{static_cast<char*>(alloc_or_die(step)), 0, step, step};
}

void store_add(TextStore& store, char byte) {
  if (store.used >= store.capacity - 2) {
    store.capacity += store.step;
    store.text = static_cast<char*>(grow_or_die(store.text, store.capacity));
  }
  store.text[store.used++] = byte;
}

char* store_finish(TextStore& store) {
  store.text[store.used] = '\0';
  char* text = store.text;
  store.text = nullptr;
  return text;
}

void set_runner_allocator(AllocFunction alloc, GrowFunction grow) {
  alloc_function = alloc != nullptr ? alloc : plain_alloc;
  grow_function = grow != nullptr ? grow : plain_grow;
}
