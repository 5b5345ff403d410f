#include "platform/file_name_patterns.h"

#include <glob.h>

#include <algorithm>

namespace platform {

std::vector<std::string> matching_file_names(const char* pattern) {
  std::vector<std::string> names;
  glob_t found{};
  // Sorted here, in byte order, whatever the collation of the locale.
  if (::glob(pattern, GLOB_NOSORT, nullptr, &found) == 0) {
    names.assign(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    std::sort(names.begin(), names.end());
  }
  ::globfree(&found);
  return names;
}

}  // namespace platform
