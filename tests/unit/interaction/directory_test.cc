// Directory menus over a directory the test creates: the search, the entry
// lines, the title and prefix, and the items of a listed menu.
#include "menu/interaction/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/text_model.h"
#include "menu/interaction/select_menu.h"
#include "menu/menufile/menu_reader.h"
#include "menu/terminal/keys.h"
#include "platform/dir_search.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Takes the fields as local wall-clock time. struct tm counts years from 1900 and months from 0,
// and tm_isdst = -1 leaves it to mktime to decide whether summer time applies, so a file stamped
// for 12:30 reads back as 12:30 local time on either side of a clock change.
time_t local_time(int year, int month, int day, int hour, int minute, int second) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return mktime(&t);
}

// Builds a found entry without touching the disk, so the format tests control its size, date and
// attribute. snprintf cuts a name that is too long for e.name and still terminates it.
platform::DirEntry entry(const char* name, uint32_t size, int year, int month, int day, int hour,
                         int minute, uint8_t attribute = 0) {
  platform::DirEntry e{};
  std::snprintf(e.name, sizeof e.name, "%s", name);
  e.size = size;
  e.attribute = attribute;
  e.date = platform::pack_date(year, month, day);
  e.time = platform::pack_time(hour, minute, 0);
  return e;
}

// A fresh directory under the system's temporary directory, removed at the
// end; the current directory is put back too.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the assertion: GoogleTest runs TearDown even after a fatal failure in SetUp,
    // and TearDown needs a valid path to go back to.
    saved_cwd_ = fs::current_path();
    ASSERT_TRUE(temp_.made());
    menus_ = MenuSet{};
  }
  void TearDown() override {
    // Leaves the temporary directory before temp_ is destroyed, since fixture members go after
    // TearDown and a test may have made that directory current.
    fs::current_path(saved_cwd_);
    menus_ = MenuSet{};
  }

  // Writes `size` bytes and then sets both timestamps. The stream is a temporary, closed at the
  // end of its statement, so the write is finished before utime runs and cannot replace the
  // requested time.
  void make_file(const std::string& name, size_t size, time_t mtime) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    struct utimbuf times {
      mtime, mtime
    };
    ASSERT_EQ(utime(path.c_str(), &times), 0);
  }

  // Collects a whole search in the order in which it delivers names. `limit` goes to find_first,
  // so it bounds what the search keeps and not this loop; the default SIZE_MAX puts no practical
  // bound on it.
  std::vector<std::string> names(const std::string& pattern, int mask = 0,
                                 size_t limit = SIZE_MAX) {
    std::vector<std::string> out;
    platform::DirSearch search;
    for (bool ok = platform::find_first(pattern.c_str(), mask, &search, limit); ok;
         ok = platform::find_next(&search)) {
      out.push_back(platform::found_entry(search).name);
    }
    return out;
  }

  TempDir temp_{"directory"};
  const std::string dir_ = temp_.path();
  fs::path saved_cwd_;
  // The keys a store's message waits for.
  terminal::Terminal terminal_;
  KeyTable keys_;
  KeyReader key_reader_{keys_, terminal_};
  Screen screen_{terminal_};
  MenuSet menus_;
  Session session_{menus_, screen_, key_reader_};
  Session& session() { return session_; }
};

// Byte 41h is both the letter 'A' and a possible trail byte in code page 932. A matcher that went
// byte by byte would accept "*A" for 83 41 and would fold the 61h of 83 61 to 41h; the double-byte
// rows catch both mistakes.
TEST(DirectoryMatch, WildcardsCaseAndWholeCharacters) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  constexpr Case kCases[] = {
      // pattern         name                  match
      {"*.*", "README", true},  // dotless names too
      {"*.*", "a.b.c", true},
      {"*.TXT", "readme.txt", true},
      {"*.txt", "README.TXT", true},
      {"*.TXT", "readme.txt~", false},
      {"?.c", "a.c", true},
      {"?.c", "ab.c", false},
      {"FOO.*", "foo", true},
      {"a?.*", "a.", false},
      {"*", ".x", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"\x83\x41*", "\x83\x41\x83\x43.TXT", true},  // ア... against ア...
      {"\x83\x41*", "\x83\x61", false},  // the trail byte 'A' is no letter: ア is not ツ
      {"*A", "\x83\x41", false},         // '*' never ends inside a character
      {"?", "\x83\x41", true},           // '?' takes the whole character
      {"??", "\x83\x41", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(platform::match_name(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
  }
}

// In a UTF-8 run '?' is one UTF-8 character, and a byte that starts none is
// one character of its own.
TEST_F(DirectoryTest, PatternCharactersFollowTheRunsEncoding) {
  struct Case {
    const char* pattern;
    const char* name;
    bool cp932, utf8;
  };
  // clang-format off
  const Case kCases[] = {
      // pattern, name, code page 932, UTF-8
      {"?.txt", "\xC3\xA9.txt", false, true},                // é
      {"??.txt", "\xC3\xA9.txt", true, false},
      {"?.txt", "\xE6\x97\xA5.txt", false, true},           // 日
      {"?.txt", "\xFF.txt", true, true},                    // a stray byte
      {"caf?", "caf\xC3\xA9", false, true},
  };
  // clang-format on
  for (text::Encoding e : {text::Encoding::kCp932, text::Encoding::kUtf8}) {
    text::set_encoding(e);
    for (const Case& c : kCases) {
      const bool want = e == text::Encoding::kUtf8 ? c.utf8 : c.cp932;
      EXPECT_EQ(platform::match_name(c.pattern, c.name), want) << c.pattern << " / " << c.name;
    }
  }
  // The encoding is global state that outlives the test, so it goes back to the code page the
  // other tests expect. The loop uses EXPECT, which does not return early, so a mismatch still
  // reaches this line.
  text::set_encoding(text::Encoding::kCp932);
}

TEST_F(DirectoryTest, SearchGivesPlainFilesInNameOrder) {
  time_t when = local_time(1995, 5, 1, 12, 30, 10);
  make_file("b.txt", 7, when);
  make_file("A.TXT", 512, when);
  make_file("c.doc", 1, when);
  make_file(".hidden.txt", 1, when);
  make_file("readonly.txt", 3, when);
  ASSERT_EQ(chmod((dir_ + "/readonly.txt").c_str(), 0444), 0);
  fs::create_directory(dir_ + "/sub.txt");
  ASSERT_EQ(mkfifo((dir_ + "/pipe.txt").c_str(), 0600), 0);
  fs::create_symlink(dir_ + "/b.txt", dir_ + "/link.txt");
  fs::create_symlink(dir_ + "/nowhere", dir_ + "/dangling.txt");

  // With no mask the dot file and the directory are left out. The FIFO and the dangling link do
  // not appear either, while a link to a plain file counts as one.
  EXPECT_EQ(names(dir_ + "/*.txt"),
            (std::vector<std::string>{"A.TXT", "b.txt", "link.txt", "readonly.txt"}));
  EXPECT_EQ(names(dir_ + "/*.txt", platform::kAttrDirectory),
            (std::vector<std::string>{"A.TXT", "b.txt", "link.txt", "readonly.txt", "sub.txt"}));
  // The hidden name comes first because '.' (2Eh) sorts before the letters in byte order.
  EXPECT_EQ(names(dir_ + "/*.TXT", platform::kAttrHidden).front(), ".hidden.txt");

  platform::DirSearch search;
  ASSERT_TRUE(platform::find_first((dir_ + "/A.TXT").c_str(), 0, &search));
  const platform::DirEntry& a = platform::found_entry(search);
  EXPECT_EQ(a.size, 512u);
  EXPECT_EQ(a.attribute, 0);
  // A packed date holds the years since 1980 from bit 9, the month from bit 5 and the day below:
  // 1995 gives 15.
  EXPECT_EQ(a.date, (15 << 9) | (5 << 5) | 1);
  // Seconds are stored in steps of two, so the 10 seconds set above become 5.
  EXPECT_EQ(a.time, (12 << 11) | (30 << 5) | 5);
  // The pattern has no wildcard and names one file, so the search ends after it.
  EXPECT_FALSE(platform::find_next(&search));
  ASSERT_TRUE(platform::find_first((dir_ + "/readonly.txt").c_str(), 0, &search));
  EXPECT_EQ(platform::found_entry(search).attribute, platform::kAttrReadOnly);
}

TEST_F(DirectoryTest, SearchKeepsTheFirstMatchesInNameOrder) {
  // Names made in an order unlike their sort order; what the mask leaves
  // out (a directory, a FIFO) takes no place among the kept.
  time_t when = local_time(2001, 2, 3, 4, 5, 6);
  // 17 and 40 have no common factor, so i * 17 % 40 takes every value from 0 to 39 once: the files
  // are f10 to f49, made in the order f10, f27, f44, f21 and so on. Two digits throughout make
  // byte order the same as number order.
  for (int i = 0; i < 40; ++i) make_file("f" + std::to_string((i * 17) % 40 + 10), 1, when);
  fs::create_directory(dir_ + "/f0");
  ASSERT_EQ(mkfifo((dir_ + "/f1").c_str(), 0600), 0);
  // f0 and f1 sort ahead of f10. If the limit were applied before the mask, they would use up two
  // of the three places and f10 alone would be left.
  EXPECT_EQ(names(dir_ + "/f*", 0, 3), (std::vector<std::string>{"f10", "f11", "f12"}));
  EXPECT_EQ(names(dir_ + "/f*", platform::kAttrDirectory, 2),
            (std::vector<std::string>{"f0", "f10"}));
  // A limit above the number of matches changes nothing, and the count confirms that neither f0
  // nor f1 slipped in.
  EXPECT_EQ(names(dir_ + "/f*", 0, 100).size(), 40u);
  // Zero means that no match is kept, not that there is no limit.
  EXPECT_TRUE(names(dir_ + "/f*", 0, 0).empty());
}

TEST_F(DirectoryTest, SearchFailsForMissingDirectoryOrNoMatch) {
  platform::DirSearch search;
  EXPECT_FALSE(platform::find_first((dir_ + "/none/*.*").c_str(), 0, &search));
  // Depends on the directory still being empty, so it must stay ahead of the make_file below. The
  // three checks cover a missing directory, a directory without entries and a pattern with nothing
  // after the slash.
  EXPECT_FALSE(platform::find_first((dir_ + "/*.*").c_str(), 0, &search));
  EXPECT_FALSE(platform::find_first((dir_ + "/").c_str(), 0, &search));
  make_file("x", 0, local_time(2000, 1, 1, 0, 0, 0));
  fs::current_path(dir_);
  EXPECT_EQ(names("*.*"), std::vector<std::string>{"x"});  // a pattern without a directory
}

TEST(DirectoryPack, DatesOutsideTheRangeAreClamped) {
  // The year has seven bits, so it runs from 1980 to 1980 + 127 = 2107. Outside that range the
  // whole date moves to the nearest end, month and day included: June 15, 1970 becomes January 1,
  // 1980.
  EXPECT_EQ(platform::pack_date(1970, 6, 15), platform::pack_date(1980, 1, 1));
  EXPECT_EQ(platform::pack_date(2200, 6, 15), platform::pack_date(2107, 12, 31));
  // An odd second is rounded down: 59 / 2 = 29.
  EXPECT_EQ(platform::pack_time(23, 59, 59), (23 << 11) | (59 << 5) | 29);
}

TEST(DirectoryFormat, DefaultLayout) {
  auto line = [](const platform::DirEntry& e, EntryColumns columns = {}) {
    return format_entry("", e, nullptr, nullptr, '$', columns);
  };
  EXPECT_EQ(line(entry("README.TXT", 512, 1995, 5, 1, 12, 30)),
            "README.TXT       512 95/05/01 12:30");
  // The year in two digits, in any century.
  EXPECT_EQ(line(entry("Y2K", 1234567, 2001, 12, 9, 7, 5)), "Y2K           1234567 01/12/09 07:05");
  EXPECT_EQ(line(entry("NEW", 1, 2027, 1, 4, 0, 0)), "NEW                1 27/01/04 00:00");
  // The columns the listing measured: a long name and a size of 5 GB line
  // up with the rest.
  platform::DirEntry big = entry("a_long_linux_name.text", 0, 2026, 1, 2, 3, 4);
  big.size = uint64_t{5} << 30;
  EXPECT_EQ(line(big, {22, 10}), "a_long_linux_name.text 5368709120 26/01/02 03:04");
  EXPECT_EQ(line(entry("b", 7, 2026, 1, 2, 3, 4), {22, 10}),
            "b                               7 26/01/02 03:04");
}

TEST(DirectoryFormat, TemplateCodes) {
  struct Case {
    const char* format;
    const char* expected;
  };
  constexpr Case kCases[] = {
      // template              line
      {"$P$F", "/w/d/README.TXT    "},
      {"$F|", "README.TXT    |"},
      {"[$S]", "[    512]"},
      {"$D $T $A", "95-05-01 12:30 21"},
      {"$$ $x $f", "$ x f"},  // other characters drop the mark; codes are upper case
      {"end$", "end"},        // a mark at the very end is dropped
      {"a\tb", "a\tb"},
  };
  platform::DirEntry e = entry("README.TXT", 512, 1995, 5, 1, 12, 30, 0x21);
  for (const Case& c : kCases) {
    EXPECT_EQ(format_entry("/w/d/", e, c.format), c.expected) << c.format;
  }
  EXPECT_EQ(format_entry("", entry("EMPTY", 0, 2027, 3, 4, 5, 6), "$S|$D"), "      0|27-03-04");
  EXPECT_EQ(format_entry("", entry("SUB", 0, 2001, 3, 4, 5, 6, platform::kAttrDirectory), "$F|$S"),
            "SUB/          |  <DIR>");
  EXPECT_EQ(format_entry("", entry("VOL", 0, 2001, 3, 4, 5, 6, platform::kAttrVolume), "$S"),
            "  <VOL>");
  EXPECT_EQ(format_entry("", entry("fifteen_chars.x", 0, 2001, 3, 4, 5, 6), "$F|"),
            "fifteen_chars.x|");
}

TEST(DirectoryFormat, LinesAreWholeHoweverLong) {
  // A 255-byte name under a long directory: the line a store takes keeps
  // every byte, double-byte characters included.
  std::string prefix(201, 'p');
  std::string name = "n";
  for (int i = 0; i < 127; ++i) name += "\x82\xA0";
  platform::DirEntry e = entry(name.c_str(), 1, 2001, 1, 1, 0, 0);
  EXPECT_EQ(format_entry(prefix.c_str(), e, "$P$F$S"), prefix + name + "      1");
  EXPECT_EQ(format_entry("", e, std::string(300, 'z').c_str()).size(), 300u);
}

TEST_F(DirectoryTest, TitleAndPrefix) {
  char title[kEntryLineSize], prefix[kEntryLineSize];
  directory_title("/data/docs/*.TXT", title, prefix);
  EXPECT_STREQ(title, " </data/docs/*.TXT> ");
  EXPECT_STREQ(prefix, "/data/docs/");

  fs::current_path(dir_);
  // Read back from the system after the change, so that the expected text uses the same spelling
  // of the path as the current directory does.
  std::string cwd = fs::current_path().string();
  directory_title("*.TXT", title, prefix);
  EXPECT_EQ(std::string(title), " <" + cwd + "/*.TXT> ");
  EXPECT_EQ(std::string(prefix), cwd + "/");
  directory_title("sub/*.TXT", title, prefix);
  EXPECT_EQ(std::string(prefix), cwd + "/sub/");

  fs::current_path("/");
  directory_title("*.TXT", title, prefix);
  EXPECT_STREQ(title, " </*.TXT> ");
  EXPECT_STREQ(prefix, "/");

  // A null pattern empties both buffers, which still hold the previous result at this point.
  directory_title(nullptr, title, prefix);
  EXPECT_STREQ(title, "");
  EXPECT_STREQ(prefix, "");
}

TEST_F(DirectoryTest, CurrentDirectoryTooLongForItsBufferLeavesTheRelativePattern) {
  std::string deep = dir_;
  while (deep.size() < kCurrentDirSize + 10) deep += "/deeper_directory";
  // The path is at least ten bytes longer than kCurrentDirSize, so the current directory cannot
  // fit its buffer. It grows by many short components because a single long one would run into the
  // file system's limit on names.
  fs::create_directories(deep);
  fs::current_path(deep);
  char title[kEntryLineSize], prefix[kEntryLineSize];
  directory_title("sub/*.TXT", title, prefix);
  // The title falls back to the pattern as given, and the prefix to the part up to its last slash.
  // A pattern without a slash leaves the prefix empty.
  EXPECT_STREQ(title, " <sub/*.TXT> ");
  EXPECT_STREQ(prefix, "sub/");
  directory_title("*.TXT", title, prefix);
  EXPECT_STREQ(prefix, "");
}

// A menu as the reader leaves a directory menu: a '<' title, the source,
// `rows` entry slots.
Menu* directory_menu(MenuSet& menus, const std::string& pattern, int rows, MenuKind kind) {
  Menu* menu = menu_register(menus, "dir");
  menu->kind = kind;
  menu->items[0].kind = '<';
  item_set_label(&menu->items[0], ("<" + pattern).c_str());
  menu->source.assign(("<" + pattern).c_str());
  menu->source_kind = SourceKind::kDirectory;
  menu->last_selectable = static_cast<int16_t>(rows);
  menu->height = static_cast<int16_t>(rows);
  menu->items.resize(static_cast<size_t>(rows) + 1);
  return menu;
}

TEST_F(DirectoryTest, ListingFillsTheEntriesAndEmptiesTheRest) {
  time_t when = local_time(2001, 2, 3, 4, 5, 6);
  for (const char* name : {"Beta.txt", "alpha.txt", "Gamma.txt", "delta.txt"})
    make_file(name, 10, when);
  Menu* menu = directory_menu(menus_, dir_ + "/*.txt", 3, kStandardMenu);
  menu->items[3].hot_key = 'Q';
  list_directory(menu, '$');
  EXPECT_EQ(std::string(menu->items[0].label.get()), " <" + dir_ + "/*.txt> ");
  // Byte order: upper case first; only last_selectable entries.
  EXPECT_STREQ(menu->items[1].label.get(), "Beta.txt          10 01/02/03 04:05");
  EXPECT_STREQ(menu->items[2].label.get(), "Gamma.txt         10 01/02/03 04:05");
  EXPECT_STREQ(menu->items[3].label.get(), "alpha.txt         10 01/02/03 04:05");
  EXPECT_EQ(menu->items[1].kind, '"');
  EXPECT_EQ(menu->items[1].hot_key, 'B');
  EXPECT_EQ(menu->items[3].hot_key, '1');  // the first digit or upper-case letter

  // A fresh listing after files went away empties the slots left over.
  fs::remove(dir_ + "/Gamma.txt");
  fs::remove(dir_ + "/alpha.txt");
  fs::remove(dir_ + "/delta.txt");
  menu->entry_format.assign("$P$F\t$S");
  list_directory(menu, '$');
  EXPECT_EQ(std::string(menu->items[1].label.get()), dir_ + "/Beta.txt      \t     10");
  EXPECT_EQ(menu->items[2].label, nullptr);
  EXPECT_EQ(menu->items[2].kind, 0);
  EXPECT_EQ(menu->items[2].hot_key, 0);
}

TEST_F(DirectoryTest, AStoreTakesThePartAfterTheTemplatesTabOnly) {
  // A name with a tab of its own, a variable reference and an escape
  // sequence is stored whole: the template's tab, not the name's, marks
  // the stored part.
  const std::string name = "x\t$(HOME)\x1b[2J.txt";
  make_file(name, 1, local_time(2001, 1, 1, 0, 0, 0));
  Menu* menu = directory_menu(menus_, dir_ + "/x*.txt", 1, kStandardMenu);
  menu->items[1].action = ItemAction::kJump;
  menu->items[0].output.assign((">" + dir_ + "/stored").c_str());
  struct Case {
    const char* format;
    std::string stored;
  };
  // clang-format off
  const Case cases[] = {
      {"$F\t$P$F", dir_ + "/" + name},
      {"$F", name},  // no tab in the template: the whole line
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    menu->entry_format.assign(c.format);
    list_directory(menu, '$');
    ASSERT_TRUE(store_selection(session(), menu, 1));
    std::ifstream in(dir_ + "/stored", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.stored + "\n");
  }
}

TEST_F(DirectoryTest, HotKeyMenuKeepsItsKeysAndPlainTitleStays) {
  make_file("one.txt", 1, local_time(2001, 1, 1, 0, 0, 0));
  Menu* menu = directory_menu(menus_, dir_ + "/none*.txt", 2, kHotKeyMenu);
  menu->items[0].kind = '"';
  item_set_label(&menu->items[0], "Files");
  menu->items[1].kind = '"';
  menu->items[1].keys[3] = 'Z';
  item_set_label(&menu->items[1], "old");
  list_directory(menu, '$');
  EXPECT_STREQ(menu->items[0].label.get(), "Files");
  EXPECT_EQ(menu->items[1].label, nullptr);
  EXPECT_EQ(menu->items[1].kind, 0);
  EXPECT_EQ(menu->items[1].keys[3], 'Z');
}

TEST_F(DirectoryTest, EntryFormatIsTakenFromItemOne) {
  Menu* menu = directory_menu(menus_, "*.txt", 2, kStandardMenu);
  menu->items.resize(3);
  item_set_label(&menu->items[1], "$P$F\t$S");
  take_entry_format(menus_, menu);
  ASSERT_NE(menu->entry_format, nullptr);
  EXPECT_STREQ(menu->entry_format.get(), "$P$F $S");  // expanded for the screen: the tab is a blank

  Menu* empty = directory_menu(menus_, "*.txt", 2, kStandardMenu);
  item_set_label(&empty->items[1], "");
  take_entry_format(menus_, empty);
  EXPECT_EQ(empty->entry_format, nullptr);

  Menu* file_fed = menu_register(menus_, "plain");
  file_fed->items.resize(2);
  file_fed->source.assign("<list.txt");
  file_fed->source_kind = SourceKind::kFile;
  item_set_label(&file_fed->items[1], "$F");
  take_entry_format(menus_, file_fed);
  EXPECT_EQ(file_fed->entry_format, nullptr);
}

}  // namespace
