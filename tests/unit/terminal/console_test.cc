// The POSIX console over pipes and pseudo-terminals.
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/posix/console_posix.h"

namespace {

using platform::ConsoleChannel;
using platform::ConsoleWait;
using platform::PosixConsole;
using platform::PosixConsoleFds;

// Owns both ends of a pipe and closes them when it goes out of scope. The tests declare it before
// the console, so the descriptors stay open until the console is destroyed. If pipe() fails, both
// ends stay -1.
struct Pipe {
  // These names hide the system calls inside the struct, so the methods must write ::read and
  // ::write.
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    close_write();
    if (read >= 0) ::close(read);
  }
  void close_write() {
    if (write >= 0) ::close(write);
    // The -1 makes the destructor's second call do nothing; otherwise it could close a descriptor
    // number that the system has handed out again.
    write = -1;
  }
  // Keep the text smaller than the pipe's capacity: the write blocks when the pipe is full and no
  // one reads. A failed ASSERT here leaves put(), not the test that called it.
  void put(const std::string& s) const {
    ASSERT_EQ(::write(write, s.data(), s.size()), (ssize_t)s.size());
  }
  // Drains the pipe without blocking. With O_NONBLOCK set, a read on an empty pipe fails instead
  // of waiting and the loop ends, so "" means that nothing has been sent yet. The old flags are
  // put back afterwards.
  std::string take() const {
    std::string out;
    char buffer[65536];
    int flags = ::fcntl(read, F_GETFL);
    ::fcntl(read, F_SETFL, flags | O_NONBLOCK);
    ssize_t n;
    while ((n = ::read(read, buffer, sizeof buffer)) > 0) out.append(buffer, n);
    ::fcntl(read, F_SETFL, flags);
    return out;
  }
};

// User and system time of the whole process, all threads included. The microseconds are added
// before the division: 1.2 s user and 0.9 s system give 1000 + 1100000 / 1000 = 2100.
long long cpu_ms() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

TEST(PosixConsoleTest, BytesFromAPipeAndTheEndOfInput) {
  Pipe in, out;
  // The descriptors are input, standard output, device and resize notice, in that order; -1 stands
  // for one that is not there.
  PosixConsole console(PosixConsoleFds{in.read, out.write, -1, -1});
  EXPECT_FALSE(console.byte_available());
  in.put("ab");
  EXPECT_TRUE(console.byte_available());
  EXPECT_EQ(console.read_byte(), 'a');
  EXPECT_TRUE(console.byte_available());
  EXPECT_EQ(console.read_byte(), 'b');
  EXPECT_FALSE(console.byte_available());
  // FF has to come back as 255, since a sign-extended byte would look like the -1 that marks the
  // end. The write end is closed at once to show that a byte still in the pipe is delivered before
  // the end.
  in.put("\xff");
  in.close_write();
  EXPECT_EQ(console.wait_byte(1000), ConsoleWait::kReady);
  EXPECT_EQ(console.read_byte(), 0xff);
  // At the end the wait returns at once, so that the read can report it.
  EXPECT_FALSE(console.byte_available());
  EXPECT_EQ(console.wait_byte(-1), ConsoleWait::kReady);
  EXPECT_EQ(console.read_byte(), -1);
  EXPECT_EQ(console.read_byte(), -1);
}

TEST(PosixConsoleTest, TimedWaitSleepsInsteadOfSpinning) {
  Pipe in, out;
  PosixConsole console(PosixConsoleFds{in.read, out.write, -1, -1});
  auto start = std::chrono::steady_clock::now();
  long long cpu_before = cpu_ms();
  EXPECT_EQ(console.wait_byte(300), ConsoleWait::kTimeout);
  long long cpu_used = cpu_ms() - cpu_before;
  auto waited = std::chrono::steady_clock::now() - start;
  // There is no upper bound, as a loaded machine may wake the test late. The CPU limit is what
  // catches polling: a busy loop would use close to 300 ms.
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(cpu_used, 30) << "milliseconds of CPU during a 300 ms wait";
}

TEST(PosixConsoleTest, ResizeWakesTheWait) {
  int resize_fd = platform::install_console_signals();
  ASSERT_GE(resize_fd, 0);
  Pipe in, out;
  PosixConsole console(PosixConsoleFds{in.read, out.write, -1, resize_fd});
  // Takes a resize left from earlier, so that it cannot end the wait below in place of this test's
  // signal.
  console.take_resize();
  // The delay gives the main thread time to enter the wait. The signal goes to the process, so
  // either thread may run the handler, and the wait has to wake up in both cases.
  std::thread resizer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(::getpid(), SIGWINCH);
  });
  EXPECT_EQ(console.wait_byte(5000), ConsoleWait::kResize);
  resizer.join();
  EXPECT_TRUE(console.take_resize());
  EXPECT_FALSE(console.take_resize()) << "reported once";
  // Once the resize is taken, nothing may be left behind that would wake the next wait.
  EXPECT_EQ(console.wait_byte(0), ConsoleWait::kTimeout);
}

TEST(PosixConsoleTest, OutputIsBufferedUntilFlushed) {
  Pipe in, out, device;
  PosixConsole console(PosixConsoleFds{in.read, out.write, device.write, -1});
  console.write(ConsoleChannel::kStandardOutput, "ab", 2);
  console.write(ConsoleChannel::kDevice, "cd", 2);
  EXPECT_EQ(out.take(), "");
  EXPECT_EQ(device.take(), "");
  // A poll for input sends nothing: the screen leaves when it is presented.
  console.byte_available();
  console.wait_byte(0);
  EXPECT_EQ(out.take(), "");
  EXPECT_EQ(device.take(), "");
  console.flush();
  EXPECT_EQ(out.take(), "ab");
  EXPECT_EQ(device.take(), "cd");
  // More than the buffer holds still arrives whole and in order.
  std::string big(100000, 'x');
  // The different last byte shows that the tail arrives last, which a run of equal bytes could not
  // show.
  big.back() = 'y';
  // A thread has to read meanwhile: 100000 bytes are more than a Linux pipe holds by default
  // (65536), so the writing side would block with no reader.
  std::thread reader([&] {
    std::string got;
    char buffer[65536];
    while (got.size() < big.size()) {
      ssize_t n = ::read(out.read, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, n);
    }
    EXPECT_EQ(got, big);
  });
  console.write(ConsoleChannel::kStandardOutput, big.data(), big.size());
  console.flush();
  reader.join();
}

TEST(PosixConsoleTest, DeviceFallsBackToStandardOutput) {
  Pipe in, out;
  PosixConsole console(PosixConsoleFds{in.read, out.write, -1, -1});
  console.write(ConsoleChannel::kDevice, "dev", 3);
  console.flush();
  EXPECT_EQ(out.take(), "dev");
}

// The console under test gets the slave side as its terminal, and the test types by writing to the
// master. before_ keeps the mode found at the start, against which the restored modes are
// compared.
class PtyConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
  }
  void TearDown() override {
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }
  int master_ = -1, slave_ = -1;
  struct termios before_;
};

// Compares the members one by one, because a comparison of raw memory would also cover padding.
bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

TEST_F(PtyConsoleTest, RawModeIsSetAndRestoredExactly) {
  PosixConsole console(PosixConsoleFds{slave_, slave_, slave_, -1});
  ASSERT_TRUE(console.enter_raw_mode());
  struct termios raw;
  ::tcgetattr(slave_, &raw);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  // With ICRNL left on, the 0D typed below would arrive as 0A; with ISIG on, 03 would be taken as
  // the interrupt character and not delivered.
  EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP), 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  // CR arrives as CR, Ctrl-C as a byte.
  ASSERT_EQ(::write(master_, "\r\x03", 2), 2);
  EXPECT_EQ(console.read_byte(), 0x0d);
  EXPECT_EQ(console.read_byte(), 0x03);

  // A child has to find the terminal as it was before raw mode, and resume() has to bring raw mode
  // back without another enter_raw_mode().
  console.suspend();
  struct termios during_child;
  ::tcgetattr(slave_, &during_child);
  EXPECT_TRUE(same_mode(during_child, before_));
  console.resume();
  ::tcgetattr(slave_, &raw);
  EXPECT_EQ(raw.c_lflag & ICANON, 0u);

  console.leave_raw_mode();
  struct termios after;
  ::tcgetattr(slave_, &after);
  EXPECT_TRUE(same_mode(after, before_));
  platform::terminal_restore();  // a second restore changes nothing
  ::tcgetattr(slave_, &after);
  EXPECT_TRUE(same_mode(after, before_));
}

TEST_F(PtyConsoleTest, NotATerminalIsLeftAlone) {
  Pipe in, out;
  PosixConsole console(PosixConsoleFds{in.read, out.write, -1, -1});
  EXPECT_FALSE(console.enter_raw_mode());
}

TEST_F(PtyConsoleTest, HangUpEndsTheInput) {
  PosixConsole console(PosixConsoleFds{slave_, slave_, slave_, -1});
  ASSERT_TRUE(console.enter_raw_mode());
  ASSERT_EQ(::write(master_, "k", 1), 1);
  ::close(master_);
  // Keeps TearDown from closing the master a second time.
  master_ = -1;
  EXPECT_EQ(console.wait_byte(1000), ConsoleWait::kReady);
  int first = console.read_byte();
  EXPECT_TRUE(first == 'k' || first == -1);  // what was typed may be lost in the hang-up
  if (first == 'k') {
    EXPECT_EQ(console.wait_byte(1000), ConsoleWait::kReady);
    EXPECT_EQ(console.read_byte(), -1);
  }
  console.leave_raw_mode();
}

}  // namespace
