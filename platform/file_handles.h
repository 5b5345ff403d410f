// Numbered file handles and the files behind them.  Handles 0 to 9 are the
// process's own descriptors; the copies made to save a handle and the ends
// of the pipes between the stages of a pipeline are kept above them and are
// never inherited by a child.
#pragma once

#include <cstdint>

namespace platform {

// How a redirection file is opened.  A file that an open creates
// is readable and writable for everyone the umask allows.
enum class HandleMode : uint16_t {
  kRead,           // read-only
  kWriteTruncate,  // write-only, create, truncate
  kWriteAppend,    // write-only, create, every write at the end
};

// The lowest number a saved copy gets: above every managed handle.
inline constexpr int kFirstPrivateHandle = 10;

// Opens a file; the handle is not inherited by children.  -1 on failure.
int handle_open(const char* path, HandleMode mode);

// A pipe of the system: both ends numbered kFirstPrivateHandle or above,
// not inherited.  False (both -1) when no pipe or no such number is free.
bool pipe_open(int& read_end, int& write_end);

// A copy of the handle numbered kFirstPrivateHandle or above, not inherited.
// kHandleClosed when the handle is not open, -1 when no handle is free.
inline constexpr int kHandleClosed = -2;
int handle_save(int handle);

// Makes target a copy of saved (a copy from handle_save) again, inherited
// by children only if the handle was when saved was made; false on failure.
bool handle_put_back(int saved, int target);

// Makes target a copy of source (closing target first); false on failure.
// The target is inherited by children even when source is not.
bool handle_force(int source, int target);

// Lets children inherit the handle.
void handle_make_inheritable(int handle);

void handle_close(int handle);

// The system's text for the last failure of handle_open, pipe_open,
// handle_save or handle_force ("No such file or directory", "Too many open
// files").
const char* handle_error_text();

}  // namespace platform
