#include "menu/runner/redirection.h"

#include <string>

namespace {

void note_failure(RunState& state, const std::string& subject, const char* reason) {
  state.failure_text = subject;
  state.failure_text += ": ";
  state.failure_text += reason;
}

// The duplication onto handle n as written ("2>&1").
std::string duplication_text(const CommandStage* stage, int n) {
  return {static_cast<char>('0' + n), '>', '&', static_cast<char>('0' + stage->handle_map[n])};
}

// What a failure to save handle n is told under: the redirection or
// duplication that needed it.
std::string save_subject(const CommandStage* stage, int n) {
  if (stage->handle_map[n] != n) return duplication_text(stage, n);
  if (n == 0 && stage->input_file != nullptr) return stage->input_file;
  if (n == 1 && stage->output_file != nullptr) return stage->output_file;
  return "pipe";
}

// Whether the stage changes handle n.
bool changes_handle(const CommandStage* stage, StagePipes pipes, int n) {
  if (stage->handle_map[n] != n) return true;
  if (n == 0) return pipes.input >= 0 || stage->input_file != nullptr;
  if (n == 1) return pipes.output >= 0 || stage->output_file != nullptr;
  return false;
}

// Saves every handle the stage changes, before anything changes.
bool save_handles(RunState& state, CommandStage* stage, StagePipes pipes) {
  for (int n = 0; n < kManagedHandles; ++n) {
    if (!changes_handle(stage, pipes, n)) continue;
    int saved = platform::handle_save(n);
    if (saved == -1) {
      note_failure(state, save_subject(stage, n), platform::handle_error_text());
      return false;
    }
    stage->saved_handles[n] = static_cast<int16_t>(saved);
  }
  return true;
}

// Makes the handle a copy of the private descriptor, which stays open.
bool point_handle(RunState& state, int file, int handle, const std::string& name) {
  if (platform::handle_force(file, handle)) return true;
  note_failure(state, name, platform::handle_error_text());
  return false;
}

// Opens the file onto the handle; the file's own descriptor is closed again.
bool open_onto(RunState& state, const char* path, platform::HandleMode mode, int handle) {
  int file = platform::handle_open(path, mode);
  if (file < 0) {
    note_failure(state, path, platform::handle_error_text());
    return false;
  }
  // A file that got the handle's own number found the handle closed.
  if (file == handle) {
    platform::handle_make_inheritable(handle);
    return true;
  }
  bool pointed = point_handle(state, file, handle, path);
  platform::handle_close(file);
  return pointed;
}

}  // namespace

bool set_up_handles(RunState& state, CommandStage* stage, StagePipes pipes) {
  if (!save_handles(state, stage, pipes)) return false;
  if (pipes.input >= 0 && !point_handle(state, pipes.input, 0, "pipe")) return false;
  if (pipes.output >= 0 && !point_handle(state, pipes.output, 1, "pipe")) return false;
  if (stage->input_file != nullptr && !open_onto(state, stage->input_file, stage->input_mode, 0)) {
    return false;
  }
  if (stage->output_file != nullptr &&
      !open_onto(state, stage->output_file, stage->output_mode, 1)) {
    return false;
  }
  for (int n = 0; n < kManagedHandles; ++n) {
    if (stage->handle_map[n] != n) platform::handle_force(stage->handle_map[n], n);
  }
  return true;
}

void put_back_handles(CommandStage* stage) {
  for (int n = 0; n < kManagedHandles; ++n) {
    stage->saved_handles[n] = static_cast<int16_t>(restore_handle(stage->saved_handles[n], n));
  }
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
