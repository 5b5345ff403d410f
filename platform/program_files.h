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

// True when the path names a regular file that this process may execute
// (a program without an extension, as programs here have none).
bool is_executable_file(const char* path);

// True when the path names a regular file that opens for reading; the file
// is closed again at once.  A directory does not count.
bool opens_for_reading(const char* path);

}  // namespace platform
