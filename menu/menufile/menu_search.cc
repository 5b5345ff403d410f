#include "menu/menufile/menu_search.h"

#include <cerrno>
#include <cstring>

#include "base/environment.h"
#include "menu/menufile/menu_reader.h"
#include "platform/text_file.h"

namespace {

constexpr char kDefaultExtension[] = ".m";

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The part after the last separator.
const char* base_name(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (is_separator(*p)) base = p + 1;
  }
  return base;
}

// Appends text to a path buffer of kFileNameRoom bytes; false when it does
// not fit kFileNameSize bytes as the run counts them (the path is then not
// tried).
bool append(char* path, const char* text) {
  size_t length = std::strlen(path);
  size_t extra = std::strlen(text);
  if (length + extra >= text::room(kFileNameSize)) return false;
  std::memcpy(path + length, text, extra + 1);
  return true;
}

// Supplies the default extension: none gives ".m", exactly ".EXE" becomes
// ".m"; false when the name does not fit.
bool complete_extension(char* name) {
  char* base = const_cast<char*>(base_name(name));
  char* dot = std::strchr(base, '.');
  if (dot == nullptr) return append(name, kDefaultExtension);
  if (std::strcmp(dot, ".EXE") != 0) return true;
  *dot = '\0';
  return append(name, kDefaultExtension);
}

// Why the search failed: the first reason that is not a missing file.
struct SearchError {
  int error = ENOENT;
  void take(int e) {
    if (error == ENOENT && e != 0) error = e;
  }
};

std::unique_ptr<platform::TextFile> try_open(char* name, const char* path, SearchError& failure) {
  errno = 0;
  std::unique_ptr<platform::TextFile> file = platform::TextFile::open(path);
  if (file == nullptr) failure.take(errno);
  if (file != nullptr && path != name) std::strcpy(name, path);
  return file;
}

// Looks for `work`, the name with its extension.
std::unique_ptr<platform::TextFile> find_menu_file(char* name, const char* work,
                                                   const char* program_path, MenuSearch search,
                                                   SearchError& failure) {
  const char* base = base_name(work);

  std::unique_ptr<platform::TextFile> file;
  if (search == MenuSearch::kNamed && (file = try_open(name, work, failure)) != nullptr)
    return file;

  char path[kFileNameRoom];
  if (program_path != nullptr && program_path[0] != '\0') {
    size_t directory = static_cast<size_t>(base_name(program_path) - program_path);
    if (directory < text::room(kFileNameSize)) {
      std::memcpy(path, program_path, directory);
      path[directory] = '\0';
      if (append(path, base) && (file = try_open(name, path, failure)) != nullptr) return file;
    }
  }

  char variable[] = "MENUPATH";
  path[0] = '\0';
  if (!lookup_variable(path, text::room(kFileNameSize), variable)) return nullptr;
  size_t length = std::strlen(path);
  if (length == 0 || !is_separator(path[length - 1])) {
    if (!append(path, "/")) return nullptr;
  }
  if (!append(path, base)) return nullptr;
  return try_open(name, path, failure);
}

}  // namespace

std::unique_ptr<platform::TextFile> open_menu_file(char* name, const char* program_path,
                                                   MenuSearch search, int* error) {
  SearchError failure;
  char work[kFileNameRoom];
  copy_cut(work, text::room(kFileNameSize), name);
  std::unique_ptr<platform::TextFile> file;
  if (complete_extension(work)) {
    file = find_menu_file(name, work, program_path, search, failure);
    if (file == nullptr) std::strcpy(name, work);
  } else {
    failure.take(ENAMETOOLONG);
  }
  if (file == nullptr && error != nullptr) *error = failure.error;
  return file;
}
