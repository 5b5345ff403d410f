#include "menu/runner/xsystem.h"

#include <string>
#include <vector>

#include "base/control_text.h"
#include "menu/runner/command_stage.h"
#include "menu/runner/command_tail.h"
#include "menu/runner/program_search.h"
#include "menu/runner/redirection.h"
#include "menu/runner/shell_line.h"
#include "platform/error_stream.h"
#include "platform/file_handles.h"
#include "platform/process.h"

namespace {

void report_set_up_failure(const RunState& state) {
  platform::error_printf("%s: %s\n", kShellName, quoted_text(state.failure_text.c_str()).c_str());
}

void close_end(int& end) {
  if (end >= 0) platform::handle_close(end);
  end = -1;
}

// The pipe between one stage and the next while the stages start: the
// read end is kept for the next stage, the write end goes to this one.
struct PipeJoin {
  int read_end = -1;
  int write_end = -1;
  bool failed = false;  // no pipe could be made: neither stage starts
};

// Starts one stage on its pipe ends.  A stage whose handles cannot be set
// up does not start: the handles are put back and the reason is told on
// the shell's own standard error.
StageStart start_on_pipes(RunState& state, CommandStage* stage, StagePipes pipes) {
  // The words are taken before the redirections, as a shell expands them.
  std::vector<std::string> arguments = program_arguments(stage->arguments, stage->arguments_mask);
  if (!set_up_handles(state, stage, pipes)) {
    put_back_handles(stage);
    report_set_up_failure(state);
    return StageStart{};
  }
  StageStart start = start_stage(*stage, arguments);
  put_back_handles(stage);
  return start;
}

// Starts the stages left to right, each on the pipe that the one before
// writes into and the pipe that the one after reads, as a shell does.
// Every pipe is taken before the stage's own files are opened; each end
// is closed as soon as the stage that needs it has started, so that a
// reader sees the end of its input when its writers have ended and a
// writer whose reader has gone is ended by SIGPIPE.  A stage that cannot
// start counts as a stage that gave 255 (the interpreter's, 127); the
// others still run.
std::vector<StageStart> start_stages(RunState& state, const StageList& stages) {
  std::vector<StageStart> starts;
  PipeJoin before;  // the pipe into this stage
  for (CommandStage* stage = stages.get(); stage != nullptr; stage = stage->next) {
    PipeJoin after;
    if (stage->next != nullptr && !platform::pipe_open(after.read_end, after.write_end)) {
      after.failed = true;
      state.failure_text = std::string("pipe: ") + platform::handle_error_text();
      report_set_up_failure(state);
    }
    if (before.failed || after.failed) {
      starts.emplace_back();
    } else {
      starts.push_back(start_on_pipes(state, stage, StagePipes{before.read_end, after.write_end}));
    }
    close_end(before.read_end);
    close_end(after.write_end);
    before = after;
  }
  return starts;
}

// Starts every stage, then waits for each; the last stage's result is the
// line's.
int run_pipeline(RunState& state, const StageList& stages) {
  std::vector<StageStart> starts = start_stages(state, stages);
  int result = kRunNotFound;
  for (const StageStart& start : starts) result = finish_stage(start);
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
  RunState state{RunnerMemory(settings.alloc, settings.grow), {}};
  // What the line needs is taken before anything runs: a failure ends the
  // call with nothing done.
  StageList stages = split_pipeline(state.memory, command_line, value_mask);
  XsystemResult result;
  if (state.memory.failed()) {
    result.failure = state.memory.failure();
  } else {
    result.status = status_word(run_pipeline(state, stages));
  }
  return result;
}
