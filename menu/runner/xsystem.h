// The shell's own command runner.  It takes a command line apart into
// pipeline stages, does the redirections itself and starts programs
// directly; only internal commands and batch files go to the command
// interpreter (COMSPEC, else /bin/sh).  Pipes are temporary files: the
// stages run one after another.
#pragma once

// Runs the command line (Shift-JIS text, at most 127 bytes, variables
// already expanded) and returns its 16-bit status word: the last stage's
// exit code times 256; 0x007F when the interpreter was needed and did not
// start; 0xFF00 when the program was not found or did not start, or when a
// stage's redirections or the pipe files could not be set up (that stage
// and the ones after it do not run).  Each of these failures is told on
// standard error.  A child that a signal ended has exit code 128 + the
// signal number.  Handles 0 to 9 are back on their own targets when it
// returns.
int xsystem(const char* command_line);

// The same for a line with its value mask (expand_command): the bytes that
// came from a variable's value are data, never command syntax, and reach a
// command interpreter quoted.
int xsystem(const char* command_line, const char* value_mask);

// A stage's run result (an exit code, -1 not found, -2 no interpreter)
// as a status word.
constexpr int status_word(int run_result) {
  if (run_result >= 0) return (run_result & 0xFF) << 8;
  return run_result == -2 ? 0x007F : 0xFF00;
}

// The exit code that a status word carries: its high byte.
constexpr int status_exit_code(int status) { return (status >> 8) & 0xFF; }
