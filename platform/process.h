// Starting a program and waiting for it, and the other process facts the
// command runner needs: the option switch character, the default command
// interpreter, the current directory.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Starts the program file at path with the argument vector (null-terminated,
// argv[0] first) and does not wait for it.  The child inherits handles 0 to
// 9 as they stand, the environment and the current directory, and starts
// with the signals the shell ignores or catches back at their defaults
// (SIGPIPE among them, so that a reader that ends early ends its writers).
// A file that cannot be executed for want of an interpreter line is run by
// the default interpreter, as a shell would.  0 with the child's id in
// child, or -1 (with last_error_text() set) when it could not be started.
// Children start through the process runner in use (process_runner.h).
int start_program(const char* path, const char* const argv[], long& child);

// Waits for a child that start_program started: its exit code (0-255, or
// 128 + the signal number for a child that a signal ended), or -1 (with
// last_error_text() set) when it could not be waited for.
int wait_program(long child);

// The longest argument, in bytes with its NUL, that a started program can
// be given: the longest command line, since a line for the interpreter is
// one argument.
size_t longest_argument();

// The character that introduces a command-line option.
char option_switch_character();

// The interpreter that runs commands when COMSPEC does not name one.
const char* default_interpreter();

// The current directory; false (with last_error_text() set) on failure.
bool current_directory(std::string& directory);
bool change_directory(const char* directory);

// The system's text for the last failure of one of the calls above.
const char* last_error_text();

}  // namespace platform
