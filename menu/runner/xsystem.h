// The runner area, on the terminal layer beside the menu files: running a
// command line (pipeline stages, redirections, the program search along
// PATH, internal commands, interpreter lines), storing a chosen value into
// a file or a variable, and the MENUENV file at the end of the run.  Each
// command's state lives in its call.
//
// The shell's own command runner.  It takes a command line apart into
// pipeline stages, does the redirections itself and starts programs
// directly; only internal commands, batch files and lines with shell
// syntax of their own go to the command interpreter (COMSPEC, else
// /bin/sh).  The stages of a pipeline run at the same time, joined by the
// system's pipes, as a shell runs them.
#pragma once

#include <cstddef>
#include <optional>

#include "menu/runner/run_state.h"
#include "menu/runner/runner_memory.h"
#include "platform/process.h"

// What a call may be given besides the line; the defaults serve the shell.
struct RunnerSettings {
  // Where the runner's blocks come from (null: calloc and realloc).
  AllocFunction alloc = nullptr;
  GrowFunction grow = nullptr;
};

// What a command line came to: its status word, or the runner's own
// failure (it could not allocate what the line needs: nothing of the line
// ran, nothing was told, and the caller ends the run with the failure's
// exit code and message).
struct XsystemResult {
  int status = 0;  // the status word; 0 with a failure
  std::optional<RunnerFailure> failure;
};

// Runs the command line (text in the run's encoding, shorter than
// command_room(), variables already expanded): starts every stage, then
// waits for each.  Its status word is the last stage's exit code times
// 256; 0x007F when the interpreter was needed and did not start; 0xFF00
// when the program was not found or did not start, or when the stage's
// redirections or its pipe could not be set up (the other stages still
// run).  Each of these failures is told on standard error.  A child that a
// signal ended has exit code 128 + the signal number.  Handles 0 to 9 are
// back on their own targets when it returns.  The terminal is the caller's
// to hand over (the screen's give_back) before the call.
//
// A line that holds shell syntax the runner does not carry out (';', "&&",
// a parenthesis, "$HOME", '~', ...: line_needs_shell) goes whole to the
// interpreter, as one stage.
//
// value_mask, when given (expand_command), marks the bytes that came from
// a variable's value: they are data, never command syntax, and reach a
// command interpreter beside its script, never in it (shell_line.h).
[[nodiscard]] XsystemResult xsystem(const char* command_line, const char* value_mask = nullptr,
                                    const RunnerSettings& settings = {});

// The room of a command line, its NUL included: as long as the one
// argument that the interpreter's command is (128 KiB on Linux).
inline size_t command_room() { return platform::longest_argument(); }

// A stage's run result (an exit code, -1 not found, -2 no interpreter)
// as a status word.
constexpr int status_word(int run_result) {
  if (run_result >= 0) return (run_result & 0xFF) << 8;
  return run_result == -2 ? 0x007F : 0xFF00;
}

// The exit code that a status word carries: its high byte.
constexpr int status_exit_code(int status) { return (status >> 8) & 0xFF; }
