// The layers of the source tree, bottom to top, and the two rules that keep
// them apart: an include runs only down (or within its area), and only the
// platform layer includes the operating system's headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Area {
  std::string_view dir;   // source folder, relative to the top
  std::string_view uses;  // the folders below it that it may include, blank-separated
};

// Each area and what it may include besides itself; platform/posix is the
// platform's own and reached from nowhere else.
constexpr Area kAreas[] = {
    // dir                 uses
    {"platform/posix", "platform"},
    {"platform", "platform/posix"},
    {"base", "platform"},
    {"menu/terminal", "platform base"},
    {"menu/menufile", "platform base menu/terminal"},
    {"menu/runner", "platform base menu/terminal"},
    {"menu/interaction", "platform base menu/terminal menu/menufile menu/runner"},
    {"menu/startup", "platform base menu/terminal menu/menufile menu/runner menu/interaction"},
    {"keyset", "platform base menu/terminal"},
};

// Headers of the operating system (and the C++ headers that are only its
// doors): console device, files, directories, processes, signals, locale.
constexpr std::string_view kOsHeaders[] = {
    "unistd.h", "termios.h", "fcntl.h",   "signal.h", "csignal",    "dirent.h",
    "spawn.h",  "poll.h",    "pwd.h",     "grp.h",    "langinfo.h", "locale.h",
    "clocale",  "iconv.h",   "strings.h", "utime.h",  "fnmatch.h",  "glob.h",
    "pty.h",    "dlfcn.h",   "pthread.h", "sched.h",  "netdb.h",    "wordexp.h",
};
constexpr std::string_view kOsHeaderFolders[] = {"sys/", "arpa/", "netinet/", "linux/", "asm/"};

bool starts_with_folder(std::string_view path, std::string_view dir) {
  return path.size() > dir.size() && path.substr(0, dir.size()) == dir && path[dir.size()] == '/';
}

// The area of a file: the longest folder of the table it lies in.
const Area* area_of(std::string_view path) {
  const Area* found = nullptr;
  for (const Area& a : kAreas) {
    if (starts_with_folder(path, a.dir) && (found == nullptr || a.dir.size() > found->dir.size())) {
      found = &a;
    }
  }
  return found;
}

bool uses(const Area& from, std::string_view dir) {
  std::string_view rest = from.uses;
  while (!rest.empty()) {
    const size_t end = rest.find(' ');
    if (rest.substr(0, end) == dir) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

// Whether a file at `path` may include the header "included".
bool include_allowed(std::string_view path, std::string_view included) {
  const Area* from = area_of(path);
  const Area* to = area_of(included);
  if (from == nullptr || to == nullptr) return true;  // tests, tools, outside headers
  return from == to || uses(*from, to->dir);
}

bool is_os_header(std::string_view header) {
  for (std::string_view h : kOsHeaders) {
    if (header == h) return true;
  }
  for (std::string_view folder : kOsHeaderFolders) {
    if (header.substr(0, folder.size()) == folder) return true;
  }
  return false;
}

// The header an #include line names and whether it is a <...> one; false
// for any other line.
bool parse_include(std::string_view line, std::string* header, bool* system) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string_view::npos || line.substr(i, 7) != "include") return false;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string_view::npos || (line[i] != '<' && line[i] != '"')) return false;
  *system = line[i] == '<';
  const size_t end = line.find(*system ? '>' : '"', i + 1);
  if (end == std::string_view::npos) return false;
  *header = std::string(line.substr(i + 1, end - i - 1));
  return true;
}

// An <...> include is allowed everywhere in platform/, elsewhere unless it
// is the operating system's.
bool system_include_allowed(std::string_view path, std::string_view header) {
  return starts_with_folder(path, "platform") || !is_os_header(header);
}

TEST(LayersTest, RulesOfTheTable) {
  struct Case {
    const char* path;
    const char* included;
    bool allowed;
  };
  const Case cases[] = {
      // path, included, allowed
      {"menu/interaction/a.cc", "menu/menufile/menu_model.h", true},
      {"menu/interaction/a.cc", "menu/startup/startup.h", false},
      {"menu/menufile/a.cc", "menu/runner/xsystem.h", false},
      {"menu/runner/a.cc", "menu/menufile/menu_model.h", false},
      {"menu/terminal/a.cc", "menu/menufile/menu_model.h", false},
      {"menu/terminal/a.cc", "base/menu_table.h", true},
      {"base/a.cc", "menu/terminal/screen.h", false},
      {"base/a.cc", "platform/console.h", true},
      {"base/a.cc", "platform/posix/fd_io.h", false},
      {"menu/runner/a.cc", "platform/posix/fd_io.h", false},
      {"platform/console.cc", "platform/posix/console_posix.h", true},
      {"platform/posix/a.cc", "platform/console.h", true},
      {"platform/a.cc", "base/text_model.h", false},
      {"keyset/keyset.cc", "menu/terminal/console_encoding_stage.h", true},
      {"keyset/keyset.cc", "menu/interaction/key_wait.h", false},
      {"tests/unit/x_test.cc", "menu/startup/startup.h", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(include_allowed(c.path, c.included), c.allowed) << c.path << " -> " << c.included;
  }
  EXPECT_FALSE(system_include_allowed("menu/runner/a.cc", "unistd.h"));
  EXPECT_FALSE(system_include_allowed("base/a.cc", "sys/wait.h"));
  EXPECT_FALSE(system_include_allowed("menu/terminal/a.cc", "termios.h"));
  EXPECT_TRUE(system_include_allowed("platform/posix/a.cc", "termios.h"));
  EXPECT_TRUE(system_include_allowed("menu/runner/a.cc", "cstring"));
}

TEST(LayersTest, NoIncludeRunsUpAndNoOsHeaderOutsidePlatform) {
  const fs::path top = SOURCE_DIR;
  int files = 0;
  for (const Area& area : kAreas) {
    for (const fs::directory_entry& entry : fs::directory_iterator(top / area.dir)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || !(name.ends_with(".cc") || name.ends_with(".h"))) continue;
      const std::string path = std::string(area.dir) + "/" + name;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::string header;
        bool system = false;
        if (!parse_include(line, &header, &system)) continue;
        if (!system) {
          EXPECT_TRUE(include_allowed(path, header))
              << path << ":" << number << " includes " << header;
        } else {
          EXPECT_TRUE(system_include_allowed(path, header))
              << path << ":" << number << " includes <" << header << ">";
        }
      }
    }
  }
  EXPECT_GT(files, 100);
}

}  // namespace
