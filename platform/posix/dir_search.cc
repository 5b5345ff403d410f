// The directory search over opendir / readdir and stat.
#include "platform/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/out_of_memory.h"

namespace platform {
namespace {

// Fills entry from the file's status; false when the mask leaves it out.
bool take_status(const struct stat& st, int attribute_mask, DirEntry* entry) {
  if (S_ISREG(st.st_mode)) {
    entry->attribute = (st.st_mode & S_IWUSR) ? 0 : kAttrReadOnly;
  } else if (S_ISDIR(st.st_mode) && (attribute_mask & kAttrDirectory)) {
    entry->attribute = kAttrDirectory;
  } else {
    return false;
  }
  // The field has 32 bits, so a 5 GiB file is given as 4294967295 bytes.
  entry->size = S_ISREG(st.st_mode) && st.st_size > 0
                    ? static_cast<uint32_t>(std::min<off_t>(st.st_size, UINT32_MAX))
                    : 0;
  struct tm local {};
  time_t when = st.st_mtime;
  localtime_r(&when, &local);
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  entry->date = pack_date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  entry->time = pack_time(local.tm_hour, local.tm_min, local.tm_sec);
  return true;
}

}  // namespace

// Keeps only the `limit` names that sort first, so a huge directory needs little memory. The
// entries form a heap with the last-sorting name in front. With a limit of 2 and C, A, B read in
// that order, B replaces C and the final sort gives A, B.
bool find_first(const char* pattern, int attribute_mask, DirSearch* search, size_t limit) {
  search->entries.clear();
  search->index = 0;
  if (limit == 0) return false;
  const char* slash = std::strrchr(pattern, '/');
  // "/a*" searches "/", "a*" searches ".", and "docs/a*" searches "docs".
  std::string directory = slash == nullptr   ? "."
                          : slash == pattern ? "/"
                                             : std::string(pattern, slash);
  const char* name_part = slash == nullptr ? pattern : slash + 1;
  if (*name_part == '\0') return false;

  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr && errno == ENOMEM) out_of_memory();
  if (dir == nullptr) return false;
  int dir_fd = dirfd(dir);
  while (struct dirent* d = readdir(dir)) {
    const char* name = d->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    bool hidden = name[0] == '.';
    if (hidden && !(attribute_mask & kAttrHidden)) continue;
    if (!match_name(name_part, name)) continue;
    std::vector<DirEntry>& kept = search->entries;
    const bool full = kept.size() >= limit;
    // A name after every kept one needs no look at the file.
    if (full && std::strcmp(name, kept.front().name) >= 0) continue;
    struct stat st {};
    // Flags of 0 follow symbolic links, so an entry describes the target; a dangling link or a
    // file already gone is skipped.
    if (fstatat(dir_fd, name, &st, 0) != 0) continue;
    DirEntry entry{};
    if (!take_status(st, attribute_mask, &entry)) continue;
    if (hidden) entry.attribute |= kAttrHidden;
    std::snprintf(entry.name, kDirNameSize, "%s", name);
    if (full) {
      // pop_heap moves the last-sorting entry to the back, where the new one overwrites it;
      // push_heap then repairs the heap in both cases.
      std::pop_heap(kept.begin(), kept.end(), name_before);
      kept.back() = entry;
    } else {
      kept.push_back(entry);
    }
    std::push_heap(kept.begin(), kept.end(), name_before);
  }
  closedir(dir);
  std::sort_heap(search->entries.begin(), search->entries.end(), name_before);
  return !search->entries.empty();
}

bool get_current_directory(char* buffer, size_t size) {
  if (size == 0) return false;
  // getcwd fails when the path and its NUL do not fit; the caller then gets an empty string.
  if (getcwd(buffer, size) == nullptr) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace platform
