/*
 * Creates a uniquely named directory, reads and writes files in it as raw bytes, and deletes the
 * whole tree on destruction. A constructor that fails leaves path_ empty, the one state that
 * made() and the destructor test.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) return;
  std::string templ = (base / (prefix + "_XXXXXX")).string();
  // mkdtemp replaces the X characters in place, so templ must be a writable string.
  if (mkdtemp(templ.data()) == nullptr) return;
  const fs::path canonical = fs::canonical(templ, error);
  // The directory already exists here, so a failed canonical() keeps the plain path and the
  // destructor can still remove it.
  path_ = error ? templ : canonical.string();
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  // With an error_code, a failed removal does not throw a filesystem_error out of the destructor.
  fs::remove_all(path_, ignored);
}

std::string TempDir::write_file(const std::string& name, const std::string& bytes) const {
  const std::string path = file(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string TempDir::write_dos(const std::string& name, const std::string& text) const {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return write_file(name, bytes);
}

bool TempDir::exists(const std::string& name) const { return fs::exists(file(name)); }

std::string TempDir::file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
