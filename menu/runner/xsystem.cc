#include "menu/runner/xsystem.h"

#include <utility>

#include "menu/runner/command_stage.h"
#include "menu/runner/program_search.h"
#include "menu/runner/redirection.h"
#include "platform/process.h"

namespace {

constexpr char kWriteTemplate[] = "p1XXXXXX";
constexpr char kReadTemplate[] = "p2XXXXXX";

// Sets up the stage's handles, runs it and puts the handles back.
int run_with_handles(CommandStage* stage, PipeFile& write_pipe, HandleSlots& slots) {
  if (stage->next != nullptr)
    slots.pipe_output = attach_handle(pipe_file_open_output(write_pipe), 1);
  if (stage->input_file != nullptr) {
    slots.input = redirect_handle(stage->input_file, stage->input_mode, 0);
  }
  if (stage->output_file != nullptr) {
    slots.output = redirect_handle(stage->output_file, stage->output_mode, 1);
  }
  apply_handle_map(stage);

  int result = run_stage(stage);

  undo_handle_map(stage);
  slots.input = restore_handle(slots.input, 0);
  slots.output = restore_handle(slots.output, 1);
  slots.pipe_output = restore_handle(slots.pipe_output, 1);
  slots.pipe_input = restore_handle(slots.pipe_input, 0);
  return result;
}

}  // namespace

int xsystem(const char* command_line) { return xsystem(command_line, nullptr); }

int xsystem(const char* command_line, const char* value_mask) {
  split_pipeline(command_line, value_mask);
  PipeFile write_pipe = pipe_file_begin(kWriteTemplate);
  PipeFile read_pipe = pipe_file_begin(kReadTemplate);
  HandleSlots slots;

  platform::run_before_child_hook();
  int result = kRunNotFound;
  for (CommandStage* stage = command_stages; stage != nullptr; stage = stage->next) {
    result = run_with_handles(stage, write_pipe, slots);
    if (stage->next != nullptr) {
      // The file just written becomes the next stage's standard input.
      std::swap(write_pipe, read_pipe);
      slots.pipe_input = attach_handle(pipe_file_open_input(read_pipe), 0);
    }
  }
  platform::run_after_child_hook();

  pipe_file_end(read_pipe);
  pipe_file_end(write_pipe);
  release_command_stages();
  return status_word(result);
}
