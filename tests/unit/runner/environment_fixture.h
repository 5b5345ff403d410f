// The environments the environment tests start from: a parent environment
// of a chosen capacity and the copy the shell was started with, installed
// for the test's duration.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/parent_environment.h"
#include "platform/error_stream.h"

using namespace std::literals;

// Entries from NAME=value texts.
inline std::vector<EnvironmentEntry> entries_of(const std::vector<std::string>& texts) {
  std::vector<EnvironmentEntry> entries;
  for (const std::string& text : texts) {
    size_t equals = text.find('=');
    entries.push_back({text.substr(0, equals), text.substr(equals + 1)});
  }
  return entries;
}

// The NAME=value texts of an environment.
inline std::vector<std::string> texts_of(const ParentEnvironment& environment) {
  std::vector<std::string> texts;
  for (const EnvironmentEntry& entry : environment.entries()) {
    texts.push_back(entry.name + "=" + entry.value);
  }
  return texts;
}

// The texts, then padding in one more string, so that the list ends
// exactly at the last byte of `capacity`.
inline std::vector<std::string> filled_list(std::vector<std::string> texts, size_t capacity) {
  size_t used = environment_bytes(entries_of(texts));
  // PAD=xxxx... and its NUL fill the rest.
  texts.push_back("PAD=" + std::string(capacity - used - 4 - 1, 'x'));
  return texts;
}

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::move(inherited_environments());
    inherited_environments() = {};
    captured_errors().clear();
    platform::set_error_sink(capture_error);
    for (const char* name : own_names()) unsetenv(name);
  }
  void TearDown() override {
    platform::set_error_sink(nullptr);
    inherited_environments() = std::move(saved_);
    for (const char* name : own_names()) unsetenv(name);
  }

  // The environment mark the stores follow.
  char mark_ = '%';

  // Variables of the own environment that the tests use.
  static std::vector<const char*> own_names() {
    return {"HOME_ONLY_OWN", "CHOICE", "LOGFILE", "OUTFILE", "LONGNAME", "A", "B"};
  }

  // A parent environment of `capacity` bytes holding `texts`, and the
  // start-up copy holding `startup`.
  void build(const std::vector<std::string>& texts, size_t capacity,
             const std::vector<std::string>& startup = {"STARTUP=yes"}) {
    ASSERT_LE(environment_bytes(entries_of(texts)), capacity);
    inherited_environments().parent.emplace(entries_of(texts), capacity);
    inherited_environments().startup.emplace(entries_of(startup),
                                             environment_bytes(entries_of(startup)));
  }
  // No parent environment at all.
  static void drop_parent() { inherited_environments().parent.reset(); }

  // The NAME=value texts of the parent environment.
  static std::vector<std::string> parent_texts() {
    return texts_of(*inherited_environments().parent);
  }

  static std::string& captured_errors() {
    static std::string errors;
    return errors;
  }
  static void capture_error(const char* bytes, size_t length) {
    captured_errors().append(bytes, length);
  }

 private:
  InheritedEnvironments saved_;
};
