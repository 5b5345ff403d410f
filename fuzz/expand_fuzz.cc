// Variable expansion and the parent environment over arbitrary
// environments: any capacity, any entries (names repeated, values holding
// '='), with or without a start-up copy.
//
// Input layout (every read past the end gives 0):
//   parent capacity in 8-byte steps (0: no parent environment), start-up
//     copy flag, destination size, blank flag
//   the rest, split at NUL bytes: the entries up to an empty string, a
//     NAME=value text for parent_setenv, then the source text to expand
//     (which also gives a name for lookup_variable)
//
// Checked: the expansion stays inside its destination and is terminated;
// a store that succeeded is found again by parent_getenv and leaves the
// list within its capacity; the expansion of a command writes the same
// text, a mask byte of 0 or 1 for each byte, and says it fits exactly when
// a larger buffer gives no longer text.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/environment.h"
#include "base/parent_environment.h"
#include "fuzz/fuzz_support.h"

namespace {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
  // The bytes up to the next NUL (or the end), which is passed over.
  std::string piece() {
    std::string text;
    while (pos_ < size_ && data_[pos_] != 0) text.push_back(static_cast<char>(data_[pos_++]));
    if (pos_ < size_) ++pos_;
    return text;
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

void build_environments(Reader& in, size_t capacity, bool startup) {
  std::vector<std::string> texts;
  for (std::string text = in.piece(); !text.empty(); text = in.piece()) texts.push_back(text);
  std::vector<const char*> list;
  for (const std::string& text : texts) list.push_back(text.c_str());
  list.push_back(nullptr);
  std::vector<EnvironmentEntry> entries = environment_entries(list.data());
  InheritedEnvironments& inherited = inherited_environments();
  inherited = {};
  if (capacity != 0) inherited.parent.emplace(entries, capacity);
  if (startup) inherited.startup.emplace(entries, environment_bytes(entries));
}

// A store that succeeded is read back (a value may hold '=') when no
// earlier entry of the same name stands in the way, and the list stays
// within its region.
void check_store(const std::string& text) {
  size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return;
  std::string name = text.substr(0, equals);
  std::string value = text.substr(equals + 1);
  const ParentEnvironment* parent = find_parent_environment();
  if (value.empty() || parent == nullptr) return;
  int earlier = 0;
  for (const EnvironmentEntry& entry : parent->entries()) earlier += entry.name == name ? 1 : 0;
  if (parent_setenv(text.c_str()) != 0) return;
  if (environment_bytes(parent->entries()) > parent->capacity()) std::abort();
  if (earlier > 1) return;
  BlockValue found = parent_getenv(name.c_str());
  if (found.text == nullptr || found.length != value.size() ||
      std::memcmp(found.text, value.data(), value.size()) != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  Reader in(data, size);
  size_t capacity = in.u8() * size_t{8};
  bool startup = (in.u8() & 1) != 0;
  size_t destination_size = 1 + in.u8() * 2;
  int blank_controls = in.u8() & 1;
  build_environments(in, capacity, startup);
  std::string store = in.piece();
  std::string source = in.rest();

  check_store(store);
  parent_setenv(store.c_str());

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

  inherited_environments() = {};
  return 0;
}
