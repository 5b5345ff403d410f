#include "menu/runner/menuenv.h"

#include <cstring>
#include <optional>
#include <string>

#include "base/control_text.h"
#include "platform/error_stream.h"
#include "platform/exit_hooks.h"
#include "platform/file_replacement.h"
#include "platform/own_environment.h"
#include "platform/process.h"

namespace {

// The snapshot taken at start-up and the file it is told into.
// Process-wide: write_menuenv_at_exit, an exit hook, reads it.
struct MenuenvAtExit {
  MenuenvSnapshot snapshot;
  std::string path;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
MenuenvAtExit menuenv_at_exit;

const EnvironmentEntry* find_entry(const std::vector<EnvironmentEntry>& entries,
                                   const std::string& name) {
  for (const EnvironmentEntry& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

void write_menuenv_at_exit() {
  const MenuenvAtExit& told = menuenv_at_exit;
  if (!told.path.empty()) write_menuenv_file(told.snapshot, told.path.c_str());
}

}  // namespace

std::vector<EnvironmentEntry> first_of_each_name(const std::vector<EnvironmentEntry>& entries) {
  std::vector<EnvironmentEntry> first;
  for (const EnvironmentEntry& entry : entries) {
    if (find_entry(first, entry.name) == nullptr) first.push_back(entry);
  }
  return first;
}

std::string shell_quote(std::string_view value) {
  std::string quoted = "'";
  for (char c : value) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

bool is_shell_identifier(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

std::string menuenv_script(const std::vector<EnvironmentEntry>& before,
                           const std::vector<EnvironmentEntry>& after) {
  std::string script;
  for (const EnvironmentEntry& entry : after) {
    if (!is_shell_identifier(entry.name)) continue;
    const EnvironmentEntry* old = find_entry(before, entry.name);
    if (old != nullptr && old->value == entry.value) continue;
    script += "export " + entry.name + "=" + shell_quote(entry.value) + "\n";
  }
  for (const EnvironmentEntry& entry : before) {
    if (!is_shell_identifier(entry.name) || find_entry(after, entry.name) != nullptr) continue;
    script += "unset " + entry.name + "\n";
  }
  return script;
}

MenuenvSnapshot menuenv_snapshot() {
  MenuenvSnapshot snapshot;
  const ParentEnvironment* parent = find_parent_environment();
  snapshot.found = parent != nullptr;
  if (parent != nullptr) snapshot.entries = first_of_each_name(parent->entries());
  return snapshot;
}

bool write_menuenv_file(const MenuenvSnapshot& snapshot, const char* path) {
  // The environment found at start is read again, not searched afresh: one
  // that stores emptied tells every variable removed.
  std::vector<EnvironmentEntry> now;
  const std::optional<ParentEnvironment>& parent = inherited_environments().parent;
  if (snapshot.found && parent) now = first_of_each_name(parent->entries());
  std::string script = menuenv_script(snapshot.entries, now);
  // Written whole or not at all, readable by the user only (a hidden
  // field's text may be in it): a run that cannot write it leaves the file
  // as it was, and a link planted at the path is replaced, not followed.
  // The calling shell reads it at once, so no disk wait for a crash.
  int error =
      platform::replace_file(path, script.data(), script.size(),
                             platform::NewFileAccess::kOwnerOnly, platform::NewFileSync::kUnsynced);
  bool written = error == 0;
  if (!written) {
    platform::error_printf("%s: %s\n", quoted_text(path).c_str(), std::strerror(error));
  }
  return written;
}

void environment_init() {
  inherited_environments() = inherit_environments(platform::env_list());
  MenuenvAtExit& told = menuenv_at_exit;
  told.snapshot = menuenv_snapshot();
  const char* path = platform::env_get("MENUENV");
  told.path = path != nullptr ? path : "";
  // Commands may change the shell's directory (cd): a relative name is
  // taken from the directory the run begins in.
  std::string directory;
  if (!told.path.empty() && told.path[0] != '/' && platform::current_directory(directory)) {
    told.path = directory + "/" + told.path;
  }
  if (!told.path.empty()) platform::push_exit_hook(write_menuenv_at_exit, false);
}
