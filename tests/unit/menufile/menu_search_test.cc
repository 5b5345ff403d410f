/*
 * Checks where open_menu_file looks for a menu file, and in which order: the name as given, then
 * the program's directory, then MENUPATH. Each test places small files under cwd, bin and path in
 * the fixture's directory and runs with cwd as the current directory. The path that find() returns
 * shows which place won; what the files contain is not compared.
 */
#include "menu/menufile/menu_search.h"

#include <unistd.h>

#include <string>

#include "menufile_fixture.h"
#include "platform/own_environment.h"
#include "platform/text_file.h"

namespace menufile_test {
namespace {

class MenuSearchTest : public MenuFileTest {
 protected:
  void SetUp() override {
    MenuFileTest::SetUp();
    old_cwd_ = fs::current_path();
    fs::create_directories(dir_ / "cwd");
    fs::current_path(dir_ / "cwd");
    // A MENUPATH inherited from the environment would add a place to search and could turn an
    // expected miss into a hit.
    platform::env_unset("MENUPATH");
  }
  void TearDown() override {
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(old_cwd_);
    platform::env_unset("MENUPATH");
    MenuFileTest::TearDown();
  }

  // The path a name was found under, or "" when it was not found.
  std::string find(const std::string& name, const std::string& program = "",
                   MenuSearch search = MenuSearch::kNamed) {
    // The buffer goes in with the name and comes back with the path found, so it must be a
    // writable copy of full size. After a miss its content is not used.
    char buffer[kFileNameSize];
    copy_cut(buffer, sizeof buffer, name.c_str());
    if (open_menu_file(buffer, program.c_str(), search) == nullptr) return "";
    return buffer;
  }

  std::string at(const std::string& relative) { return (dir_ / relative).string(); }

  fs::path old_cwd_;
};

TEST_F(MenuSearchTest, PlacesInOrder) {
  // No such program file is created: only the directory part of its path matters to the search.
  std::string program = at("bin/menu");
  write("bin/main.m", "beside");
  write("path/main.m", "menupath");
  platform::env_set("MENUPATH", at("path").c_str());
  EXPECT_EQ(find("main", program), at("bin/main.m"));
  write("cwd/main.m", "here");
  EXPECT_EQ(find("main", program), "main.m");
  fs::remove(dir_ / "cwd/main.m");
  fs::remove(dir_ / "bin/main.m");
  EXPECT_EQ(find("main", program), at("path") + "/main.m");
  // A slash at the end of MENUPATH is not doubled, so both spellings give the same path.
  platform::env_set("MENUPATH", (at("path") + "/").c_str());
  EXPECT_EQ(find("main", program), at("path") + "/main.m");
  platform::env_unset("MENUPATH");
  EXPECT_EQ(find("main", program), "");
}

TEST_F(MenuSearchTest, TheTerminalFileSkipsTheNameAsGiven) {
  std::string program = at("bin/menu");
  write("cwd/vt.m", "here");
  write("cwd/sub/vt.m", "below");
  EXPECT_EQ(find("vt", program, MenuSearch::kInstalled), "");
  EXPECT_EQ(find("sub/vt", program, MenuSearch::kInstalled), "");
  write("path/vt.m", "menupath");
  platform::env_set("MENUPATH", at("path").c_str());
  EXPECT_EQ(find("vt", program, MenuSearch::kInstalled), at("path") + "/vt.m");
  write("bin/vt.m", "beside");
  // Just the base name vt is looked up, and the program's directory comes before MENUPATH,
  // although both now hold the file.
  EXPECT_EQ(find("sub/vt", program, MenuSearch::kInstalled), at("bin/vt.m"));
}

TEST_F(MenuSearchTest, OnlyTheBaseNameLeavesItsDirectory) {
  std::string program = at("bin/menu");
  write("bin/tools.m", "beside");
  write("cwd/sub/tools.m", "here");
  EXPECT_EQ(find("sub/tools", program), "sub/tools.m");
  // There is no cwd/other, so the name as given fails and its base name is tried beside the
  // program. A backslash separates directories just as a slash does.
  EXPECT_EQ(find("other/tools", program), at("bin/tools.m"));
  EXPECT_EQ(find("other\\tools", program), at("bin/tools.m"));
  // A program path without a directory looks in the current directory.
  EXPECT_EQ(find("other/tools", "menu"), "");
  write("cwd/tools.m", "here");
  EXPECT_EQ(find("other/tools", "menu"), "tools.m");
}

TEST_F(MenuSearchTest, Extensions) {
  for (const char* name : {"MENU.m", "menu.exe", "MENU.EXE.BAK", "list.txt", "a.b/c.m"}) {
    write(std::string("cwd/") + name, "x");
  }
  struct Case {
    const char* name;
    const char* found;
  };
  // A final .EXE in capitals is replaced by .m, while any other extension is kept and a name
  // without one gets .m. The dot in a.b belongs to the directory and does not count. The cases
  // need a file system that tells upper from lower case.
  const Case cases[] = {
      {"MENU.EXE", "MENU.m"},
      {"menu.exe", "menu.exe"},
      {"MENU.EXE.BAK", "MENU.EXE.BAK"},
      {"list.txt", "list.txt"},
      {"list", ""},
      {"a.b/c", "a.b/c.m"},
      {"MENU.Exe", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.name), c.found) << c.name;
}

TEST_F(MenuSearchTest, PathsThatDoNotFit) {
  write("cwd/main.m", "x");
  // A name whose completed form passes 127 bytes is found nowhere.
  EXPECT_EQ(find(std::string(126, 'n')), "");
  // A program directory too long for the buffer does not disturb the places that fit: m.m is still
  // found in the current directory, and x is simply not found.
  std::string deep = std::string(130, 'd') + "/menu";
  write("cwd/m.m", "x");
  EXPECT_EQ(find("m", "/" + deep), "m.m");
  EXPECT_EQ(find("x", "/" + deep), "");
}

}  // namespace
}  // namespace menufile_test
