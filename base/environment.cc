#include "base/environment.h"

#include <cstring>

#include "base/memory_arena.h"
#include "base/variables.h"
#include "platform/own_environment.h"

namespace {

// One block's bytes as the arena gives them.
struct BlockBytes {
  uint8_t* data;  // null when the block lies outside the arena
  size_t capacity;
};

BlockBytes bytes_of(EnvironmentBlock block) {
  BlockBytes bytes{nullptr, 0};
  bytes.data = dos::memory_arena().block_data(block, &bytes.capacity);
  return bytes;
}

// Length of the string at `offset`, bounded by the end of the block.
size_t string_length(const BlockBytes& bytes, size_t offset) {
  const void* end = std::memchr(bytes.data + offset, '\0', bytes.capacity - offset);
  if (end == nullptr) return bytes.capacity - offset;
  return static_cast<size_t>(static_cast<const uint8_t*>(end) - (bytes.data + offset));
}

// Offset of the empty string that ends the list, or the capacity when the
// list runs to the end of the block without one.
size_t list_end(const BlockBytes& bytes) {
  size_t offset = 0;
  while (offset < bytes.capacity && bytes.data[offset] != '\0') {
    offset += string_length(bytes, offset) + 1;
  }
  return offset < bytes.capacity ? offset : bytes.capacity;
}

// The first block owned by `process` that is not its own prefix block and
// that `accept` takes, walking the chain up to its 'Z' block; 0 when none.
template <typename Accept>
EnvironmentBlock walk_owned_blocks(ProcessId process, Accept accept) {
  const dos::MemoryArena& arena = dos::memory_arena();
  dos::ArenaBlock block;
  for (bool ok = arena.first_block(&block); ok; ok = arena.next_block(block, &block)) {
    if (block.owner == process && block.id != process && accept(block.id)) return block.id;
    if (block.type == 'Z') break;
  }
  return 0;
}

}  // namespace

ProcessId shell_parent_process() {
  const dos::MemoryArena& arena = dos::memory_arena();
  return arena.process_info(arena.own_process()).parent;
}

EnvironmentBlock find_parent_environment(ProcessId process) {
  const dos::MemoryArena& arena = dos::memory_arena();
  EnvironmentBlock named = arena.process_info(process).environment;
  dos::PlatformVersion version = arena.version();
  if (version.major == 3 && version.minor > 10) {
    EnvironmentBlock found = walk_owned_blocks(
        process, [named](EnvironmentBlock id) { return id != named && is_environment_block(id); });
    if (found != 0) return found;
    if (named == 0) return 0;
    return is_environment_block(named) ? named : 0;
  }
  if (named != 0) return is_environment_block(named) ? named : 0;
  return walk_owned_blocks(process, [](EnvironmentBlock) { return true; });
}

bool is_environment_block(EnvironmentBlock block) {
  dos::ArenaBlock header;
  if (!dos::memory_arena().block_header(block, &header) || header.size >= 0x1000) {
    return false;
  }
  BlockBytes bytes = bytes_of(block);
  if (bytes.data == nullptr || bytes.capacity == 0) return false;
  if (bytes.data[0] == '=' || bytes.data[0] == '\0') return false;
  // A name ends at its first '=': every string needs one, and a value may
  // hold more (a value stored from a menu, a path list of NAME=value pairs).
  bool named = false;
  for (size_t i = 0; i < bytes.capacity; ++i) {
    if (bytes.data[i] == '=') {
      named = true;
    } else if (bytes.data[i] == '\0') {
      if (!named) return false;
      if (i + 1 < bytes.capacity && bytes.data[i + 1] == '\0') return true;
      named = false;
    }
  }
  return false;
}

BlockValue parent_getenv(const char* name, ProcessId process) {
  EnvironmentBlock block = find_parent_environment(process);
  if (block == 0) {
    const dos::MemoryArena& arena = dos::memory_arena();
    block = arena.process_info(arena.own_process()).environment;
  }
  BlockBytes bytes = bytes_of(block);
  if (bytes.data == nullptr) return {nullptr, 0};
  // No variable's name holds a '=' (its first one ends the name).
  if (std::strchr(name, '=') != nullptr) return {nullptr, 0};
  size_t name_length = std::strlen(name);
  size_t offset = 0;
  while (offset < bytes.capacity && bytes.data[offset] != '\0') {
    const uint8_t* entry = bytes.data + offset;
    if (offset + name_length < bytes.capacity && entry[name_length] == '=' &&
        std::memcmp(entry, name, name_length) == 0) {
      size_t value = offset + name_length + 1;
      return {reinterpret_cast<const char*>(bytes.data + value),
              value < bytes.capacity ? string_length(bytes, value) : 0};
    }
    offset += string_length(bytes, offset) + 1;
  }
  return {nullptr, 0};
}

int parent_setenv(const char* text, ProcessId process) {
  EnvironmentBlock block = find_parent_environment(process);
  if (block == 0) return -2;
  const char* equals = std::strchr(text, '=');
  if (equals == nullptr) return -3;
  size_t prefix = static_cast<size_t>(equals - text) + 1;
  BlockBytes bytes = bytes_of(block);
  size_t end = list_end(bytes);
  // A list without its empty string (a block taken without the validity
  // test) is left as it is: nothing can be added in bounds.
  if (end >= bytes.capacity) return -1;
  for (size_t offset = 0; offset < end;) {
    size_t length = string_length(bytes, offset);
    if (length >= prefix && std::memcmp(bytes.data + offset, text, prefix) == 0) {
      // Move the later strings and the empty string down over this one.
      size_t next = offset + length + 1;
      std::memmove(bytes.data + offset, bytes.data + next, end + 1 - next);
      end -= next - offset;
      break;
    }
    offset += length + 1;
  }
  // An empty value (nothing after the name's '=') leaves the variable
  // removed; a value may itself end in '=' (base64 text does).
  if (equals[1] == '\0') return 0;
  size_t text_length = std::strlen(text);
  if (end + text_length + 1 >= bytes.capacity) return -1;
  std::memcpy(bytes.data + end, text, text_length + 1);
  bytes.data[end + text_length + 1] = '\0';
  return 0;
}

VariableValue find_variable(const char* name) {
  if (std::strchr(name, '=') != nullptr) return {nullptr, 0};
  BlockValue parent = parent_getenv(name, shell_parent_process());
  if (parent.text != nullptr) return {parent.text, parent.length};
  const char* own = platform::env_get(name);
  if (own != nullptr) return {own, std::strlen(own)};
  return {nullptr, 0};
}

bool lookup_variable(char* destination, size_t size, char* name) {
  for (char* p = name; *p; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  }
  VariableValue value = find_variable(name);
  if (value.text == nullptr) return false;
  if (size == 0) return true;
  size_t length = value.length < size ? value.length : size - 1;
  std::memmove(destination, value.text, length);
  destination[length] = '\0';
  return true;
}

namespace {

// The expansion underneath expand_variables and expand_command; the mask
// may be null.  False when the output was cut.
bool expand_into(char* destination, char* mask, size_t size, const char* source, int blank_controls,
                 char esc_mark) {
  size_t out = 0;
  const char* p = source;
  bool complete = true;
  while (*p != '\0') {
    const char* close = nullptr;
    if (*p == esc_mark && p[1] == '(') close = std::strchr(p + 2, ')');
    if (close != nullptr) {
      char name[kVariableNameMax + 1];
      size_t name_length = static_cast<size_t>(close - (p + 2));
      if (name_length > kVariableNameMax) name_length = kVariableNameMax;
      std::memcpy(name, p + 2, name_length);
      name[name_length] = '\0';
      for (char* n = name; *n; ++n) {
        if (*n >= 'a' && *n <= 'z') *n = static_cast<char>(*n - 'a' + 'A');
      }
      VariableValue value = find_variable(name);
      size_t length = value.text != nullptr ? value.length : 0;
      if (length > size - 1 - out) {
        length = size - 1 - out;
        complete = false;
      }
      if (length > 0) {
        std::memmove(destination + out, value.text, length);
        if (mask != nullptr) std::memset(mask + out, 1, length);
      }
      out += length;
      if (!complete) break;
      p = close + 1;
      continue;
    }
    if (out + 1 >= size) {
      complete = false;
      break;
    }
    unsigned char byte = static_cast<unsigned char>(*p++);
    if (blank_controls == 1 && (byte < 0x20 || byte == 0x7F)) byte = ' ';
    if (mask != nullptr) mask[out] = 0;
    destination[out++] = static_cast<char>(byte);
  }
  destination[out] = '\0';
  if (mask != nullptr) mask[out] = 0;
  return complete;
}

}  // namespace

char* expand_variables(char* destination, size_t size, const char* source, int blank_controls,
                       char esc_mark) {
  if (size == 0) return destination;
  expand_into(destination, nullptr, size, source, blank_controls, esc_mark);
  return destination;
}

bool expand_command(char* destination, char* value_mask, size_t size, const char* source,
                    int blank_controls, char esc_mark) {
  if (size == 0) return false;
  return expand_into(destination, value_mask, size, source, blank_controls, esc_mark);
}
