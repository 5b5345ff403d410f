// A small simulated machine for the environment tests: a command
// interpreter with its environment block and the shell as its child, built
// in an arena of their own and installed for the test's duration.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_arena.h"
#include "menu/menufile/menu_model.h"
#include "platform/error_stream.h"

using dos::Paragraph;
using namespace std::literals;

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::set_memory_arena(&arena_);
    captured_errors().clear();
    platform::set_error_sink(capture_error);
    for (const char* name : own_names()) unsetenv(name);
  }
  void TearDown() override {
    platform::set_error_sink(nullptr);
    dos::set_memory_arena(nullptr);
    for (const char* name : own_names()) unsetenv(name);
  }

  // The environment mark the stores follow.
  char mark_ = '%';

  // Variables of the own environment that the tests use.
  static std::vector<const char*> own_names() {
    return {"HOME_ONLY_OWN", "CHOICE", "LOGFILE", "OUTFILE", "LONGNAME", "A", "B"};
  }

  // The interpreter owning a block of `paragraphs` that holds `contents`
  // (NUL bytes included), and the shell with a start-up block holding
  // `startup`.  Version 5.0 unless the test sets another.
  void build(std::string_view contents, uint16_t paragraphs,
             std::string_view startup = "STARTUP=yes\0\0"sv) {
    parent_ = arena_.add_process(arena_.next_block_id(), 0);
    parent_block_ = add_block(parent_, paragraphs, contents);
    arena_.set_process_environment(parent_, parent_block_);
    startup_block_ = add_block(0, 2, startup);
    shell_ = arena_.add_process(parent_, startup_block_);
    arena_.set_block_owner(startup_block_, shell_);
    arena_.set_own_process(shell_);
  }

  Paragraph add_block(Paragraph owner, uint16_t paragraphs, std::string_view contents) {
    Paragraph id = arena_.add_block(owner, paragraphs);
    size_t capacity = 0;
    uint8_t* data = arena_.block_data(id, &capacity);
    EXPECT_LE(contents.size(), capacity);
    contents.copy(reinterpret_cast<char*>(data), capacity);
    return id;
  }

  // The strings of a block up to its empty string.
  std::vector<std::string> strings_of(Paragraph block) {
    size_t capacity = 0;
    const char* data = reinterpret_cast<const char*>(arena_.block_data(block, &capacity));
    std::vector<std::string> strings;
    for (size_t at = 0; at < capacity && data[at] != '\0';) {
      strings.emplace_back(data + at, strnlen(data + at, capacity - at));
      at += strings.back().size() + 1;
    }
    return strings;
  }

  // All bytes of a block.
  std::string bytes_of(Paragraph block) {
    size_t capacity = 0;
    const char* data = reinterpret_cast<const char*>(arena_.block_data(block, &capacity));
    return std::string(data, capacity);
  }

  static std::string& captured_errors() {
    static std::string errors;
    return errors;
  }
  static void capture_error(const char* bytes, size_t length) {
    captured_errors().append(bytes, length);
  }

  dos::MemoryArena arena_;
  Paragraph parent_ = 0;
  Paragraph parent_block_ = 0;
  Paragraph startup_block_ = 0;
  Paragraph shell_ = 0;
};

// A block of `paragraphs` paragraphs whose list ends exactly at its last
// byte: the given strings, then padding in one more string.
inline std::string filled_list(const std::vector<std::string>& strings, size_t capacity) {
  std::string list;
  for (const std::string& s : strings) list += s + '\0';
  // PAD=xxxx... fills up to the last byte, which is the empty string's NUL.
  size_t pad = capacity - list.size() - 1 - 1 - 4;
  list += "PAD=" + std::string(pad, 'x') + '\0' + '\0';
  return list;
}
