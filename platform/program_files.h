// What the program search needs to know about file names and files.
#pragma once

namespace platform {

// The separator between the directories of the PATH variable.
inline constexpr char kPathListSeparator = ':';
// The separator put between a directory and a file name.
inline constexpr char kDirectorySeparator = '/';

// True for the bytes that end a directory part in a program name.
constexpr bool is_path_separator(char c) { return c == '/'; }

// True for a path that does not depend on the current directory.
constexpr bool is_absolute_path(const char* path) { return path[0] == '/'; }

// The search path to use when PATH is not set: the system's standard one.
const char* default_program_path();

// What is found under a program's path.
enum class ProgramFile {
  kMissing,        // nothing of that name (or a directory on the way is missing)
  kDirectory,      // a directory
  kNotExecutable,  // a file this process may not execute
  kExecutable,     // a regular file this process may execute
};
ProgramFile check_program_file(const char* path);

// The system's text for why a path of that kind does not run as a program
// ("No such file or directory", "Is a directory", else "Permission denied",
// also for an executable file that the search could not read).
const char* program_file_text(ProgramFile kind);

// True when the path names a regular file that this process may execute
// (a program without an extension, as programs here have none).
bool is_executable_file(const char* path);

// True when the path names a regular file that opens for reading; the file
// is closed again at once.  A directory does not count.
bool opens_for_reading(const char* path);

}  // namespace platform
