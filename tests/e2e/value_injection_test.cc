// What a variable's value inserts into a command is data: through the real
// program, names chosen from a directory menu reach the command as they
// are, whatever they hold, and nothing else runs or is made.  A command
// whose expansion does not fit, and a menu-file line longer than a piece,
// are never run in part.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/terminal_check.h"
#include "tests/support/pty_screen.h"

namespace {

using namespace terminal_check;

class ValueInjectionTest : public TerminalCheckTest {
 protected:
  std::string path_with_probe() const {
    const char* path = std::getenv("PATH");
    return std::string("PATH=") + TEST_PROGRAMS_DIR + ":" + (path ? path : "/usr/bin:/bin");
  }
};

TEST_F(ValueInjectionTest, ChosenNamesReachTheCommandAsFileNames) {
  // The first stage runs cat directly, the second echo through /bin/sh;
  // names with blanks are double-quoted, to stay one word.
  const std::string title = "#dir (1,1)[50*3]\n<files/*>, 0, %CHOSEN\n";
  write_menu("dir.m",
             title + "'$F', !'cat files/$(CHOSEN) > cat.out | echo $(CHOSEN) > echo.out'\n");
  write_menu("quoted.m", title +
                             "'$F', !'cat \"files/$(CHOSEN)\" > cat.out | "
                             "echo \"$(CHOSEN)\" > echo.out'\n");
  const char* names[] = {
      "evil.sh|sh", "`touch X`.txt", "a > b", "x;y",   "\"q\"", "it's", "<in",
      "2>&1",       "a|b>c<d",       "$HOME", "t'\"`", "*",     "x y",  "\"a b\" c",
  };
  fs::create_directory(dir_ / "files");
  own_files_.insert("files");
  for (const std::string name : names) {
    SCOPED_TRACE(name);
    write_file("files/" + name, "content of " + name + "\n");
    auto screen = start({name.find(' ') == std::string::npos ? "dir" : "quoted"});
    menu_in(*screen, "files/*");
    screen->send("\r");
    own_files_.insert({"cat.out", "echo.out"});
    expect_restored(*screen, 0);
    EXPECT_EQ(read_text(dir_ / "cat.out"), "content of " + name + "\n");
    EXPECT_EQ(read_text(dir_ / "echo.out"), name + "\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "files"), fs::directory_iterator()), 1);
    fs::remove(dir_ / "files" / name);
    for (const char* out : {"cat.out", "echo.out"}) fs::remove(dir_ / out);
    own_files_.erase("cat.out");
    own_files_.erase("echo.out");
    clear_records();
  }
}

TEST_F(ValueInjectionTest, AValueSplitsAtBlanksUnlessDoubleQuoted) {
  write_menu("ed.m",
             "#1 (1,1)[30]\n'Values', 0\n'Edit', !'$(EDITOR) file \"$(V)\" $(V) > ed.out'\n");
  auto screen = start({"ed"}, {path_with_probe(), "EDITOR=argv_probe -R", "V=a b"});
  menu_in(*screen, "Edit");
  screen->send("E\r");
  own_files_.insert("ed.out");
  expect_restored(*screen, 0);
  const std::string report = read_text(dir_ / "ed.out");
  EXPECT_NE(report.find("argc=6\n"), std::string::npos) << report;
  EXPECT_NE(report.find("argv[1]=-R\nargv[2]=file\nargv[3]=a b\nargv[4]=a\nargv[5]=b\n"),
            std::string::npos)
      << report;
}

TEST_F(ValueInjectionTest, ACommandThatDoesNotFitIsNotRun) {
  // A command holds at most 128 KiB after expansion (131071 bytes and its
  // NUL); a value may hold 131068 (an environment entry of 128 KiB).
  constexpr size_t kLongestValue = 128 * 1024 - 4;
  // An item's own command: cut after the value, it would remove the whole
  // directory instead of its cache.
  const std::string dir(122, 'd');
  fs::create_directories(dir_ / dir / "cache");
  write_file(dir + "/keep", "");
  write_menu("clean.m", "#m (1,1)[30]\n'Clean', 0\n'Clean cache', #m, !'rm -rf $(D)/cache'\n");
  const std::string slashes(kLongestValue - dir.size(), '/');
  for (const char* locale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    auto screen = start({"clean"}, {"D=" + dir + slashes, std::string("LC_ALL=") + locale});
    menu_in(*screen, "Clean cache");
    screen->send("C\r");
    screen->send("\x1b");
    EXPECT_EQ(finish(*screen), "\ncommand too long. (Clean cache)\a\n");
    expect_restored(*screen, 0);
    EXPECT_TRUE(fs::exists(dir_ / dir / "cache"));
    clear_records();
  }

  // A command item ends with 255, as a command that cannot run: cut, it
  // would have removed the parent.
  const std::string parent(247, 'p');
  fs::create_directories(dir_ / parent / "c");
  own_files_.insert(parent);
  write_menu("end.m", "#m (1,1)[30]\n'End', 0\n'Remove', !'rm -rf $(D)'\n");
  const std::string value = parent + std::string(kLongestValue - parent.size() - 1, '/') + "c";
  auto end = start({"end"}, {"D=" + value, "LC_ALL=C"});
  menu_in(*end, "Remove");
  end->send("R\r");
  EXPECT_EQ(finish(*end), "\ncommand too long. (Remove)\a\n");
  expect_restored(*end, 255);
  EXPECT_TRUE(fs::exists(dir_ / parent / "c"));
}

TEST_F(ValueInjectionTest, MenuFileLinesAreNeverRunInPieces) {
  // A long comment stays a comment, a line of exactly 126 bytes is one line
  // (pieces as a code page 932 run reads them; a UTF-8 run reads a UTF-8
  // file in pieces of the room of 126 bytes in UTF-8).
  const std::string tail(130, 'x');
  const std::string full = "'Touch', !'touch made' " + std::string(126 - 23, ' ');
  ASSERT_EQ(full.size(), 126u);
  write_menu("ok.m",
             "#1 (1,1)[30]\n; " + tail + "#2 (1,1)\n'Long lines', 0\n" + full + "\n'Quit', 7\n");
  auto ok = start({"ok"}, {"LC_ALL=C"});
  menu_in(*ok, "Quit");
  ok->send("Q\r");
  expect_restored(*ok, 7);
  clear_records();

  // A long item line is refused with the reader's message; its tail, which
  // reads as a command item, never runs.
  const std::string item = "'Run', !'true" + std::string(113, ' ') + "', !'touch made'";
  write_menu("long.m", "#1 (1,1)[30]\n'Long', 0\n" + item + "\n");
  auto refused = start({"long"}, {"LC_ALL=C"});
  EXPECT_EQ(finish(*refused), "long.m(3) line too long. " + item.substr(0, 126) + "\n");
  expect_restored(*refused, 255);
}

}  // namespace
