#include "menu/runner/xsystem.h"

#include <string>
#include <utility>
#include <vector>

#include "menu/runner/command_stage.h"
#include "menu/runner/command_tail.h"
#include "menu/runner/program_search.h"
#include "menu/runner/redirection.h"
#include "menu/runner/shell_line.h"
#include "menu/terminal/control_text.h"
#include "platform/error_stream.h"
#include "platform/process.h"

namespace {

constexpr char kWriteTemplate[] = "p1XXXXXX";
constexpr char kReadTemplate[] = "p2XXXXXX";

void report_set_up_failure(const RunState& state) {
  platform::error_printf("%s: %s\n", kShellName, quoted_text(state.failure_text.c_str()).c_str());
}

// Sets up the stage's handles; false when one of them could not be.
bool set_up_handles(RunState& state, CommandStage* stage, const PipeFile& write_pipe,
                    HandleSlots& slots) {
  if (stage->next != nullptr) {
    slots.pipe_output =
        attach_handle(state, pipe_file_open_output(state, write_pipe), 1, write_pipe.name);
    if (slots.pipe_output == -1) return false;
  }
  if (stage->input_file != nullptr) {
    slots.input = redirect_handle(state, stage->input_file, stage->input_mode, 0);
    if (slots.input == -1) return false;
  }
  if (stage->output_file != nullptr) {
    slots.output = redirect_handle(state, stage->output_file, stage->output_mode, 1);
    if (slots.output == -1) return false;
  }
  return apply_handle_map(state, stage);
}

void put_back_handles(CommandStage* stage, HandleSlots& slots) {
  undo_handle_map(stage);
  slots.input = restore_handle(slots.input, 0);
  slots.output = restore_handle(slots.output, 1);
  slots.pipe_output = restore_handle(slots.pipe_output, 1);
  slots.pipe_input = restore_handle(slots.pipe_input, 0);
}

// Runs the stages in turn.  A stage whose handles cannot be set up is not
// run, nor is any stage after it: the handles are put back, the reason is
// told on the shell's own standard error, and the line counts as a command
// that could not run.
int run_stages(RunState& state, const StageList& stages, PipeFile& write_pipe,
               PipeFile& read_pipe) {
  HandleSlots slots;
  int result = kRunNotFound;
  for (CommandStage* stage = stages.get(); stage != nullptr; stage = stage->next) {
    std::vector<std::string> arguments = program_arguments(stage->arguments, stage->arguments_mask);
    if (!set_up_handles(state, stage, write_pipe, slots)) {
      put_back_handles(stage, slots);
      report_set_up_failure(state);
      return kRunNotFound;
    }
    result = run_stage(*stage, arguments);
    put_back_handles(stage, slots);
    if (stage->next != nullptr) {
      // The file just written becomes the next stage's standard input.
      std::swap(write_pipe, read_pipe);
      slots.pipe_input =
          attach_handle(state, pipe_file_open_input(state, read_pipe), 0, read_pipe.name);
      if (slots.pipe_input == -1) {
        report_set_up_failure(state);
        return kRunNotFound;
      }
    }
  }
  return result;
}

// Runs the stages with the two pipe files, whose names are made already.
int run_pipeline(RunState& state, const StageList& stages, PipeFile& write_pipe,
                 PipeFile& read_pipe) {
  platform::run_before_child_hook();
  int result = kRunNotFound;
  // Both pipe files are made before anything runs, so that a pipeline
  // that cannot have them does not run at all.
  bool piped = stages->next != nullptr;
  if (piped && (!pipe_file_create(state, write_pipe) || !pipe_file_create(state, read_pipe))) {
    report_set_up_failure(state);
  } else {
    result = run_stages(state, stages, write_pipe, read_pipe);
  }
  platform::run_after_child_hook();
  return result;
}

}  // namespace

XsystemResult xsystem(const char* command_line, const char* value_mask,
                      const RunnerSettings& settings) {
  // Shell syntax that the runner does not carry out: the whole line goes
  // to the interpreter.
  if (line_needs_shell(command_line, value_mask)) {
    return XsystemResult{status_word(run_line_in_shell(command_line, value_mask)), std::nullopt};
  }
  RunState state{RunnerMemory(settings.alloc, settings.grow), settings.default_pipe_directory, {}};
  // What the line needs is taken before anything runs: a failure ends the
  // call with nothing done.
  StageList stages = split_pipeline(state.memory, command_line, value_mask);
  PipeFile write_pipe = pipe_file_begin(state, kWriteTemplate);
  PipeFile read_pipe = pipe_file_begin(state, kReadTemplate);
  XsystemResult result;
  if (state.memory.failed()) {
    result.failure = state.memory.failure();
  } else {
    result.status = status_word(run_pipeline(state, stages, write_pipe, read_pipe));
  }
  pipe_file_end(read_pipe);
  pipe_file_end(write_pipe);
  return result;
}
