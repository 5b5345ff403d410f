#include "platform/file_name_patterns.h"

#include <glob.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// "." and "..", which a pattern such as ".*" matches too; like the shells
// of today, they are left out.
bool names_dot_or_dot_dot(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

std::vector<std::string> matching_file_names(const char* pattern) {
  std::vector<std::string> names;
  glob_t found{};
  // Sorted here, in byte order, whatever the collation of the locale.
  if (::glob(pattern, GLOB_NOSORT, nullptr, &found) == 0) {
    for (size_t i = 0; i < found.gl_pathc; ++i) {
      if (!names_dot_or_dot_dot(found.gl_pathv[i])) names.emplace_back(found.gl_pathv[i]);
    }
    std::sort(names.begin(), names.end());
  }
  ::globfree(&found);
  return names;
}

}  // namespace platform
