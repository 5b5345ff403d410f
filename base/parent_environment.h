// The environment of the command interpreter that started the shell: an
// ordered list of NAME=value strings in a region of fixed byte capacity,
// which stores change in place.  A Linux process cannot reach its parent's
// memory, so start-up builds one from the process environment; the end of
// the run can hand its changes back (menu/runner/menuenv.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct EnvironmentEntry {
  std::string name;
  std::string value;
};

// The strings of a null-ended NAME=value list that have a name, in their
// order, each split at its first '=' (a value may hold more).
std::vector<EnvironmentEntry> environment_entries(const char* const* list);

// The bytes a list takes in its region: each NAME=value and its NUL, and
// the NUL of the empty string that ends the list.
size_t environment_bytes(const std::vector<EnvironmentEntry>& entries);

class ParentEnvironment {
 public:
  // `entries` in a region of `capacity` bytes; the entries after the last
  // one that fits before the list's end are left out.
  ParentEnvironment(std::vector<EnvironmentEntry> entries, size_t capacity);

  const std::vector<EnvironmentEntry>& entries() const { return entries_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return entries_.empty(); }

  // The first entry named `name` (compared byte for byte), or null.
  const EnvironmentEntry* find(std::string_view name) const;

  // Replaces NAME=value: the first entry with the same name is removed, and
  // the text is added at the end unless its value is empty.  Returns 0
  // done, -1 no space (the old entry stays removed), -3 the text has no
  // '='.
  int set(std::string_view text);

 private:
  std::vector<EnvironmentEntry> entries_;
  size_t capacity_;
  size_t used_;  // environment_bytes(entries_)
};

// What the shell reads besides its own environment: the parent's, which
// stores change, and the copy it was started with, which lookups read
// while no parent environment is found.  Either may be missing.
struct InheritedEnvironments {
  std::optional<ParentEnvironment> parent;
  std::optional<ParentEnvironment> startup;
};

// Spare bytes the parent's region has beyond what it holds at start.
constexpr size_t kParentEnvironmentSpare = 256;

// The environments inherited from the process environment `list`: the
// parent's region holds the list and kParentEnvironmentSpare more bytes,
// the start-up copy the list alone, each rounded up to 16 bytes; a region
// that would reach 64 KB is missing.
InheritedEnvironments inherit_environments(const char* const* list);

// The environments in force: those start-up installs, or a test's.
InheritedEnvironments& inherited_environments();

// The parent environment, searched afresh each call: null when there is
// none or when it holds no variable (an empty list is not taken for an
// environment).
ParentEnvironment* find_parent_environment();
