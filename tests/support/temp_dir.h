// A fresh directory for one test under the system's temporary directory,
// removed with all it holds when the object goes, and the files in it
// written and read as bytes.
//
//   TempDir dir("hotkey");             // e.g. /tmp/hotkey_k3Xa9Q
//   ASSERT_TRUE(dir.made());
//   dir.write_dos("a.m", "#main\n'Main', 0\n");
//   EXPECT_EQ(dir.read_file("out"), "hi\n");
#pragma once

#include <string>

class TempDir {
 public:
  // The directory's name starts with `prefix`; its path is canonical.
  explicit TempDir(const std::string& prefix = "menu_test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // False when the directory could not be made (the path is then empty).
  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // The path of `name` inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Writes the bytes as they are; returns the file's path.
  std::string write_file(const std::string& name, const std::string& bytes) const;
  // Writes text whose lines end in '\n' with CR LF line ends, as DOS text
  // files have them; returns the file's path.
  std::string write_dos(const std::string& name, const std::string& text) const;
  // The file's bytes ("" when it cannot be read).
  std::string read_file(const std::string& name) const { return file_bytes(file(name)); }
  bool exists(const std::string& name) const;

  // The bytes of the file at `path` ("" when it cannot be read).
  static std::string file_bytes(const std::string& path);

 private:
  std::string path_;
};
