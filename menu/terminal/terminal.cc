/*
 * Routes output and mode changes to one console: the encoding stage once start has made it, else
 * the console given or started, else the plain one. present, suspend and resume only forward to
 * that choice, which is made afresh at each call.
 */
#include "menu/terminal/terminal.h"

#include <cstring>

#include "base/text_model.h"
#include "menu/terminal/console_encoding_stage.h"

namespace terminal {

Terminal::Terminal() : console_(nullptr), run_console_(true) {}

Terminal::Terminal(platform::ConsoleBackend& console) : console_(&console), run_console_(false) {}

// Defined here because destroying stage_ needs the complete EncodingConsole, which the header only
// declares.
Terminal::~Terminal() = default;

platform::ConsoleBackend& Terminal::console() {
  if (stage_ != nullptr) return *stage_;
  return console_ != nullptr ? *console_ : platform::plain_console();
}

void Terminal::start(const TerminalType* type, bool utf8_text) {
  if (!utf8_text) console_encoding_start_messages();
  if (stage_ != nullptr) return;
  if (run_console_) console_ = &platform::console_start();
  stage_ = std::make_unique<EncodingConsole>(console_, text::console_encoding(), type, utf8_text);
}

void Terminal::present() { console().flush(); }

void Terminal::suspend() { console().suspend(); }

void Terminal::resume() { console().resume(); }

void Terminal::stop() {
  if (stage_ != nullptr) {
    // Both calls need the stage alive, so they come before the reset; afterwards console() falls
    // back to the console beneath.
    stage_->finish();
    stage_->flush();
    stage_.reset();
  }
  // A console given by the caller is flushed through the stage but not stopped.
  if (run_console_) platform::console_stop();
}

std::string Terminal::frame_text(TerminalType type, const char* bytes) {
  if (stage_ != nullptr) return stage_->frame_text(bytes);
  if (!text::utf8()) return bytes;
  MachineConsole console(type, text::ConsoleEncoding::kUtf8);
  std::string shown;
  console.put_frame(bytes, std::strlen(bytes), shown);
  return shown;
}

void Terminal::set_restore_bytes(platform::ConsoleChannel channel, const char* bytes) {
  platform::console_set_restore_bytes(channel, bytes);
}

void Terminal::set_continue_bytes(platform::ConsoleChannel channel, const char* bytes) {
  platform::console_set_continue_bytes(channel, bytes);
}

}  // namespace terminal
