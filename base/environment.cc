/*
 * Resolves names against the parent environment and then the process's own, and builds expanded
 * texts from the results. Lookup and expansion both upper-case the name before find_variable,
 * which fixes the order of the two environments. The two public expansions share one loop and
 * differ in whether they keep a mask and report a cut.
 */
#include "base/environment.h"

#include <cstring>
#include <optional>

#include "base/ascii.h"
#include "base/parent_environment.h"
#include "base/variables.h"
#include "platform/own_environment.h"

BlockValue parent_getenv(const char* name) {
  const ParentEnvironment* environment = find_parent_environment();
  // The startup copy stands in only when no live parent environment is found; a name missing from
  // a live one is not sought there.
  if (environment == nullptr) {
    const std::optional<ParentEnvironment>& startup = inherited_environments().startup;
    if (!startup) return {nullptr, 0};
    environment = &*startup;
  }
  const EnvironmentEntry* entry = environment->find(name);
  if (entry == nullptr) return {nullptr, 0};
  return {entry->value.c_str(), entry->value.size()};
}

int parent_setenv(const char* text) {
  ParentEnvironment* environment = find_parent_environment();
  if (environment == nullptr) return -2;
  return environment->set(text);
}

VariableValue find_variable(const char* name) {
  if (std::strchr(name, '=') != nullptr) return {nullptr, 0};
  BlockValue parent = parent_getenv(name);
  // An empty parent value still has a non-null text, so it hides a variable of the same name in
  // the own environment.
  if (parent.text != nullptr) return {parent.text, parent.length};
  const char* own = platform::env_get(name);
  if (own != nullptr) return {own, std::strlen(own)};
  return {nullptr, 0};
}

bool lookup_variable(char* destination, size_t size, char* name) {
  text::upper_case_ascii(name);
  VariableValue value = find_variable(name);
  if (value.text == nullptr) return false;
  if (size == 0) return true;
  // One byte stays free for the NUL: a 5-byte value with size 4 gives 3 bytes.
  size_t length = value.length < size ? value.length : size - 1;
  std::memmove(destination, value.text, length);
  destination[length] = '\0';
  return true;
}

namespace {

// The expansion underneath expand_variables and expand_command; the mask
// may be null.  False when the output was cut.
bool expand_into(char* destination, char* mask, size_t size, const char* source, int blank_controls,
                 char esc_mark) {
  // Needs size of at least 1, which both callers check: size - 1 - out would wrap at 0.
  // Throughout, out stays at most size - 1.
  size_t out = 0;
  const char* p = source;
  bool complete = true;
  while (*p != '\0') {
    const char* close = nullptr;
    // Without a closing ')' the mark is copied as an ordinary byte.
    if (*p == esc_mark && p[1] == '(') close = std::strchr(p + 2, ')');
    if (close != nullptr) {
      char name[kVariableNameMax + 1];
      size_t name_length = static_cast<size_t>(close - (p + 2));
      if (name_length > kVariableNameMax) name_length = kVariableNameMax;
      std::memcpy(name, p + 2, name_length);
      name[name_length] = '\0';
      text::upper_case_ascii(name);
      VariableValue value = find_variable(name);
      size_t length = value.text != nullptr ? value.length : 0;
      // With size 8 and out 5, two bytes of a 4-byte value fit and the expansion ends as cut. An
      // undefined name inserts nothing and is no cut.
      if (length > size - 1 - out) {
        length = size - 1 - out;
        complete = false;
      }
      if (length > 0) {
        std::memmove(destination + out, value.text, length);
        if (mask != nullptr) std::memset(mask + out, 1, length);
      }
      out += length;
      if (!complete) break;
      // Scanning resumes after the ')', so a reference inside an inserted value is not expanded.
      p = close + 1;
      continue;
    }
    if (out + 1 >= size) {
      complete = false;
      break;
    }
    unsigned char byte = static_cast<unsigned char>(*p++);
    if (blank_controls == 1 && (byte < 0x20 || byte == 0x7F)) byte = ' ';
    if (mask != nullptr) mask[out] = 0;
    destination[out++] = static_cast<char>(byte);
  }
  destination[out] = '\0';
  if (mask != nullptr) mask[out] = 0;
  return complete;
}

}  // namespace

char* expand_variables(char* destination, size_t size, const char* source, int blank_controls,
                       char esc_mark) {
  if (size == 0) return destination;
  expand_into(destination, nullptr, size, source, blank_controls, esc_mark);
  return destination;
}

bool expand_command(char* destination, char* value_mask, size_t size, const char* source,
                    int blank_controls, char esc_mark) {
  if (size == 0) return false;
  return expand_into(destination, value_mask, size, source, blank_controls, esc_mark);
}
