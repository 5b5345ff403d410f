// The directory search over opendir / readdir and stat.
#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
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
  entry->size = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  struct tm local {};
  time_t when = st.st_mtime;
  localtime_r(&when, &local);
  entry->date = pack_date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  entry->time = pack_time(local.tm_hour, local.tm_min, local.tm_sec);
  return true;
}

// A name that the directory's own record already rules out (a directory
// the mask leaves out, a device, a pipe); links and unknown types are
// looked at later.
bool ruled_out(unsigned char type, int attribute_mask) {
  switch (type) {
    case DT_REG:
    case DT_LNK:
    case DT_UNKNOWN:
      return false;
    case DT_DIR:
      return (attribute_mask & kAttrDirectory) == 0;
    default:
      return true;
  }
}

// The names of the directory that match, appended to the pool; their
// offsets in `offsets`.  False when the directory cannot be read.
bool read_names(const std::string& directory, const char* name_part, int attribute_mask,
                DirSearch* search, std::vector<uint32_t>* offsets) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr && errno == ENOMEM) out_of_memory();
  if (dir == nullptr) return false;
  std::vector<char>& names = search->names;
  while (struct dirent* d = readdir(dir)) {
    const char* name = d->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (name[0] == '.' && !(attribute_mask & kAttrHidden)) continue;
    if (ruled_out(d->d_type, attribute_mask) || !match_name(name_part, name)) continue;
    // The pool is addressed by 32-bit offsets.
    const size_t length = std::strlen(name) + 1;
    if (names.size() + length > UINT32_MAX) break;
    offsets->push_back(static_cast<uint32_t>(names.size()));
    names.insert(names.end(), name, name + length);
  }
  closedir(dir);
  return true;
}

}  // namespace

bool find_first(const char* pattern, int attribute_mask, DirSearch* search, size_t limit) {
  *search = DirSearch{};
  if (limit == 0) return false;
  const char* slash = std::strrchr(pattern, '/');
  std::string directory = slash == nullptr   ? "."
                          : slash == pattern ? "/"
                                             : std::string(pattern, slash);
  const char* name_part = slash == nullptr ? pattern : slash + 1;
  if (*name_part == '\0') return false;

  std::vector<uint32_t> offsets;
  if (!read_names(directory, name_part, attribute_mask, search, &offsets)) return false;
  const char* pool = search->names.data();
  std::sort(offsets.begin(), offsets.end(),
            [pool](uint32_t a, uint32_t b) { return std::strcmp(pool + a, pool + b) < 0; });
  // Each name in order is looked at until `limit` are kept; a name's
  // status may still leave it out (a link to a directory, a file gone).
  const int dir_fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return false;
  std::vector<DirRecord>& kept = search->records;
  kept.reserve(std::min(offsets.size(), limit));
  for (const uint32_t offset : offsets) {
    if (kept.size() >= limit) break;
    const char* name = pool + offset;
    struct stat st {};
    if (fstatat(dir_fd, name, &st, 0) != 0) continue;
    DirEntry entry{};
    if (!take_status(st, attribute_mask, &entry)) continue;
    if (name[0] == '.') entry.attribute |= kAttrHidden;
    kept.push_back({entry.size, offset, entry.date, entry.time, entry.attribute});
  }
  close(dir_fd);
  if (kept.empty()) return false;
  entry_at(*search, 0, &search->current);
  return true;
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
