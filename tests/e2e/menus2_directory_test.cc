// Directory menus through the real program, over a directory the test
// makes: the entries in the default layout and through a template, and the
// path of the chosen entry stored by way of a tab in the template.
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "tests/e2e/menus2_fixture.h"

namespace {

using xterm_key::kDown;

class DirectoryMenuRun : public MenuRunTest {
 protected:
  void SetUp() override {
    MenuRunTest::SetUp();
    std::filesystem::create_directory(dir_ + "/files");
    make("files/a.txt", 512, 1995, 5, 1, 12, 30);
    make("files/b.txt", 0, 2001, 12, 9, 7, 5);
    make("files/c.doc", 1, 2001, 1, 1, 0, 0);
    make("files/a_much_longer_name.txt", 77, 2010, 10, 10, 10, 10);
  }

  // A file of `size` bytes dated (UTC, as the program runs with TZ=UTC0).
  void make(const std::string& name, size_t size, int year, int month, int day, int hour,
            int minute) {
    write_file(name, std::string(size, 'x'));
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    time_t when = timegm(&t);
    struct utimbuf times {
      when, when
    };
    ASSERT_EQ(utime((dir_ + "/" + name).c_str(), &times), 0);
  }
};

TEST_F(DirectoryMenuRun, DefaultLayoutListsPlainFilesInNameOrder) {
  write_file("dir.m",
             "#dir (1,1)[0*4]\r\n"
             "<files/*.TXT>, 0\r\n"
             "'', 21\r\n"
             "'', 22\r\n"
             "'', 23\r\n"
             "'', 24\r\n");
  PtyScreen screen(run({"dir.m"}));
  ASSERT_TRUE(screen.wait_for_text("a.txt"));
  EXPECT_NE(screen.row(1).find(" <" + dir_ + "/files/*.TXT> "), std::string::npos) << screen.row(1);
  // The name column is as wide as the longest name; the menu, of
  // automatic width, as wide as the lines; the row past the last entry
  // stays empty.
  EXPECT_EQ(screen.row(2), "|a.txt                     512 95/05/01 12:30|");
  EXPECT_EQ(screen.row(3), "|a_much_longer_name.txt     77 10/10/10 10:10|");
  EXPECT_EQ(screen.row(4), "|b.txt                       0 01/12/09 07:05|");
  EXPECT_EQ(screen.row(5), "|                                            |");
  screen.send("\x1b");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 0);
}

TEST_F(DirectoryMenuRun, TemplateWithATabStoresThePathOfTheChosenEntry) {
  // The template is expanded for the screen when the file is read, so the
  // tab that separates what is shown from what is stored comes from a
  // variable; a tab written in the label would show and store as a blank.
  write_file("dir.m",
             "#dir (1,1)[70*3]\r\n"
             "<files/?.txt>, 0, >PICKED.TXT\r\n"
             "'$F$S$(TAB)$P$F', 21\r\n"
             "'', 22\r\n");
  PtyScreen screen(run({"dir.m"}, {"TAB=\t"}));
  ASSERT_TRUE(screen.wait_for_text("b.txt"));
  const std::string prefix = dir_ + "/files/";
  auto row = [&](const std::string& name, const std::string& size) {
    std::string text = "|" + name + "         " + size + " " + prefix + name + "         ";
    return text + std::string(71 - text.size(), ' ') + "|";
  };
  EXPECT_EQ(screen.row(2), row("a.txt", "    512"));
  EXPECT_EQ(screen.row(3), row("b.txt", "      0"));
  screen.send(kDown);
  screen.send("\r");
  ASSERT_TRUE(screen.wait_exit());
  EXPECT_EQ(screen.exit_code(), 22);
  EXPECT_EQ(read_file("PICKED.TXT"), prefix + "b.txt\n");
}

}  // namespace
