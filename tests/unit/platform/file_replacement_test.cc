// Files written whole: the new file replaces the old one only when it is
// complete, links at the path are replaced, devices are written through.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::NewFileAccess;

class FileReplacementTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.made()); }

  // The names in the directory.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(temp_.path())) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }
  static mode_t mode_of(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
  }
  int replace(const std::string& path, const std::string& bytes,
              NewFileAccess access = NewFileAccess::kOrdinary) {
    return platform::replace_file(path.c_str(), bytes.data(), bytes.size(), access);
  }

  TempDir temp_{"file_replacement"};
};

TEST_F(FileReplacementTest, NewFilesTakeTheirPermissions) {
  mode_t old_mask = ::umask(027);
  EXPECT_EQ(replace(temp_.file("plain"), "a\n"), 0);
  ::umask(0);
  EXPECT_EQ(replace(temp_.file("secret"), "pw\n", NewFileAccess::kOwnerOnly), 0);
  ::umask(old_mask);
  EXPECT_EQ(mode_of(temp_.file("plain")), S_IFREG | 0640);
  EXPECT_EQ(mode_of(temp_.file("secret")), S_IFREG | 0600);
  EXPECT_EQ(temp_.read_file("plain"), "a\n");
  EXPECT_EQ(names(), (std::set<std::string>{"plain", "secret"}));

  // A relative path is a file of the current directory.
  fs::path old_cwd = fs::current_path();
  fs::current_path(temp_.path());
  EXPECT_EQ(replace("plain", "b\n"), 0);
  fs::current_path(old_cwd);
  EXPECT_EQ(temp_.read_file("plain"), "b\n");
  // A name of the longest length a directory takes.
  const std::string longest(255, 'n');
  EXPECT_EQ(replace(temp_.file(longest), "c\n"), 0);
  EXPECT_EQ(temp_.read_file(longest), "c\n");
  EXPECT_EQ(names(), (std::set<std::string>{"plain", "secret", longest}));
}

TEST_F(FileReplacementTest, ALinkAtThePathIsReplacedNotFollowed) {
  temp_.write_file("target", "keep\n");
  ASSERT_EQ(::mkfifo(temp_.file("fifo").c_str(), 0600), 0);
  // Held open for reading and writing, so that a write through the link
  // would neither wait nor fail: it would land in the pipe.
  const int held = ::open(temp_.file("fifo").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct Case {
    const char* name;
    std::string leads_to;
  };
  const Case cases[] = {
      {"to a file", temp_.file("target")},
      {"dangling", temp_.file("nowhere")},
      {"to a FIFO", temp_.file("fifo")},
      {"to a device", "/dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = temp_.file("link");
    fs::remove(link);
    fs::create_symlink(c.leads_to, link);
    EXPECT_EQ(replace(link, "new\n"), 0);
    ASSERT_TRUE(S_ISREG(mode_of(link)));  // (reading a FIFO would wait)
    EXPECT_EQ(temp_.read_file("link"), "new\n");
  }
  EXPECT_EQ(temp_.read_file("target"), "keep\n");
  EXPECT_FALSE(fs::exists(temp_.file("nowhere")));
  char in_pipe[8];
  EXPECT_EQ(::read(held, in_pipe, sizeof in_pipe), -1) << "nothing went into the FIFO";
  ::close(held);
  EXPECT_TRUE(S_ISFIFO(mode_of(temp_.file("fifo"))));
}

TEST_F(FileReplacementTest, ARegularFileIsReplacedNeverTruncated) {
  temp_.write_file("file", "old\n");
  ASSERT_EQ(::link(temp_.file("file").c_str(), temp_.file("twin").c_str()), 0);
  struct stat before;
  ASSERT_EQ(::stat(temp_.file("file").c_str(), &before), 0);
  EXPECT_EQ(replace(temp_.file("file"), "new\n"), 0);
  struct stat after;
  ASSERT_EQ(::stat(temp_.file("file").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(temp_.read_file("file"), "new\n");
  EXPECT_EQ(temp_.read_file("twin"), "old\n");
  // One the user may not write to is replaced as well (the directory
  // allows it), as before.
  ::chmod(temp_.file("twin").c_str(), 0444);
  EXPECT_EQ(replace(temp_.file("twin"), "newer\n"), 0);
  EXPECT_EQ(temp_.read_file("twin"), "newer\n");
  EXPECT_EQ(names(), (std::set<std::string>{"file", "twin"}));
}

// The decision is made on what was opened: a link swapped in at the path
// between telling what is there and opening it is never written through.
TEST_F(FileReplacementTest, ALinkSwappedInMeanwhileIsNeverFollowed) {
  const std::string victim = temp_.file("victim");
  temp_.write_file("victim", "precious\n");
  const std::string path = temp_.file("out");
  const std::string spare = temp_.file("spare");
  std::atomic<bool> stop{false};
  // Exchanges the names `out` and `spare` as fast as it can, one a link to
  // a device (written through if it were followed) and one to the victim.
  std::thread swapper([&] {
    while (!stop.load(std::memory_order_relaxed)) {
      ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE);
    }
  });
  constexpr int kRounds = 2000;
  int round = 0;
  for (; round < kRounds && temp_.read_file("victim") == "precious\n"; ++round) {
    fs::remove(path);
    fs::remove(spare);
    fs::create_symlink("/dev/null", path);
    fs::create_symlink(victim, spare);
    platform::replace_file(path.c_str(), "x\n", 2, NewFileAccess::kOrdinary,
                           platform::NewFileSync::kUnsynced);
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(round, kRounds);
  EXPECT_EQ(temp_.read_file("victim"), "precious\n");
}

TEST_F(FileReplacementTest, DevicesAndPipesAreWrittenInPlace) {
  EXPECT_EQ(replace("/dev/null", "gone\n"), 0);
  EXPECT_TRUE(S_ISCHR(mode_of("/dev/null")));
  ASSERT_EQ(::mkfifo(temp_.file("fifo").c_str(), 0600), 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t reader = ::fork();
  if (reader == 0) {
    // Reads the FIFO into the pipe, so the writer does not wait forever;
    // late, so that the writer comes first and waits for its reader.
    ::usleep(100 * 1000);
    std::FILE* in = std::fopen(temp_.file("fifo").c_str(), "r");
    char buffer[64];
    size_t n = in != nullptr ? std::fread(buffer, 1, sizeof buffer, in) : 0;
    _exit(::write(fds[1], buffer, n) == static_cast<ssize_t>(n) ? 0 : 1);
  }
  ::close(fds[1]);
  EXPECT_EQ(replace(temp_.file("fifo"), "through\n"), 0);
  char got[64] = "";
  ssize_t n = ::read(fds[0], got, sizeof got - 1);
  ::close(fds[0]);
  ::waitpid(reader, nullptr, 0);
  EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "through\n");
  EXPECT_TRUE(S_ISFIFO(mode_of(temp_.file("fifo"))));

  // The system's names for what the caller has open lead to a plain file
  // here: written through, never replaced (not /dev/stdout itself).
  temp_.write_file("held", "");
  int held = ::open(temp_.file("held").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const std::string fd = std::to_string(held);
  EXPECT_EQ(replace("/proc/self/fd/" + fd, "one\n"), 0);
  EXPECT_EQ(temp_.read_file("held"), "one\n");
  EXPECT_EQ(replace("/dev/fd/" + fd, "two\n"), 0);
  EXPECT_EQ(temp_.read_file("held"), "two\n");
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(held, 1);
    _exit(platform::FileReplacement::writes_in_place("/dev/stdout") ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "/dev/stdout on a plain file";
  ::close(held);
  EXPECT_EQ(names(), (std::set<std::string>{"fifo", "held"}));
}

TEST_F(FileReplacementTest, FailuresLeaveTheOldFile) {
  temp_.write_file("old", "old contents\n");
  fs::create_directory(temp_.file("dir"));
  EXPECT_EQ(replace(temp_.file("dir"), "x"), EISDIR);  // told before any write
  EXPECT_EQ(replace(temp_.file("no/such"), "x"), ENOENT);

  {
    platform::FileReplacement file;
    ASSERT_TRUE(file.open(temp_.file("old").c_str(), NewFileAccess::kOrdinary));
    std::fputs("half", file.stream());
    file.abandon();
  }
  {
    platform::FileReplacement file;  // dropped without a commit
    ASSERT_TRUE(file.open(temp_.file("old").c_str(), NewFileAccess::kOrdinary));
    std::fputs("half", file.stream());
  }

  // A write that the file system refuses (here the file size limit).
  pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      4, 4
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    _exit(replace(temp_.file("old"), "too long for the limit\n") == EFBIG ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  EXPECT_EQ(temp_.read_file("old"), "old contents\n");
  EXPECT_EQ(names(), (std::set<std::string>{"dir", "old"}));
}

}  // namespace
