// A scripted console for unit tests, with a terminal over it (terminal()):
// a KeyReader, a Screen and the loops made on that terminal talk to it.
//
// Input is a script of bursts: the bytes of one burst arrive together (all
// of them are "available" once the first has arrived); the next burst
// arrives only when the program waits for input (a blocking read, or
// wait_byte), delay_ms after the wait began.  A resize can be
// scripted in the same way.  After the script, reads report the end of
// input.
//
//   FakeConsole console;
//   console.burst("\x1b[A").burst("q", 1500);
//   EXPECT_EQ(keys.read(), kKeyUp);  // a KeyReader over a table that knows ESC [ A
//
// Output is kept per channel: what was written (flushed or not), what was
// flushed, and the flushed chunks one by one, so a test can see that a
// screen update left in one write.  Every flush, suspend and resume is also
// logged in order in events().
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "menu/terminal/terminal.h"
#include "platform/console.h"

class FakeConsole : public platform::ConsoleBackend {
 public:
  using Channel = platform::ConsoleChannel;

  FakeConsole();
  ~FakeConsole() override;
  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  // The terminal over this console, as start-up's is over the POSIX one.
  terminal::Terminal& terminal() { return terminal_; }

  // --- script ---
  FakeConsole& burst(std::string_view bytes, int delay_ms = 0);
  FakeConsole& resize(int delay_ms = 0);
  // The size the console reports from now on (unknown until set; zero
  // makes it unknown again).
  void set_screen_size(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
  }

  // --- what happened ---
  // Everything written on the channel, flushed or not.
  std::string output(Channel channel = Channel::kStandardOutput) const;
  // What was flushed (reached the terminal).
  std::string flushed(Channel channel = Channel::kStandardOutput) const;
  // The flushed chunks, one per flush that carried bytes on the channel.
  const std::vector<std::string>& writes(Channel channel = Channel::kStandardOutput) const;
  // "flush", "suspend", "resume" in the order they happened ("flush" only
  // when bytes were sent).
  const std::vector<std::string>& events() const { return events_; }
  void clear_output();
  // Time spent in waits, by the script's delays and the time-outs.
  long long elapsed_ms() const { return elapsed_ms_; }
  // Bytes not yet read: those arrived and those still in the script.
  size_t bytes_left() const;
  bool suspended() const { return suspended_; }

  // --- ConsoleBackend ---
  bool byte_available() override;
  int read_byte() override;
  platform::ConsoleWait wait_byte(int timeout_ms) override;
  bool take_resize() override;
  bool screen_size(int* cols, int* rows) override;
  void write(Channel channel, const char* bytes, size_t length) override;
  void flush() override;
  void suspend() override;
  void resume() override;

 private:
  struct Item {
    std::string bytes;
    int delay_ms;
    bool is_resize;
  };
  struct ChannelState {
    std::string all;
    std::string buffered;
    std::string flushed;
    std::vector<std::string> writes;
  };

  // Lets the next script item arrive (after its delay).
  void arrive();

  terminal::Terminal terminal_;
  std::deque<Item> script_;
  std::deque<unsigned char> arrived_;
  bool resize_pending_ = false;
  bool suspended_ = false;
  int cols_ = 0;
  int rows_ = 0;
  long long elapsed_ms_ = 0;
  ChannelState channels_[2];
  std::vector<std::string> events_;
};
