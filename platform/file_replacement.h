// Files written whole or not at all.  The bytes go to a new file in the
// target's directory, which takes the target's name by a rename only once
// everything is written, synced and the file closed; a failure at any step
// removes the new file and leaves the old one as it was.  What is at the
// path is told by opening it without following a link and asking what was
// opened, so a link swapped in meanwhile is never followed either: a
// symbolic link at the path is replaced, and a regular file is never
// truncated in place.  Written through instead, since they cannot or must
// not be replaced: a FIFO or a character device (a pipe of the calling
// shell, a terminal, /dev/null; a FIFO no one reads yet is waited for), and
// the system's own names in /dev and /proc (/dev/stdout, /dev/fd/3,
// /proc/self/fd/3), which lead to what the caller has open, a plain file
// included.
//
//   platform::FileReplacement file;
//   if (!file.open("menu!.key", platform::NewFileAccess::kOrdinary)) ...errno
//   std::fputs(line, file.stream());
//   if (!file.commit()) ...errno
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// Who may read the file.
enum class NewFileAccess : uint8_t {
  kOwnerOnly,  // 0600: the file may hold a secret
  kOrdinary,   // 0666 less the umask, as any created file
};

// Whether the new file reaches the disk before it takes the old one's name.
enum class NewFileSync : uint8_t {
  kSynced,    // fsync first: a file that must outlive a crash
  kUnsynced,  // a file read at once and thrown away (saves a disk wait)
};

class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement() { abandon(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // True when `path` is written in place (see above), as it stands now.
  static bool writes_in_place(const char* path);
  // Creates the new file for `path`.  False, with errno set, when it
  // cannot be made.
  bool open(const char* path, NewFileAccess access, NewFileSync sync = NewFileSync::kSynced);
  // Where the bytes go; null when the file is not open.
  std::FILE* stream() const { return stream_; }
  // Flushes, syncs (unless kUnsynced) and closes the new file and renames it over the target.
  // False, with errno set by the step that failed, when any step failed;
  // the new file is gone then and the target untouched.
  bool commit();
  // Closes and removes the new file; the target stays as it was.
  void abandon();
  // Only removes the new file, with async-signal-safe calls: for an exit
  // hook of a run cut short.
  void remove_new_file() const;

 private:
  std::FILE* stream_ = nullptr;
  std::string target_;
  std::string new_path_;  // empty when writing in place
  bool sync_ = true;
};

// Writes `bytes` as the whole new contents of `path` through a
// FileReplacement.  Returns 0, or the errno of the step that failed.
int replace_file(const char* path, const char* bytes, size_t length, NewFileAccess access,
                 NewFileSync sync = NewFileSync::kSynced);

}  // namespace platform
