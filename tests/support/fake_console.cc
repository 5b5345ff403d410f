/*
 * Plays scripted input to the code under test and records what that code writes. Script items
 * reach arrived_ through arrive(), called when a read or wait finds no byte there; time is just a
 * sum of delays, so nothing really sleeps. Reads, waits and availability checks flush first, so
 * pending output counts as flushed before more input is taken.
 */
#include "tests/support/fake_console.h"

FakeConsole::FakeConsole() : terminal_(*this) {}

FakeConsole::~FakeConsole() = default;

FakeConsole& FakeConsole::burst(std::string_view bytes, int delay_ms) {
  // An empty burst is dropped along with its delay, so a burst that ends a wait brings at least
  // one byte to read.
  if (!bytes.empty()) script_.push_back({std::string(bytes), delay_ms, false});
  return *this;
}

FakeConsole& FakeConsole::resize(int delay_ms) {
  script_.push_back({std::string(), delay_ms, true});
  return *this;
}

std::string FakeConsole::output(Channel channel) const {
  return channels_[static_cast<int>(channel)].all;
}

std::string FakeConsole::flushed(Channel channel) const {
  return channels_[static_cast<int>(channel)].flushed;
}

const std::vector<std::string>& FakeConsole::writes(Channel channel) const {
  return channels_[static_cast<int>(channel)].writes;
}

void FakeConsole::clear_output() {
  for (ChannelState& c : channels_) c = ChannelState{};
  events_.clear();
}

size_t FakeConsole::bytes_left() const {
  size_t n = arrived_.size();
  for (const Item& item : script_) n += item.bytes.size();
  return n;
}

void FakeConsole::arrive() {
  Item item = script_.front();
  script_.pop_front();
  elapsed_ms_ += item.delay_ms;
  if (item.is_resize) {
    resize_pending_ = true;
    return;
  }
  arrived_.insert(arrived_.end(), item.bytes.begin(), item.bytes.end());
}

bool FakeConsole::byte_available() {
  flush();
  return !arrived_.empty();
}

int FakeConsole::read_byte() {
  flush();
  // A resize met on the way only sets resize_pending_; the loop goes on to the next bytes, or to
  // -1 at the script's end.
  while (arrived_.empty()) {
    if (script_.empty()) return -1;
    arrive();
  }
  int byte = arrived_.front();
  arrived_.pop_front();
  return byte;
}

platform::ConsoleWait FakeConsole::wait_byte(int timeout_ms) {
  flush();
  // The end of the script counts as ready too, so a caller goes on to read and gets -1.
  if (!arrived_.empty() || script_.empty()) return platform::ConsoleWait::kReady;
  if (resize_pending_) return platform::ConsoleWait::kResize;
  Item& next = script_.front();
  if (timeout_ms >= 0 && next.delay_ms > timeout_ms) {
    // The rest of the delay is kept for the next wait: a burst due after 1500 ms, waited for with
    // 1000, times out with 500 left and arrives in a second such wait, with 1500 ms added in all.
    next.delay_ms -= timeout_ms;
    elapsed_ms_ += timeout_ms;
    return platform::ConsoleWait::kTimeout;
  }
  arrive();
  return resize_pending_ ? platform::ConsoleWait::kResize : platform::ConsoleWait::kReady;
}

bool FakeConsole::screen_size(int* cols, int* rows) {
  if (cols_ <= 0 || rows_ <= 0) return false;
  *cols = cols_;
  *rows = rows_;
  return true;
}

bool FakeConsole::take_resize() {
  bool seen = resize_pending_;
  resize_pending_ = false;
  return seen;
}

void FakeConsole::write(Channel channel, const char* bytes, size_t length) {
  ChannelState& c = channels_[static_cast<int>(channel)];
  c.all.append(bytes, length);
  c.buffered.append(bytes, length);
}

void FakeConsole::flush() {
  bool any = false;
  for (ChannelState& c : channels_) {
    if (c.buffered.empty()) continue;
    c.flushed += c.buffered;
    c.writes.push_back(c.buffered);
    c.buffered.clear();
    any = true;
  }
  if (any) events_.push_back("flush");
}

void FakeConsole::suspend() {
  flush();
  suspended_ = true;
  events_.push_back("suspend");
}

void FakeConsole::resume() {
  suspended_ = false;
  events_.push_back("resume");
}
