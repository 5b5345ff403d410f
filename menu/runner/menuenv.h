// Handing the parent environment's changes back to a Linux shell.  A store
// changes the parent environment in place; when the variable MENUENV
// names a file, the end of the run writes there one shell line per changed
// variable, for the calling shell to source:
//   export NAME='value'
//   unset NAME
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/parent_environment.h"

// The variables of an environment as a lookup sees them: a name keeps its
// first value.
std::vector<EnvironmentEntry> first_of_each_name(const std::vector<EnvironmentEntry>& entries);

// A value in single quotes, safe to hand to any POSIX shell.
std::string shell_quote(std::string_view value);
// True for names a shell accepts as variable names.
bool is_shell_identifier(std::string_view name);

// The lines that turn `before` into `after`: changed or new variables in
// the order of `after`, then the removed ones.
std::string menuenv_script(const std::vector<EnvironmentEntry>& before,
                           const std::vector<EnvironmentEntry>& after);

// The parent environment's contents as they stood at one moment.
struct MenuenvSnapshot {
  bool found = false;  // a parent environment was found then
  std::vector<EnvironmentEntry> entries;
};

// The parent environment's contents as they stand now.
MenuenvSnapshot menuenv_snapshot();
// Writes the changes since the snapshot to `path`; false (after a message)
// when the file could not be written.
bool write_menuenv_file(const MenuenvSnapshot& snapshot, const char* path);

// Builds the parent environment from the process environment,
// takes the snapshot and registers the end-of-run writer of MENUENV, which
// tells the changes since then.  Called once at start-up, before any menu
// file is read.
void environment_init();
