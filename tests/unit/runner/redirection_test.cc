// Pipe file names and the pipe files themselves: where they go, that the
// names are drawn at random, how a name already taken (by a file or a
// planted link) is passed over, and that a pipe file is never written
// through a link.
#include "menu/runner/redirection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "tests/unit/runner/runner_fixture.h"

namespace {

namespace fs = runner_test::fs;

class TempName : public runner_test::RunnerTest {
 protected:
  // The name made for the template, "(none)" when none was made.
  static std::string made(const char* name_template) {
    RunState state;
    char* name = make_temp_name(state, name_template);
    std::string text = name != nullptr ? name : "(none)";
    std::free(name);
    return text;
  }
};

constexpr char kNameBytes[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

TEST_F(TempName, DirectoryFromTmpThenTmpdirThenSlashTmp) {
  struct {
    const char* tmp;     // null: unset
    const char* tmpdir;  // null: unset
    const char* prefix;
  } cases[] = {
      // clang-format off
      // TMP     TMPDIR    directory of the name (relative: from the current one)
      {"/x",     nullptr,  "/x/"},
      {"/x/",    nullptr,  "/x/"},
      {"",       "/y",     "/y/"},
      {"rel",    nullptr,  "rel/"},
      {nullptr,  "/y",     "/y/"},
      {nullptr,  nullptr,  "/tmp/"},
      {"",       "",       "/tmp/"},
      // clang-format on
  };
  for (const auto& c : cases) {
    c.tmp ? setenv("TMP", c.tmp, 1) : unsetenv("TMP");
    c.tmpdir ? setenv("TMPDIR", c.tmpdir, 1) : unsetenv("TMPDIR");
    std::string name = made("p1XXXXXX");
    // A relative directory is taken from the current one.
    std::string prefix = c.prefix[0] == '/' ? std::string(c.prefix) + "p1"
                                            : path(std::string(c.prefix) + "p1").string();
    ASSERT_EQ(name.size(), prefix.size() + 6) << name;
    EXPECT_TRUE(name.starts_with(prefix)) << name;
    EXPECT_EQ(name.find_first_not_of(kNameBytes, prefix.size()), std::string::npos) << name;
  }
}

TEST_F(TempName, NamesAreDrawnAtRandomAndNothingIsCreated) {
  // Names made from the time and the process id could all be taken in
  // advance by someone sharing the directory; random ones cannot.
  std::set<std::string> names;
  std::set<char> first_bytes;
  for (int i = 0; i < 200; ++i) {
    std::string name = made(i % 2 == 0 ? "p1XXXXXX" : "p2XXXXXX");
    names.insert(name);
    first_bytes.insert(name[name.size() - 6]);
  }
  EXPECT_EQ(names.size(), 200u);
  EXPECT_GT(first_bytes.size(), 20u);
  EXPECT_TRUE(fs::is_empty(dir_));
}

class PipeFiles : public runner_test::RunnerTest {
 protected:
  RunState state_;
};

TEST_F(PipeFiles, ANamePlantedBeforeTheFileIsCreatedIsPassedOver) {
  PipeFile pipe = pipe_file_begin(state_, "p1XXXXXX");
  ASSERT_NE(pipe.name, nullptr);
  std::string planted = pipe.name;
  fs::create_symlink(path("victim"), planted);

  ASSERT_TRUE(pipe_file_create(state_, pipe));
  std::string used = pipe.name;
  EXPECT_NE(used, planted);
  EXPECT_TRUE(used.starts_with(path("p1").string())) << used;
  EXPECT_FALSE(fs::exists(path("victim")));
  EXPECT_EQ(fs::status(used).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  for (int file : {pipe_file_open_output(state_, pipe), pipe_file_open_input(state_, pipe)}) {
    EXPECT_GE(file, 0);
    platform::handle_close(file);
  }

  pipe_file_end(pipe);
  EXPECT_FALSE(fs::exists(used));
  EXPECT_TRUE(fs::is_symlink(planted));  // not ours: left alone
  EXPECT_EQ(pipe.name, nullptr);
}

TEST_F(PipeFiles, AReopenNeverFollowsALink) {
  PipeFile pipe = pipe_file_begin(state_, "p1XXXXXX");
  ASSERT_TRUE(pipe_file_create(state_, pipe));
  std::string name = pipe.name;
  fs::remove(name);
  fs::create_symlink(path("victim"), name);
  EXPECT_EQ(pipe_file_open_output(state_, pipe), -1);
  EXPECT_EQ(pipe_file_open_input(state_, pipe), -1);
  EXPECT_EQ(state_.failure_text, name + ": Too many levels of symbolic links");
  EXPECT_FALSE(fs::exists(path("victim")));
  pipe_file_end(pipe);
}

TEST_F(PipeFiles, NothingIsReadOrDeletedBeforeThisCallCreatedTheFile) {
  PipeFile pipe = pipe_file_begin(state_, "p2XXXXXX");
  std::string name = pipe.name;
  runner_test::write_file(name, "someone else's");  // appeared after the name was made
  EXPECT_EQ(pipe_file_open_input(state_, pipe), -1);
  pipe_file_end(pipe);
  EXPECT_EQ(runner_test::read_file(name), "someone else's");
}

}  // namespace
