// Standard menus over a text file or a directory through the real program:
// the window scrolls over every line and entry and stores the one chosen,
// directory lines are laid out for Linux names, sizes and dates, and a
// store writes the chosen text whole.
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/menus2_fixture.h"

namespace {

using xterm_key::kDown;
using xterm_key::kEnter;
using xterm_key::kEsc;
using xterm_key::kNext;
using xterm_key::kPrev;
using xterm_key::kUp;
constexpr char kHome[] = "\x1bOH";
constexpr char kEnd[] = "\x1bOF";
constexpr char kF4[] = "\x1bOS";

class SourceWindowRun : public MenuRunTest {
 protected:
  // A file dated (UTC, as the program runs with TZ=UTC0).
  void date(const std::string& name, int year, int month, int day, int hour, int minute) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    const time_t when = timegm(&t);
    const struct utimbuf times = {when, when};
    ASSERT_EQ(utime((dir_ + "/" + name).c_str(), &times), 0);
  }

  // The window's rows as the user reads them: each row's text inside the
  // frame (whose left side is in column x), trailing blanks dropped, '>'
  // before the highlighted one.
  static std::string window(const PtyScreen& s, int first_row, int rows, int x = 1) {
    std::string picture;
    for (int r = first_row; r < first_row + rows; ++r) {
      const std::string row = s.row(r);
      std::string text = row.size() > static_cast<size_t>(x) ? row.substr(x) : "";
      if (!text.empty() && text.back() == '|') text.pop_back();
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (!picture.empty()) picture += " | ";
      picture += (s.reverse(x + 1, r) ? ">" : "") + text;
    }
    return picture;
  }

  // Sends one key and waits until the program has answered it.
  static void press(PtyScreen& s, const std::string& key) {
    const size_t before = s.output().size();
    s.send(key);
    s.wait_until([&] { return s.output().size() > before; });
    s.settle(60);
  }
};

struct Step {
  const char* key;
  std::string picture;  // the window after the key
};

struct WalkCase {
  const char* name;
  int rows;
  std::vector<Step> steps;
  std::string stored;  // what Enter stores at the end
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// The same walk over the 120 lines of a file (5 rows) and over a
// directory of 30 files (6 rows): Down scrolls at the last row, PgDn moves
// a page, End and Home go to either end, Up and Down wrap there.
class SourceWindowWalk : public SourceWindowRun, public ::testing::WithParamInterface<WalkCase> {};

// Rows of numbered lines or names, `first` .. `first` + count - 1, the
// highlighted one `mark`.
std::string rows(const char* format, int first, int count, int mark) {
  std::string picture;
  for (int n = first; n < first + count; ++n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    if (!picture.empty()) picture += " | ";
    picture += (n == mark ? ">" : "") + std::string(text);
  }
  return picture;
}

std::string lines(int first, int mark) { return rows("line %d", first, 5, mark); }
std::string names(int first, int mark) { return rows("f%02d.txt", first, 6, mark); }

TEST_P(SourceWindowWalk, EveryLineIsReachedAndTheChosenOneIsStored) {
  const WalkCase& c = GetParam();
  if (c.rows == 5) {
    std::string text;
    for (int n = 1; n <= 120; ++n) text += "line " + std::to_string(n) + "\n";
    write_dos("big.txt", text);
    write_dos("w.m", "#w (1,1)[30*5]\n'Journal', 0, <big.txt, >stored.txt\n" +
                         std::string(", 7\n, 7\n, 7\n, 7\n, 7\n"));
  } else {
    std::filesystem::create_directory(dir_ + "/files");
    for (int n = 1; n <= 30; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "files/f%02d.txt", n);
      write_file(name, "x");
    }
    write_dos("w.m", "#w (1,1)[30*6]\n<files/*.txt>, 0, >stored.txt\n'$F', 7\n" +
                         std::string(", 7\n, 7\n, 7\n, 7\n, 7\n"));
  }
  PtyScreen s(run({"w.m"}));
  ASSERT_TRUE(s.wait_for_text(c.rows == 5 ? "line 1" : "f01.txt"));
  s.settle();
  for (const Step& step : c.steps) {
    press(s, step.key);
    EXPECT_EQ(window(s, 2, c.rows), step.picture) << "after key " << &step - &c.steps[0];
  }
  s.send(kEnter);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 7);
  EXPECT_EQ(read_file("stored.txt"), c.stored + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceWindowWalk,
    ::testing::Values(WalkCase{"TextFile",
                               5,
                               {{kDown, lines(1, 2)},
                                {kDown, lines(1, 3)},
                                {kDown, lines(1, 4)},
                                {kDown, lines(1, 5)},
                                {kDown, lines(2, 6)},  // the last row scrolls by one line
                                {kNext, lines(7, 11)},
                                {kPrev, lines(2, 6)},
                                {kEnd, lines(116, 120)},
                                {kDown, lines(1, 1)},  // past the last line: the first
                                {kUp, lines(116, 120)},
                                {kUp, lines(116, 119)},
                                {kNext, lines(116, 120)},  // the last page: to the last line
                                {kHome, lines(1, 1)},
                                {kNext, lines(6, 6)},
                                {kUp, lines(5, 5)},  // the first row scrolls back by one line
                                {kEnd, lines(116, 120)},
                                {kPrev, lines(111, 115)},
                                {kUp, lines(111, 114)}},
                               "line 114"},
                      WalkCase{"Directory",
                               6,
                               {{kDown, names(1, 2)},
                                {kEnd, names(25, 30)},
                                {kUp, names(25, 29)},
                                {kDown, names(25, 30)},
                                {kDown, names(1, 1)},
                                {kNext, names(7, 7)},
                                {kNext, names(13, 13)},
                                {kUp, names(12, 12)},  // the first row scrolls by one line
                                {kHome, names(1, 1)},
                                {kUp, names(25, 30)},  // before the first: the last
                                {kPrev, names(19, 24)},
                                {kNext, names(25, 30)}},
                               "f30.txt"}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The README's directory menu with fewer files than rows: Up from the first
// name goes to the last name, never to an empty row, and F4 on the empty
// fourth row chooses nothing.
TEST_F(SourceWindowRun, FewerFilesThanRowsStoreOnlyNames) {
  std::filesystem::create_directory(dir_ + "/here");
  for (const char* name : {"here/a.txt", "here/b.txt", "here/c.txt"}) write_file(name, "x");
  write_dos("files.m", "#files (24,6)[40*4]\n<here/*.*>, 5, >chosen.txt\n'$F', 6\n, 6\n, 6\n, 6\n");
  PtyScreen s(run({"files.m"}));
  ASSERT_TRUE(s.wait_for_text("c.txt"));
  s.settle();
  s.send(kF4);
  s.settle(200);
  EXPECT_FALSE(s.exited());
  press(s, kUp);
  EXPECT_EQ(window(s, 7, 3, 24), "a.txt | b.txt | >c.txt");
  s.send(kEnter);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 6);
  EXPECT_EQ(read_file("chosen.txt"), "c.txt\n");
}

// The default layout: the name column as wide as the longest name, the
// size column as wide as the largest size, two-digit years (also in the D
// field of a template), and a menu of automatic width as wide as its lines.
TEST_F(SourceWindowRun, DirectoryLinesFitLinuxNamesSizesAndDates) {
  std::filesystem::create_directory(dir_ + "/files");
  const std::string big = "files/a_rather_long_linux_file_name.txt";
  write_file(big, "");
  ASSERT_EQ(truncate((dir_ + "/" + big).c_str(), int64_t{5} << 30), 0);  // sparse
  date(big, 2027, 1, 4, 10, 20);
  write_file("files/short.txt", "x");
  date("files/short.txt", 2026, 3, 4, 5, 6);
  struct Case {
    const char* menu;
    int cols;  // of the terminal
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"#d (1,1)[0*2]\n<files/*.txt>, 0\n'', 1\n'', 1\n",
       80,
       {"|a_rather_long_linux_file_name.txt 5368709120 27/01/04 10:20|",
        "|short.txt                                  1 26/03/04 05:06|"}},
      {"#d (1,1)[0*2]\n<files/*.txt>, 0\n'$D $T $F', 1\n, 1\n",
       80,
       {"|27-01-04 10:20 a_rather_long_linux_file_name.txt|",
        "|26-03-04 05:06 short.txt                        |"}},
      // No wider than the screen.
      {"#d (1,1)[0*2]\n<files/*.txt>, 0\n'', 1\n'', 1\n",
       40,
       {"|a_rather_long_linux_file_name.txt 5368|", "|short.txt" + std::string(29, ' ') + "|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    write_dos("d.m", c.menu);
    PtyOptions options = run({"d.m"});
    options.cols = c.cols;
    PtyScreen s(options);
    ASSERT_TRUE(s.wait_for_text("short.txt"));
    s.settle();
    EXPECT_EQ(s.row(2), c.rows[0]);
    EXPECT_EQ(s.row(3), c.rows[1]);
    s.send(kEsc);
    ASSERT_TRUE(s.wait_exit());
  }
}

// A label holding a 120,000-byte value and a text file's 10 MB line are
// stored whole; the row after the long line shows the next line.
TEST_F(SourceWindowRun, StoresWriteTheWholeText) {
  const std::string value(120000, 'v');
  write_dos("label.m", "#s (1,1)[20*1]\n'Store', 0, >label.txt\n'$(BIG)', 3\n");
  {
    PtyScreen s(run({"label.m"}, {"BIG=" + value}));
    ASSERT_TRUE(s.wait_for_text("vvvv"));
    s.send(kEnter);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 3);
  }
  EXPECT_EQ(read_file("label.txt"), value + "\n");

  const std::string line(10 << 20, 'y');
  write_file("long.txt", "short\n" + line + "\nafter\n");
  write_dos("line.m", "#l (1,1)[20*3]\n'Lines', 0, <long.txt, >line.txt\n, 4\n, 4\n, 4\n");
  PtyScreen s(run({"line.m"}));
  ASSERT_TRUE(s.wait_for_text("after"));
  s.settle();
  EXPECT_EQ(window(s, 2, 3), ">short | yyyyyyyyyyyyyyyyyyyy | after");
  press(s, kDown);
  s.send(kEnter);
  ASSERT_TRUE(s.wait_exit(10000));
  EXPECT_EQ(s.exit_code(), 4);
  EXPECT_EQ(read_file("line.txt"), line + "\n");
}

// What the environment cannot hold is refused with its message: a 10 MB
// line is longer than any program started afterwards could be given.
TEST_F(SourceWindowRun, AVariableStoreBeyondTheRoomOfTheEnvironmentIsRefused) {
  write_file("long.txt", std::string(10 << 20, 'y') + "\n");
  write_dos("line.m",
            "#l (1,1)[20*1]\n'Lines', 0, <long.txt, %LINE\n, 4, !'sh -c \"echo ${#LINE} >n\"'\n");
  PtyScreen s(menu_options({"line.m"}, {"TERM=xterm-256color", "LC_ALL=C.UTF-8"}));
  ASSERT_TRUE(s.wait_for_text("yyyy"));
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text("Out of environment space"));
  s.send("k");  // the key that answers the message
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 4);
  EXPECT_EQ(read_file("n"), "0\n");  // the command ran without it
}

}  // namespace
