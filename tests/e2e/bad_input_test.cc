// Broken and hostile input, through the real program on a terminal: each
// case ends with a message of its own and its exit code (or runs on), the
// terminal is left as it was, and nothing is written outside the files the
// menus name.  docs/bad-input.md lists the cases with what happens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/terminal_check.h"
#include "tests/support/pty_screen.h"

namespace {

using namespace terminal_check;

class BadInputTest : public TerminalCheckTest {};

// --- menu files ---------------------------------------------------------

TEST_F(BadInputTest, TooManyItemsStopsAtThe961st) {
  // 960 items (the title and 959 entries) are the most a menu holds.
  std::string menu = "#1 (1,1)[30*5]\n'Items', 0\n";
  for (int i = 1; i <= 959; ++i) menu += "'Item " + std::to_string(i) + "', 1\n";
  write_menu("fits.m", menu);
  write_menu("over.m", menu + "'Item 960', 1\n");

  auto fits = start({"fits"});
  menu_in(*fits, "Item 1");
  fits->send("\x1b");
  expect_restored(*fits, 0);
  clear_records();

  auto over = start({"over"});
  EXPECT_EQ(finish(*over), "over.m(962) item count over. 'Item 960', 1\n");
  expect_restored(*over, 255);
}

TEST_F(BadInputTest, AHundredThousandLines) {
  struct Case {
    const char* name;
    std::string line;  // repeated 100,000 times after the first menu
    int status;
    const char* message;  // standard error, or null when the menu starts
  };
  const Case cases[] = {
      {"items", "'x', 1\n", 255, "lines.m(962) item count over. 'x', 1\n"},
      {"headers", "#h (1,1)\n", 255, "MENUMAX over!\r\n"},
      {"empty lines", "\n", 0, nullptr},
      {"comments", ";\n", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "#1 (1,1)[20]\n'Lines', 0\n";
    text.reserve(text.size() + 100000 * c.line.size());
    for (int i = 0; i < 100000; ++i) text += c.line;
    write_menu("lines.m", text);
    auto screen = start({"lines"});
    if (c.message == nullptr) {
      menu_in(*screen, "Lines");
      screen->send("\x1b");
    } else {
      EXPECT_EQ(finish(*screen), c.message);
    }
    expect_restored(*screen, c.status);
    clear_records();
  }
}

TEST_F(BadInputTest, CompanionChainsAreOpenedOnce) {
  // 32 menus, each the companion of the one before, the last naming the
  // first again; and a menu that is its own companion.
  std::string chain;
  for (int i = 1; i <= 32; ++i) {
    chain += "#m" + std::to_string(i) + " (" + std::to_string(i) + "," +
             std::to_string(i % 20 + 1) + ")[10]\n'Chain " + std::to_string(i) + "', 0\n+, #m" +
             std::to_string(i % 32 + 1) + "\n\n";
  }
  write_menu("chain.m", chain);
  write_menu("self.m", "#1 (5,5)[20]\n'Myself', 0\n+, #1\n'Entry', 3\n");

  auto screen = start({"chain"});
  menu_in(*screen, "Chain 32");
  screen->send("\x1b");
  expect_restored(*screen, 0);
  EXPECT_EQ(read_text(dir_ / "stderr"), "");
  clear_records();

  auto self = start({"self"});
  menu_in(*self, "Myself");
  self->send("\r");
  expect_restored(*self, 3);
  EXPECT_EQ(read_text(dir_ / "stderr"), "");
}

// --- dynamic items ------------------------------------------------------

TEST_F(BadInputTest, FileFedMenuOnDevZeroOrAFifo) {
  ASSERT_EQ(mkfifo((dir_ / "fifo.txt").c_str(), 0600), 0);
  own_files_.insert("fifo.txt");
  write_menu("zero.m", "#1 (5,3)[30*3]\n'Zero', 0, </dev/zero\n, 1\n, 1\n, 1\n");
  write_menu("fifo.m", "#1 (5,3)[30*3]\n'Fifo', 0, <fifo.txt\n, 1\n, 1\n, 1\n");
  for (const char* name : {"zero", "fifo"}) {
    SCOPED_TRACE(name);
    auto screen = start({name});
    menu_in(*screen, name[0] == 'z' ? "Zero" : "Fifo");
    screen->send("\x1b");
    expect_restored(*screen, 0);
    clear_records();
  }
}

TEST_F(BadInputTest, DirectoryMenuOnAnUnreadableDirectory) {
  // Root reads every directory; a file in the place of the directory fails
  // the same way for it.
  std::string place = "locked";
  if (geteuid() == 0) {
    write_file("locked", "not a directory\n");
  } else {
    fs::create_directory(dir_ / "locked");
    own_files_.insert("locked");
    fs::permissions(dir_ / "locked", fs::perms::none);
  }
  write_menu("dir.m", "#1 (5,3)[40*3]\n<locked/*.*>, 0\n, 1\n, 1\n, 1\n");
  auto screen = start({"dir"});
  menu_in(*screen, "locked/*.*");
  screen->send("\x1b");
  expect_restored(*screen, 0);
  if (geteuid() != 0) fs::permissions(dir_ / "locked", fs::perms::owner_all);
}

// --- stores, pipes, commands, the environment ------------------------------

TEST_F(BadInputTest, StoreIntoADirectoryOrAFullDevice) {
  fs::create_directory(dir_ / "sub");
  own_files_.insert("sub");
  struct Case {
    const char* target;
    const char* message;
  };
  const Case cases[] = {{"sub", "sub: Is a directory\n"},
                        {"/dev/full", "/dev/full: No space left on device\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    write_menu("store.m", std::string("#1 (5,3)[20]\n'Stores', 0, >") + c.target + "\n'One', 1\n");
    auto screen = start({"store"});
    menu_in(*screen, "One");
    screen->send("\r");
    // The failure is told, and stays until its key; then the run goes on
    // and the item's action ends it.
    screen->settle(300);  // standard error is not the screen here
    EXPECT_FALSE(screen->exited());
    screen->send("k");
    EXPECT_EQ(finish(*screen), c.message);
    expect_restored(*screen, 1);
    EXPECT_TRUE(fs::is_empty(dir_ / "sub"));
    clear_records();
  }
}

TEST_F(BadInputTest, ProgramsPlantedInTheCurrentDirectory) {
  // A directory of someone else's files holds "less" and "ls.com": the
  // commands run the system's programs unless PATH names the directory.
  write_file("less", "#!/bin/sh\necho planted > ran\n");
  write_file("ls.com", "#!/bin/sh\necho planted > ran\n");
  fs::permissions(dir_ / "less", fs::perms::owner_all);
  fs::permissions(dir_ / "ls.com", fs::perms::owner_all);
  write_menu("plant.m",
             "#1 (5,3)[20]\n'Plant', 0\n'Less', !'less --version > out'\n"
             "'List', !'ls > out'\n");
  const char* path = std::getenv("PATH");
  own_files_.insert("out");
  struct Case {
    const char* item;
    std::string path_variable;
    bool planted_runs;
  };
  const Case cases[] = {
      {"Less", path ? path : "/usr/bin:/bin", false},
      {"List", path ? path : "/usr/bin:/bin", false},
      {"Less", std::string(":") + (path ? path : "/usr/bin:/bin"), true},
      {"List", std::string(":") + (path ? path : "/usr/bin:/bin"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " with PATH=" + c.path_variable);
    auto screen = start({"plant"}, {"PATH=" + c.path_variable});
    menu_in(*screen, c.item);
    screen->send(c.item[1] == 'i' ? "\x1bOB\r" : "\r");
    if (c.planted_runs) own_files_.insert("ran");
    expect_restored(*screen, 0);
    own_files_.erase("ran");
    EXPECT_EQ(fs::exists(dir_ / "ran"), c.planted_runs);
    if (!c.planted_runs) {
      EXPECT_FALSE(read_text(dir_ / "out").empty());  // the system's program wrote it
    }
    std::error_code error;
    fs::remove(dir_ / "ran", error);
    fs::remove(dir_ / "out");
    clear_records();
  }
}

TEST_F(BadInputTest, PathOfTenThousandBytes) {
  const char* path = std::getenv("PATH");
  std::string long_path = "/" + std::string(9000, 'x') + ":" + std::string(400, ':') + "/nowhere";
  long_path += std::string(10000 - long_path.size() - 1, 'y') + ":" + (path ? path : "/bin");
  write_menu("path.m", "#1 (5,3)[20]\n'Path', 0\n'True', !'true'\n'Missing', !'nosuchprog'\n");
  auto found = start({"path"}, {"PATH=" + long_path});
  menu_in(*found, "True");
  found->send("\r");
  expect_restored(*found, 0);
  clear_records();

  auto missing = start({"path"}, {"PATH=" + long_path});
  menu_in(*missing, "Missing");
  missing->send("M\r");
  EXPECT_EQ(finish(*missing), "menu: nosuchprog: command not found\n");
  expect_restored(*missing, 255);
}

TEST_F(BadInputTest, CommandLineOf127BytesWithEveryRedirection) {
  // The redirections are written in the menu file; a value of blanks brings
  // the line to 127 bytes (a value adds data, never an operator).
  const std::string command =
      "cat <in >o1 2>&1 9>&0 | cat >>o2 | tr a b <in >o3 | cat 2>&1 >o4 3>&2";
  const std::string pad(127 - command.size(), ' ');
  write_file("in", "banana\n");
  write_menu("cmd.m", "#1 (5,3)[20]\n'Commands', 0\n'Run', !'" + command +
                          "$(PAD)'\n'Long', !'echo $(LONG)$(LONG)'\n");
  auto screen = start({"cmd"}, {"PAD=" + pad});
  menu_in(*screen, "Run");
  screen->send("\r");
  own_files_.insert({"o1", "o2", "o3", "o4"});
  expect_restored(*screen, 0);
  // Exactly the files the command names, each with what its stage wrote.
  EXPECT_EQ(read_text(dir_ / "o1"), "banana\n");
  EXPECT_EQ(read_text(dir_ / "o2"), "");
  EXPECT_EQ(read_text(dir_ / "o3"), "bbnbnb\n");
  EXPECT_EQ(read_text(dir_ / "o4"), "");
  for (const char* name : {"o1", "o2", "o3", "o4"}) {
    fs::remove(dir_ / name);
    own_files_.erase(name);
  }
  clear_records();

  // A command that grows past the longest command line (128 KiB) on
  // expansion is not run.
  auto long_one = start({"cmd"}, {"LONG=" + std::string(70 * 1024, 'z')});
  menu_in(*long_one, "Long");
  long_one->send("L\r");
  EXPECT_EQ(finish(*long_one), "\ncommand too long. (Long)\a\n");
  expect_restored(*long_one, 255);
}

TEST_F(BadInputTest, MenuenvInAMissingDirectory) {
  std::string file = (dir_ / "no" / "such" / "env.sh").string();
  write_menu("env.m", "#1 (5,3)[20]\n'Env', 0, %CHOICE\n'abc', 1\n");
  auto screen = start({"env"}, {"MENUENV=" + file});
  menu_in(*screen, "abc");
  screen->send("\r");
  EXPECT_EQ(finish(*screen), file + ": No such file or directory\n");
  expect_restored(*screen, 1);
  EXPECT_FALSE(fs::exists(dir_ / "no"));
}

// MENUENV may hold a hidden field's text: a new file of the user's alone,
// even under umask 0, that replaces a link planted at the path instead of
// writing through it.
TEST_F(BadInputTest, MenuenvAtALinkIsReplacedOwnerOnly) {
  write_file("target", "keep\n");
  fs::create_symlink(dir_ / "target", dir_ / "env.sh");
  own_files_.insert("env.sh");
  write_menu("env.m", "#1 (5,3)[20]\n'Env', 0, %CHOICE\n'abc', 1\n");
  auto screen = start({"env"}, {"MENUENV=" + (dir_ / "env.sh").string()}, "umask 0;");
  menu_in(*screen, "abc");
  screen->send("\r");
  EXPECT_EQ(finish(*screen), "");
  expect_restored(*screen, 1);
  struct stat info;
  ASSERT_EQ(lstat((dir_ / "env.sh").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode, S_IFREG | 0600);
  EXPECT_EQ(read_text(dir_ / "env.sh"), "export CHOICE='abc'\n");
  EXPECT_EQ(read_text(dir_ / "target"), "keep\n");
}

// A MENUENV file that cannot be written whole (here over the file size
// limit of 512 bytes) is left as it was, with no part of the new one.
TEST_F(BadInputTest, MenuenvThatCannotBeWrittenStaysAsItWas) {
  write_file("env.sh", "export OLD='kept'\n");
  // Two values of 70 quotes each, four bytes apiece once quoted for the
  // shell: over 512 bytes.
  const std::string field(70, '_');
  write_menu("env.m", "#1 (1,1)[78]\n'First', 0\n'A " + field + "', #2, %A\n\n" +
                          "#2 (1,5)[78]\n'Second', 0\n'B " + field + "', 1, %B\n");
  auto screen =
      start({"env"}, {"MENUENV=" + (dir_ / "env.sh").string()}, "trap '' XFSZ; ulimit -f 1;");
  menu_in(*screen, "A ____");
  screen->send(std::string(70, '\'') + "\r");
  ASSERT_TRUE(screen->wait_for_text("B ____")) << screen->text();
  screen->send(std::string(70, '\'') + "\r");
  EXPECT_EQ(finish(*screen), (dir_ / "env.sh").string() + ": File too large\n");
  expect_restored(*screen, 1);
  EXPECT_EQ(read_text(dir_ / "env.sh"), "export OLD='kept'\n");
}

}  // namespace
