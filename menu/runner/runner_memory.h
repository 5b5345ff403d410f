// The command runner's memory: every block one call of xsystem takes comes
// from its RunnerMemory.  A block that cannot be had is not the end of the
// program: it is noted, null is returned, and xsystem hands the failure to
// its caller, which ends the run with exit code 1 and the message.
#pragma once

#include <cstddef>

inline constexpr char kMsgAllocFailed[] = "xsystem: Out of memory.!\n";
inline constexpr char kMsgGrowFailed[] = "xsystem: Out of memory!.\n";

// Where blocks come from; tests put in ones that fail.
using AllocFunction = void* (*)(size_t count, size_t size);
using GrowFunction = void* (*)(void* block, size_t size);

// The runner could not allocate: the exit code and the message that end
// the run (kExitRunnerNoMemory, one of the two messages above).
struct RunnerFailure {
  int exit_code;
  const char* message;
};

class RunnerMemory {
 public:
  // Null functions stand for calloc and realloc.
  explicit RunnerMemory(AllocFunction alloc = nullptr, GrowFunction grow = nullptr);

  // A zero-filled block of size bytes; null (noted) when none was had.
  void* fresh(size_t size);
  // The block enlarged to new_size bytes, its contents preserved; null
  // (noted; the block is unchanged and still the caller's) when it could
  // not be enlarged.
  void* grow(void* block, size_t new_size);

  bool failed() const { return failure_ != nullptr; }
  // The first failure of this memory; only when failed().
  RunnerFailure failure() const;

 private:
  AllocFunction alloc_;
  GrowFunction grow_;
  const char* failure_ = nullptr;  // the message of the first failure
};

// A text that grows in fixed steps, always with room for its terminating
// NUL.  Once its memory has failed it takes no more bytes (what it holds
// stays valid) and finishes as null.
struct TextStore {
  RunnerMemory* memory;
  char* text;  // null when the first block was not had
  size_t used;
  size_t capacity;
  size_t step;
};

TextStore store_begin(RunnerMemory& memory, size_t step);
void store_add(TextStore& store, char byte);
// Terminates the text and hands it over (the caller frees it); null, the
// text released, when the store's memory failed.
char* store_finish(TextStore& store);
