#include "menu/runner/redirection.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/exit_hooks.h"
#include "platform/process.h"
#include "platform/program_files.h"

namespace {

constexpr int kCreateAttempts = 100;

// The value of the variable, or null when it is unset or empty.
const char* non_empty_variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The directory of the pipe files.  A relative one is made absolute, so that
// a stage that changes the current directory (cd) cannot lose the files.
std::string pipe_directory(const RunState& state) {
  const char* variable = non_empty_variable("TMP");
  if (variable == nullptr) variable = non_empty_variable("TMPDIR");
  if (variable == nullptr) variable = state.default_pipe_directory;
  std::string directory;
  if (platform::is_absolute_path(variable) || !platform::current_directory(directory)) {
    return variable;
  }
  directory += platform::kDirectorySeparator;
  directory += variable;
  return directory;
}

void note_failure(RunState& state, const std::string& subject, const char* reason) {
  state.failure_text = subject;
  state.failure_text += ": ";
  state.failure_text += reason;
}

// The directory part of a pipe file's name, for the message.
std::string directory_of(const char* name) {
  std::string text = name;
  size_t end = text.find_last_of(platform::kDirectorySeparator);
  return end == std::string::npos ? "." : text.substr(0, end == 0 ? 1 : end);
}

// The pipe files that exist while a command line runs.  A signal that ends
// the run in the middle of a stage (the terminal closed, a kill) reaches
// the exit hooks but not the end of xsystem, so a signal-safe hook deletes
// them then.  Process-wide: delete_live_pipe_files, that exit hook, reads it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
const char* volatile live_pipe_files[2] = {nullptr, nullptr};

void delete_live_pipe_files() {
  for (const char* volatile& slot : live_pipe_files) {
    const char* name = slot;
    slot = nullptr;
    if (name != nullptr) platform::file_delete(name);
  }
}

void track_pipe_file(const char* name) {
  // Process-wide: the exit hook above is pushed once for the process.
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    platform::push_exit_hook(delete_live_pipe_files, true);
  }
  for (const char* volatile& slot : live_pipe_files) {
    if (slot == nullptr) {
      slot = name;
      return;
    }
  }
}

void untrack_pipe_file(const char* name) {
  for (const char* volatile& slot : live_pipe_files) {
    if (slot == name) slot = nullptr;
  }
}

}  // namespace

char* make_temp_name(RunState& state, const char* name_template) {
  std::string name = pipe_directory(state);
  if (!name.empty() && !platform::is_path_separator(name.back())) {
    name += platform::kDirectorySeparator;
  }
  name += name_template;
  auto* copy = static_cast<char*>(state.memory.fresh(name.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, name.c_str(), name.size() + 1);
  if (!platform::make_unique_name(copy)) {
    std::free(copy);
    return nullptr;
  }
  return copy;
}

int redirect_handle(RunState& state, const char* path, platform::HandleMode mode, int handle) {
  int file = platform::handle_open(path, mode);
  if (file < 0) note_failure(state, path, platform::handle_error_text());
  return attach_handle(state, file, handle, path);
}

int attach_handle(RunState& state, int file, int handle, const char* name) {
  if (file < 0) return -1;
  // A file that got the handle's own number found the handle closed.
  int saved = file == handle ? platform::kHandleClosed : platform::handle_save(handle);
  if (saved == -1) {
    note_failure(state, name, platform::handle_error_text());
    platform::handle_close(file);
    return -1;
  }
  if (file == handle) {
    platform::handle_make_inheritable(handle);
    return saved;
  }
  bool forced = platform::handle_force(file, handle);
  if (!forced) note_failure(state, name, platform::handle_error_text());
  platform::handle_close(file);
  if (!forced) {
    if (saved >= 0) platform::handle_close(saved);
    return -1;
  }
  return saved;
}

int restore_handle(int saved, int handle) {
  if (saved == platform::kHandleClosed) {
    platform::handle_close(handle);
  } else if (saved != -1) {
    platform::handle_put_back(saved, handle);
    platform::handle_close(saved);
  }
  return -1;
}

bool apply_handle_map(RunState& state, CommandStage* stage) {
  for (int n = 0; n < kManagedHandles; ++n) {
    if (stage->handle_map[n] == n) continue;
    int saved = platform::handle_save(n);
    stage->saved_handles[n] = static_cast<int16_t>(saved);
    // Without a saved copy the duplication could not be undone.
    if (saved == -1) {
      const char duplication[] = {static_cast<char>('0' + n), '>', '&',
                                  static_cast<char>('0' + stage->handle_map[n]), '\0'};
      note_failure(state, duplication, platform::handle_error_text());
      return false;
    }
    platform::handle_force(stage->handle_map[n], n);
  }
  return true;
}

void undo_handle_map(CommandStage* stage) {
  for (int n = 0; n < kManagedHandles; ++n) {
    if (stage->handle_map[n] == n) continue;
    stage->saved_handles[n] = static_cast<int16_t>(restore_handle(stage->saved_handles[n], n));
  }
}

PipeFile pipe_file_begin(RunState& state, const char* name_template) {
  return PipeFile{make_temp_name(state, name_template), false};
}

bool pipe_file_create(RunState& state, PipeFile& pipe) {
  if (pipe.name == nullptr) {
    note_failure(state, "cannot make a pipe file in " + pipe_directory(state), "no free name");
    return false;
  }
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    int file = platform::pipe_file_create(pipe.name);
    if (file >= 0) {
      platform::handle_close(file);
      pipe.created = true;
      track_pipe_file(pipe.name);
      return true;
    }
    // Someone took the name since it was made: draw another one.
    if (!platform::handle_exists_error() || !platform::next_unique_name(pipe.name)) break;
  }
  note_failure(state, "cannot make a pipe file in " + directory_of(pipe.name),
               platform::handle_error_text());
  return false;
}

namespace {

int reopen(RunState& state, const PipeFile& pipe, platform::HandleMode mode) {
  if (pipe.name == nullptr || !pipe.created) return -1;
  int file = platform::pipe_file_reopen(pipe.name, mode);
  if (file < 0) note_failure(state, pipe.name, platform::handle_error_text());
  return file;
}

}  // namespace

int pipe_file_open_output(RunState& state, const PipeFile& pipe) {
  return reopen(state, pipe, platform::HandleMode::kWriteTruncate);
}

int pipe_file_open_input(RunState& state, const PipeFile& pipe) {
  return reopen(state, pipe, platform::HandleMode::kRead);
}

void pipe_file_end(PipeFile& pipe) {
  untrack_pipe_file(pipe.name);
  if (pipe.name != nullptr && pipe.created) platform::file_delete(pipe.name);
  std::free(pipe.name);
  pipe.name = nullptr;
  pipe.created = false;
}
