#include "menu/terminal/console_encoding_stage.h"

#include <cstring>
#include <new>

#include "platform/clock.h"
#include "platform/error_stream.h"

namespace terminal {
namespace {

// The error stream has one sink for the process: messages at exit pass
// the converting one too.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
text::Cp932ToUtf8* error_converter = nullptr;

void converting_error_sink(const char* bytes, size_t length) {
  std::string out;
  error_converter->put(bytes, length, out);
  platform::error_write_direct(out.data(), out.size());
}

}  // namespace

EncodingConsole::EncodingConsole(platform::ConsoleBackend* inner, text::ConsoleEncoding encoding,
                                 TerminalTypeQuery query, bool utf8_text)
    : inner_(inner),
      utf8_(encoding == text::ConsoleEncoding::kUtf8),
      utf8_text_(utf8_text),
      convert_keys_(utf8_ && !utf8_text),
      query_(query),
      screen_(kAnsi, text::ConsoleEncoding::kUtf8, utf8_text) {}

EncodingConsole::~EncodingConsole() = default;

// ---- screen ----

void EncodingConsole::write(platform::ConsoleChannel channel, const char* bytes, size_t length) {
  if (channel == platform::ConsoleChannel::kDevice) {
    write_device(bytes, length);
    return;
  }
  if (!utf8_) {
    inner_->write(channel, bytes, length);
    return;
  }
  out_.clear();
  screen_.put(bytes, length, out_);
  if (!out_.empty()) inner_->write(channel, out_.data(), out_.size());
}

// The console of the type in force on the device channel, made anew when
// the type changed; what the one it replaces held is appended to out.
MachineConsole* EncodingConsole::device_console(std::string& out) {
  const TerminalType type = type_in_force();
  if (device_chosen_ && type == device_type_) return device_.get();
  if (device_ != nullptr) device_->finish(out);
  device_.reset();
  if (utf8_ || type != kAnsi) {
    device_ = std::make_unique<MachineConsole>(
        type, utf8_ ? text::ConsoleEncoding::kUtf8 : text::ConsoleEncoding::kPassThrough,
        utf8_text_);
  }
  device_type_ = type;
  device_chosen_ = true;
  return device_.get();
}

void EncodingConsole::write_device(const char* bytes, size_t length) {
  out_.clear();
  MachineConsole* console = device_console(out_);
  if (console != nullptr) {
    console->put(bytes, length, out_);
  } else {
    out_.append(bytes, length);
  }
  if (!out_.empty()) inner_->write(platform::ConsoleChannel::kDevice, out_.data(), out_.size());
}

std::string EncodingConsole::frame_text(const char* bytes) {
  if (!utf8_text_) return bytes;
  MachineConsole* console = &screen_;
  if (type_in_force() != kAnsi) {
    out_.clear();
    console = device_console(out_);
    if (!out_.empty()) inner_->write(platform::ConsoleChannel::kDevice, out_.data(), out_.size());
  }
  std::string shown;
  console->put_frame(bytes, std::strlen(bytes), shown);
  return shown;
}

// A character cut off by the end of the output so far stays held over a
// flush (the line editor sends a double-byte character as two keys' echo);
// only before a child runs is it given up.
void EncodingConsole::flush() { inner_->flush(); }

void EncodingConsole::finish() {
  out_.clear();
  screen_.finish(out_);
  if (!out_.empty())
    inner_->write(platform::ConsoleChannel::kStandardOutput, out_.data(), out_.size());
  out_.clear();
  if (device_ != nullptr) device_->finish(out_);
  if (!out_.empty()) inner_->write(platform::ConsoleChannel::kDevice, out_.data(), out_.size());
}

void EncodingConsole::suspend() {
  finish();
  inner_->suspend();
}

void EncodingConsole::resume() { inner_->resume(); }

// ---- keys ----

void EncodingConsole::feed(int byte) {
  if (byte < 0) {
    keys_.finish(pending_);
    at_end_ = true;
  } else {
    keys_.put(static_cast<uint8_t>(byte), pending_);
  }
}

// Converts what can be read without waiting, until a converted byte is
// there.
void EncodingConsole::pull() {
  if (pending_at_ == pending_.size()) {
    pending_.clear();
    pending_at_ = 0;
  }
  while (pending_.empty() && !at_end_ && inner_->byte_available()) feed(inner_->read_byte());
}

bool EncodingConsole::byte_available() {
  if (!convert_keys_) return inner_->byte_available();
  pull();
  return pending_at_ < pending_.size();
}

int EncodingConsole::read_byte() {
  if (!convert_keys_) return inner_->read_byte();
  pull();
  while (pending_at_ == pending_.size()) {
    if (at_end_) return -1;
    feed(inner_->read_byte());
  }
  return static_cast<uint8_t>(pending_[pending_at_++]);
}

platform::ConsoleWait EncodingConsole::wait_byte(int timeout_ms) {
  if (!convert_keys_) return inner_->wait_byte(timeout_ms);
  long long deadline = timeout_ms >= 0 ? platform::monotonic_ms() + timeout_ms : -1;
  for (;;) {
    pull();
    if (pending_at_ < pending_.size() || at_end_) return platform::ConsoleWait::kReady;
    int left = -1;
    if (deadline >= 0)
      left = static_cast<int>(
          deadline > platform::monotonic_ms() ? deadline - platform::monotonic_ms() : 0);
    platform::ConsoleWait r = inner_->wait_byte(left);
    if (r != platform::ConsoleWait::kReady) return r;
    // A byte (or the end of input) is there; it may only begin a
    // character, in which case the wait goes on for the rest.
    feed(inner_->read_byte());
  }
}

bool EncodingConsole::take_resize() { return inner_->take_resize(); }

bool EncodingConsole::screen_size(int* cols, int* rows) { return inner_->screen_size(cols, rows); }

// ---- the run ----

void console_encoding_start_messages() {
  if (error_converter != nullptr || text::console_encoding() != text::ConsoleEncoding::kUtf8)
    return;
  // Without memory for the converter the messages go out as they are,
  // which still says what happened.
  try {
    error_converter = new text::Cp932ToUtf8;
  } catch (const std::bad_alloc&) {
    return;
  }
  platform::set_error_sink(converting_error_sink);
}

void console_encoding_stop_messages() {
  if (error_converter != nullptr) {
    std::string out;
    error_converter->finish(out);
    platform::error_write_direct(out.data(), out.size());
    platform::set_error_sink(nullptr);
    delete error_converter;
    error_converter = nullptr;
  }
}

}  // namespace terminal
