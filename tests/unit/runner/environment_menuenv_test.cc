// Handing the parent environment's changes back to a real shell through MENUENV.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "menu/runner/menuenv.h"
#include "menu/runner/stores.h"
#include "platform/exit_hooks.h"
#include "tests/support/pty_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/runner/environment_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs a command line through /bin/sh; returns its standard output.
std::string run(const std::string& command) {
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "<popen failed>";
  char chunk[256];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
  pclose(pipe);
  return output;
}

class MenuenvTest : public EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    ASSERT_TRUE(temp_.made());
  }
  void TearDown() override {
    platform::clear_exit_hooks();
    EnvironmentTest::TearDown();
  }
  TempDir temp_{"menuenv_test"};
  const fs::path dir_ = temp_.path();
};

TEST_F(MenuenvTest, ScriptHoldsOnlyTheChanges) {
  std::vector<EnvironmentEntry> before = {
      {"SAME", "1"}, {"CHANGED", "old"}, {"GONE", "x"}, {"ProgramFiles(x86)", "C:"}};
  std::vector<EnvironmentEntry> after = {
      {"SAME", "1"}, {"CHANGED", "new"}, {"ADDED", ""}, {"1BAD", "v"}, {"A-B", "v"}};
  EXPECT_EQ(menuenv_script(before, after),
            "export CHANGED='new'\n"
            "export ADDED=''\n"
            "unset GONE\n");
  EXPECT_EQ(shell_quote("it's"), "'it'\\''s'");
}

// The value a store leaves in the parent environment comes back byte for byte in a real
// shell, and nothing in it runs.
TEST_F(MenuenvTest, RealShellsSourceTheFileSafely) {
  build({"KEEP=1", "GONE=x", "CHOICE=old"}, 1024);
  const MenuenvSnapshot snapshot = menuenv_snapshot();
  const std::string tricky = "it's $(touch ran1) `touch ran2` \"q\" \\ ; touch ran3\nline2 *";
  ASSERT_EQ(store_chosen_value("%choice", tricky.c_str(), mark_).code, 0);
  ASSERT_EQ(store_chosen_value("%gone", "", mark_).code, 0);
  ASSERT_EQ(store_chosen_value("%pick", "\x82\xA0\x83\x5C", mark_).code, 0);  // Shift-JIS
  ASSERT_EQ(store_chosen_value("%eq", "a=b", mark_).code, 0);
  ASSERT_EQ(store_chosen_value("%after", "1", mark_).code,
            0);  // a store after it still lands
  fs::path file = dir_ / "menuenv";
  ASSERT_TRUE(write_menuenv_file(snapshot, file.c_str()));

  for (const char* shell : {"bash", "dash"}) {
    std::string output =
        run("cd '" + dir_.string() + "' && GONE=set " + shell + " -c '. " + file.string() +
            " && printf \"%s|%s|%s|%s|%s|%s\" \"$CHOICE\" \"$KEEP\" "
            "\"${GONE-unset}\" \"$PICK\" \"$EQ\" \"$AFTER\"'");
    EXPECT_EQ(output, tricky + "||unset|\x82\xA0\x83\x5C|a=b|1") << shell;
    EXPECT_FALSE(fs::exists(dir_ / "ran1") || fs::exists(dir_ / "ran2") ||
                 fs::exists(dir_ / "ran3"))
        << shell;
  }
}

TEST_F(MenuenvTest, StartupWritesTheFileAtTheEnd) {
  fs::path file = dir_ / "out";
  setenv("MENUENV", file.c_str(), 1);
  setenv("MENUENV_TEST_EQ", "x=y", 1);
  setenv("MENUENV_TEST_OLD", "old", 1);
  platform::clear_exit_hooks();
  environment_init();
  unsetenv("MENUENV");

  char buffer[128];
  char name[] = "menuenv_test_eq";
  ASSERT_TRUE(lookup_variable(buffer, sizeof buffer, name));
  EXPECT_STREQ(buffer, "x=y");
  EXPECT_EQ(store_chosen_value("%menuenv_test_new", "v'1", mark_).code, 0);
  EXPECT_EQ(store_chosen_value("%menuenv_test_old", "", mark_).code, 0);
  EXPECT_EQ(captured_errors(), "");
  platform::run_exit_hooks();
  EXPECT_EQ(read_file(file),
            "export MENUENV_TEST_NEW='v'\\''1'\n"
            "unset MENUENV_TEST_OLD\n");
  unsetenv("MENUENV_TEST_EQ");
  unsetenv("MENUENV_TEST_NEW");
}

// A command's cd changes the shell's own directory: a relative MENUENV still
// names the file of the directory the run began in.
TEST_F(MenuenvTest, RelativeFileSurvivesAChangeOfDirectory) {
  fs::path old_cwd = fs::current_path();
  fs::create_directories(dir_ / "elsewhere");
  fs::current_path(dir_);
  setenv("MENUENV", "changes.sh", 1);
  platform::clear_exit_hooks();
  environment_init();
  unsetenv("MENUENV");
  EXPECT_EQ(store_chosen_value("%menuenv_test_new", "v", mark_).code, 0);
  fs::current_path(dir_ / "elsewhere");
  platform::run_exit_hooks();
  fs::current_path(old_cwd);
  EXPECT_EQ(read_file(dir_ / "changes.sh"), "export MENUENV_TEST_NEW='v'\n");
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "changes.sh"));
  unsetenv("MENUENV_TEST_NEW");
}

// A list that does not fit below 64 KB leaves the interpreter without an
// environment: stores report it, lookups go on in the own environment, and
// nothing is told at the end.
TEST_F(MenuenvTest, NoParentEnvironment) {
  std::string big = "BIG=" + std::string(65536, 'b');
  const char* const huge[] = {"A=1", big.c_str(), nullptr};
  inherited_environments() = inherit_environments(huge);
  const MenuenvSnapshot snapshot = menuenv_snapshot();
  const StoreResult result = store_chosen_value("%b", "v", mark_);
  EXPECT_EQ(result.code, -3);
  EXPECT_EQ(result.message.substr(result.message.size() - 4), "(2)\n");
  EXPECT_STREQ(std::getenv("B"), "v");
  fs::path file = dir_ / "menuenv";
  ASSERT_TRUE(write_menuenv_file(snapshot, file.c_str()));
  EXPECT_EQ(read_file(file), "");
}

// Stores that empty the parent environment leave it unfound for later
// stores, but the end of the run still tells every variable removed.
TEST_F(MenuenvTest, EmptiedParentTellsTheRemovals) {
  build({"ONE=1", "TWO=2", "ONE=shadowed"}, 128);
  const MenuenvSnapshot snapshot = menuenv_snapshot();
  ASSERT_EQ(store_chosen_value("%one", "", mark_).code, 0);
  ASSERT_EQ(store_chosen_value("%two", "", mark_).code, 0);
  ASSERT_EQ(store_chosen_value("%one", "", mark_).code, 0);
  EXPECT_EQ(store_chosen_value("%three", "3", mark_).code, -3);
  fs::path file = dir_ / "menuenv";
  ASSERT_TRUE(write_menuenv_file(snapshot, file.c_str()));
  EXPECT_EQ(read_file(file), "unset ONE\nunset TWO\n");
  unsetenv("THREE");
}

// The function of the README, run by bash and dash around a stand-in for
// menu that hands over a file written by the real writer.
TEST_F(MenuenvTest, ReadmeFunctionSetsTheCallersVariables) {
  std::string readme = read_file(fs::path(TEST_DATA_DIR).parent_path().parent_path() / "README.md");
  size_t start = readme.find("menu_run() {\n");
  ASSERT_NE(start, std::string::npos);
  size_t end = readme.find("\n}\n", start);
  ASSERT_NE(end, std::string::npos);
  write_file(dir_ / "menu_run.sh", readme.substr(start, end + 3 - start));

  build({"CHOICE=old"}, 128);
  const MenuenvSnapshot snapshot = menuenv_snapshot();
  ASSERT_EQ(store_chosen_value("%choice", "a b'c", mark_).code, 0);
  ASSERT_TRUE(write_menuenv_file(snapshot, (dir_ / "changes").c_str()));
  fs::create_directories(dir_ / "bin");
  write_file(dir_ / "bin" / "menu",
             "#!/bin/sh\n"
             "printf '%s' \"$MENUENV\" > \"$0.file\"\n"
             "printf '%s,' \"$@\" > \"$0.args\"\n"
             "cat \"$0.changes\" > \"$MENUENV\"\n"
             "exit 7\n");
  fs::permissions(dir_ / "bin" / "menu", fs::perms::owner_all);
  fs::copy_file(dir_ / "changes", dir_ / "bin" / "menu.changes");

  for (const char* shell : {"bash", "dash"}) {
    std::string output =
        run("cd '" + dir_.string() + "' && PATH='" + (dir_ / "bin").string() + "':$PATH " + shell +
            " -c '. ./menu_run.sh; CHOICE=before; menu_run one \"two words\"; "
            "echo \"$?|$CHOICE|${MENUENV-none}\"'");
    EXPECT_EQ(output, "7|a b'c|none\n") << shell;
    EXPECT_EQ(read_file(dir_ / "bin" / "menu.args"), "one,two words,") << shell;
    std::string used = read_file(dir_ / "bin" / "menu.file");
    EXPECT_FALSE(used.empty()) << shell;
    EXPECT_FALSE(fs::exists(used)) << shell << ": " << used << " left behind";
  }
}

// The same function around the real program: a value chosen in a menu is
// set in the calling shell, whichever way the run ends.
TEST_F(MenuenvTest, ChoiceReachesTheCallingShell) {
  std::string readme = read_file(fs::path(TEST_DATA_DIR).parent_path().parent_path() / "README.md");
  size_t start = readme.find("menu_run() {\n");
  size_t end = readme.find("\n}\n", start);
  ASSERT_NE(end, std::string::npos);
  write_file(dir_ / "menu_run.sh", readme.substr(start, end + 3 - start));
  write_file(dir_ / "pick.m",
             "#1 (10,5)\r\n"
             "'Pick one', 0, %CHOICE\r\n"
             "'Apple', 1\r\n"
             "'Banana $(FRUIT)', 2\r\n"
             "'Broken', #nosuch\r\n"
             "'Run', !'false'\r\n");
  struct Case {
    const char* shell;
    const char* keys;
    const char* expected;
  };
  const Case cases[] = {
      // shell   keys (Down in keypad mode, Enter)  shell's view afterwards
      {"bash", "\x1bOB\r", "rc=2 [Banana kiwi]"},      // a return code
      {"dash", "\x1bOB\r", "rc=2 [Banana kiwi]"},      //
      {"dash", "\x1bOB\x1bOB\r", "rc=255 [Broken]"},   // an error ends the run
      {"bash", "\x1bOB\x1bOB\x1bOB\r", "rc=1 [Run]"},  // a command item
  };
  std::string bin = fs::path(MENU_BIN).parent_path().string();
  for (const Case& c : cases) {
    PtyScreen screen({.argv = {c.shell, "-c",
                               ". ./menu_run.sh; CHOICE=before; menu_run pick; "
                               "echo \"rc=$? [$CHOICE]\"; sleep 5"},
                      .env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "FRUIT=kiwi",
                              "PATH=" + bin + ":/usr/bin:/bin"},
                      .cwd = dir_.string()});
    ASSERT_TRUE(screen.wait_for_text("Banana kiwi")) << c.shell << "\n" << screen.text();
    screen.settle();
    screen.send(c.keys);
    EXPECT_TRUE(screen.wait_for_text(c.expected)) << c.shell << "\n" << screen.text();
  }
}

// Values holding '=' through the real program and the README function:
// every later store still reaches the calling shell, and a variable whose
// old value held '=' can be removed.
TEST_F(MenuenvTest, ValuesHoldingEqualsReachTheCallingShell) {
  std::string readme = read_file(fs::path(TEST_DATA_DIR).parent_path().parent_path() / "README.md");
  size_t start = readme.find("menu_run() {\n");
  size_t end = readme.find("\n}\n", start);
  ASSERT_NE(end, std::string::npos);
  write_file(dir_ / "menu_run.sh", readme.substr(start, end + 3 - start));
  write_file(dir_ / "vals.m",
             "#1 (1,1)[30]\r\n'First', 0\r\n'V ________', #2, %V\r\n\r\n"
             "#2 (1,5)[30]\r\n'Second', 0\r\n'W ________', #3, %W\r\n\r\n"
             "#3 (1,9)[30]\r\n'Third', 0\r\n'X ________', 4, %X\r\n");
  std::string bin = fs::path(MENU_BIN).parent_path().string();
  for (const char* shell : {"bash", "dash"}) {
    PtyScreen screen(
        {.argv = {shell, "-c",
                  ". ./menu_run.sh; export X=p=q; W=old; menu_run vals; "
                  "echo \"rc=$? [$V|$W|${X-unset}]\"; sleep 5"},
         .env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "PATH=" + bin + ":/usr/bin:/bin"},
         .cwd = dir_.string()});
    ASSERT_TRUE(screen.wait_for_text("V ____")) << shell << "\n" << screen.text();
    screen.send("a=b\r");
    ASSERT_TRUE(screen.wait_for_text("W ____")) << shell << "\n" << screen.text();
    screen.send("w==1\r");
    ASSERT_TRUE(screen.wait_for_text("X ____")) << shell << "\n" << screen.text();
    screen.send("\r");  // an empty value removes X
    EXPECT_TRUE(screen.wait_for_text("rc=4 [a=b|w==1|unset]")) << shell << "\n" << screen.text();
    EXPECT_FALSE(screen.contains("(parent)")) << screen.text();
  }
}

}  // namespace
