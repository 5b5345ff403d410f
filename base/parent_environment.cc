#include "base/parent_environment.h"

#include <cstring>
#include <utility>

namespace {

// The region of an environment grows in paragraphs of 16 bytes and stays
// below 64 KB.
constexpr size_t kParagraphBytes = 16;
constexpr size_t kRegionLimit = 0x1000 * kParagraphBytes;

size_t entry_bytes(const EnvironmentEntry& entry) {
  return entry.name.size() + 1 + entry.value.size() + 1;
}

// A region for `bytes` bytes, or none when it would reach the limit.
std::optional<ParentEnvironment> region_for(const std::vector<EnvironmentEntry>& entries,
                                            size_t spare) {
  size_t bytes = environment_bytes(entries) + spare;
  size_t capacity = (bytes + kParagraphBytes - 1) / kParagraphBytes * kParagraphBytes;
  if (capacity >= kRegionLimit) return std::nullopt;
  return ParentEnvironment(entries, capacity);
}

}  // namespace

std::vector<EnvironmentEntry> environment_entries(const char* const* list) {
  std::vector<EnvironmentEntry> entries;
  for (const char* const* text = list; text != nullptr && *text != nullptr; ++text) {
    const char* equals = std::strchr(*text, '=');
    if (equals == nullptr || equals == *text) continue;
    entries.push_back({std::string(*text, equals), std::string(equals + 1)});
  }
  return entries;
}

size_t environment_bytes(const std::vector<EnvironmentEntry>& entries) {
  size_t bytes = 1;
  for (const EnvironmentEntry& entry : entries) bytes += entry_bytes(entry);
  return bytes;
}

ParentEnvironment::ParentEnvironment(std::vector<EnvironmentEntry> entries, size_t capacity)
    : entries_(std::move(entries)), capacity_(capacity), used_(1) {
  size_t kept = 0;
  while (kept < entries_.size() && used_ + entry_bytes(entries_[kept]) <= capacity_) {
    used_ += entry_bytes(entries_[kept++]);
  }
  entries_.resize(kept);
}

const EnvironmentEntry* ParentEnvironment::find(std::string_view name) const {
  for (const EnvironmentEntry& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

int ParentEnvironment::set(std::string_view text) {
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return -3;
  std::string_view name = text.substr(0, equals);
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    if (entry->name == name) {
      used_ -= entry_bytes(*entry);
      entries_.erase(entry);
      break;
    }
  }
  // An empty value (nothing after the name's '=') leaves the variable
  // removed; a value may itself end in '=' (base64 text does).
  if (equals + 1 == text.size()) return 0;
  // The text, its NUL and the list's final NUL must lie inside the region.
  if (used_ + text.size() >= capacity_) return -1;
  entries_.push_back({std::string(name), std::string(text.substr(equals + 1))});
  used_ += text.size() + 1;
  return 0;
}

InheritedEnvironments inherit_environments(const char* const* list) {
  std::vector<EnvironmentEntry> entries = environment_entries(list);
  return {region_for(entries, kParentEnvironmentSpare), region_for(entries, 0)};
}

InheritedEnvironments& inherited_environments() {
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static InheritedEnvironments environments;
  return environments;
}

ParentEnvironment* find_parent_environment() {
  std::optional<ParentEnvironment>& parent = inherited_environments().parent;
  if (!parent || parent->empty()) return nullptr;
  return &*parent;
}
