// Storing a chosen or typed value into a file or a variable.
#include "menu/runner/stores.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/environment.h"
#include "base/own_message.h"
#include "tests/support/fake_console.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/runner/environment_fixture.h"

namespace {

namespace fs = std::filesystem;

// "\r環境変数領域が足りません" in Shift-JIS.
const std::string kNoRoom =
    "\r\x8A\xC2\x8B\xAB\x95\xCF\x90\x94\x97\xCC\x88\xE6\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1";

class StoresTest : public EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    // The messages as a Japanese run writes them.
    text::set_language(text::Language::kJapanese);
    ASSERT_TRUE(temp_.made());
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    console_.burst("k");  // a key the store must leave unread
  }
  void TearDown() override {
    text::set_language(text::Language::kEnglish);
    fs::current_path(old_cwd_);
    EnvironmentTest::TearDown();
  }
  // A store shows nothing and reads no key: its caller does both.
  bool quiet() { return captured_errors().empty() && console_.bytes_left() == 1; }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string own(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "<unset>";
  }

  FakeConsole console_;
  TempDir temp_{"stores_test"};
  // Members are initialised in declaration order, so this must stay below temp_.
  const fs::path dir_ = temp_.path();
  fs::path old_cwd_;
};

TEST_F(StoresTest, VariableGoesIntoBothEnvironments) {
  build({"A=1", "CHOICE=old", "B=2"}, 64);
  EXPECT_EQ(store_chosen_value("%choice", "abc", mark_).code, 0);
  EXPECT_EQ(own("CHOICE"), "abc");
  EXPECT_EQ(parent_texts(), (std::vector<std::string>{"A=1", "B=2", "CHOICE=abc"}));
  EXPECT_TRUE(quiet());

  // Found again through the lookup, parent environment first.
  char buffer[128];
  char name[] = "choice";
  ASSERT_TRUE(lookup_variable(buffer, sizeof buffer, name));
  EXPECT_STREQ(buffer, "abc");

  EXPECT_EQ(store_chosen_value("%choice", "", mark_).code, 0);
  EXPECT_EQ(own("CHOICE"), "<unset>");
  EXPECT_EQ(parent_texts(), (std::vector<std::string>{"A=1", "B=2"}));
}

TEST_F(StoresTest, FollowsTheEnvironmentMark) {
  build({"A=1"}, 32);
  mark_ = '@';
  EXPECT_EQ(store_chosen_value("@b", "x", mark_).code, 0);
  EXPECT_EQ(own("B"), "x");
  EXPECT_EQ(store_chosen_value("%a", "y", mark_).code, 0);  // no longer a target
  EXPECT_EQ(own("A"), "<unset>");
}

TEST_F(StoresTest, TargetsThatStoreNothing) {
  build({"A=1"}, 32);
  for (const char* target : {static_cast<const char*>(nullptr), "", "%", ">", "xyz", "#a"}) {
    EXPECT_EQ(store_chosen_value(target, "v", mark_).code, 0) << (target ? target : "null");
  }
  EXPECT_EQ(parent_texts(), std::vector<std::string>{"A=1"});
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(StoresTest, ParentFailuresAreReported) {
  // Parent full: the old entry is gone, the own environment is set.
  build(filled_list({"CHOICE=ab"}, 32), 32);
  const StoreResult result = store_chosen_value("%choice", "abc", mark_);
  EXPECT_EQ(result.code, -3);
  EXPECT_EQ(result.message, kNoRoom + "(parent)(1)\n");
  EXPECT_TRUE(quiet());
  EXPECT_EQ(own("CHOICE"), "abc");
  EXPECT_EQ(parent_texts().size(), 1u);  // only the padding is left
}

TEST_F(StoresTest, NoParentBlockIsReported) {
  build({"A=1"}, 32);
  drop_parent();
  const StoreResult result = store_chosen_value("%choice", "abc", mark_);
  EXPECT_EQ(result.code, -3);
  EXPECT_EQ(result.message, kNoRoom + "(parent)(2)\n");
  EXPECT_TRUE(quiet());
  EXPECT_EQ(own("CHOICE"), "abc");
}

// The own environment takes no variable without a name.
TEST_F(StoresTest, OwnEnvironmentFullChangesNeither) {
  build({"A=1"}, 32);
  const StoreResult result = store_chosen_value("%=choice", "abc", mark_);
  EXPECT_EQ(result.code, -2);
  EXPECT_EQ(result.message, kNoRoom + "\n");
  EXPECT_TRUE(quiet());
  EXPECT_EQ(own("CHOICE"), "<unset>");
  EXPECT_EQ(parent_texts(), std::vector<std::string>{"A=1"});
}

TEST_F(StoresTest, ValuesAreStoredWholeUpToTheRoomOfTheEnvironment) {
  build({"A=1"}, 256);
  // 120,000 bytes: the file and the own environment take them whole; the
  // parent environment has no room for them and says so.
  const std::string big(120000, 'v');
  EXPECT_EQ(store_chosen_value(">big.txt", big.c_str(), mark_).code, 0);
  EXPECT_EQ(contents(dir_ / "big.txt"), big + "\n");
  StoreResult result = store_chosen_value("%choice", big.c_str(), mark_);
  EXPECT_EQ(result.code, -3);
  EXPECT_EQ(result.message, kNoRoom + "(parent)(1)\n");
  EXPECT_EQ(own("CHOICE"), big);
  // Longer than a program started afterwards could be given: refused,
  // with neither environment changed.
  const std::string over(200000, 'w');
  result = store_chosen_value("%choice", over.c_str(), mark_);
  EXPECT_EQ(result.code, -2);
  EXPECT_EQ(result.message, kNoRoom + "\n");
  EXPECT_EQ(own("CHOICE"), big);
  EXPECT_EQ(parent_texts(), std::vector<std::string>{"A=1"});
}

TEST_F(StoresTest, FileStores) {
  build({"LOGFILE=log.txt"}, 64);
  EXPECT_EQ(store_chosen_value(">out.txt", "first", mark_).code, 0);
  EXPECT_EQ(store_chosen_value(">out.txt", "second", mark_).code, 0);
  EXPECT_EQ(contents(dir_ / "out.txt"), "second\n");

  EXPECT_EQ(store_chosen_value(">>%logfile", "one", mark_).code, 0);
  EXPECT_EQ(store_chosen_value(">>%LogFile", "two", mark_).code, 0);
  EXPECT_EQ(contents(dir_ / "log.txt"), "one\ntwo\n");

  // An undefined name leaves the file part as written, mark included.
  EXPECT_EQ(store_chosen_value(">>%nosuch", "x", mark_).code, 0);
  EXPECT_EQ(contents(dir_ / "%nosuch"), "x\n");
  EXPECT_TRUE(quiet());
}

TEST_F(StoresTest, FileThatDoesNotOpen) {
  build({"LONG=/" + std::string(127, 'n')}, 256);
  StoreResult result = store_chosen_value(">nodir/out.txt", "x", mark_);
  EXPECT_EQ(result.code, -1);
  EXPECT_EQ(result.message, "nodir/out.txt: No such file or directory\n");

  // A looked-up name too long for its buffer is refused, not cut.
  result = store_chosen_value(">%long", "x", mark_);
  EXPECT_EQ(result.code, -1);
  EXPECT_EQ(result.message, "/" + std::string(126, 'n') + ": File name too long\n");
  EXPECT_TRUE(quiet());
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
