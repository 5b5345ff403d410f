// Files written whole or not at all.  The bytes go to a new file in the
// target's directory, which takes the target's name by a rename only once
// everything is written, synced and the file closed; a failure at any step
// removes the new file and leaves the old one as it was.  A symbolic link at
// the target's path is replaced, never followed.  A FIFO or a character
// device there (a pipe of the calling shell, /dev/stdout, /dev/null) cannot
// be replaced and is written in place.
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

class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement() { abandon(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Creates the new file for `path`.  False, with errno set, when it
  // cannot be made.
  bool open(const char* path, NewFileAccess access);
  // Where the bytes go; null when the file is not open.
  std::FILE* stream() const { return stream_; }
  // Flushes, syncs and closes the new file and renames it over the target.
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
};

// Writes `bytes` as the whole new contents of `path` through a
// FileReplacement.  Returns 0, or the errno of the step that failed.
int replace_file(const char* path, const char* bytes, size_t length, NewFileAccess access);

}  // namespace platform
