#include "menu/runner/command_tail.h"

#include <cstring>

#include "base/ascii.h"
#include "base/text_model.h"
#include "menu/runner/command_stage.h"
#include "platform/file_name_patterns.h"

namespace {

using text::is_blank;

constexpr bool is_wildcard(char c) { return c == '*' || c == '?' || c == '['; }

void add(ArgumentWord& word, char c, bool quoted) {
  word.text += c;
  word.quoted.push_back(quoted);
}

// The tail being split and, when it has one, its value mask.
using Tail = MaskedText;

// Backslashes at p: before a double quote, half of them stay and an odd
// one makes the quote literal; elsewhere all of them stay.  Returns the
// position after what was taken; sets quote when a grouping quote follows.
const char* take_backslashes(const Tail& tail, const char* p, ArgumentWord& word, bool in_quotes,
                             bool& quote) {
  size_t count = 0;
  while (tail.is_syntax(p + count, '\\')) ++count;
  p += count;
  quote = false;
  if (!tail.is_syntax(p, '"')) {
    for (size_t i = 0; i < count; ++i) add(word, '\\', in_quotes);
    return p;
  }
  for (size_t i = 0; i < count / 2; ++i) add(word, '\\', in_quotes);
  if (count % 2 == 1) {
    add(word, '"', true);
    return p + 1;
  }
  quote = true;
  return p;
}

// A pattern for the file-name matcher: every byte that stands for itself
// (quoted ones, and backslashes, which are ordinary bytes here) escaped.
std::string pattern_of(const ArgumentWord& word) {
  std::string pattern;
  for (size_t i = 0; i < word.text.size(); ++i) {
    char c = word.text[i];
    if (word.quoted[i] || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

}  // namespace

std::vector<ArgumentWord> split_argument_words(const char* text, const char* value_mask) {
  const Tail tail{text, value_mask};
  std::vector<ArgumentWord> words;
  const char* p = text;
  for (;;) {
    while (is_blank(*p)) ++p;
    if (*p == '\0') break;
    ArgumentWord word;
    bool in_quotes = false;
    while (*p != '\0' && (in_quotes || !is_blank(*p))) {
      // A character of several bytes stays whole: the second byte of a
      // double-byte character may be 0x5C.  A value's byte and a byte as
      // written never make one together.
      if (const size_t n = text::char_length(p, strnlen(p, 4)); n > 1 && tail.one_source(p, n)) {
        for (size_t i = 0; i < n; ++i) add(word, p[i], true);
        p += n;
        continue;
      }
      if (tail.is_syntax(p, '\\')) {
        bool quote = false;
        p = take_backslashes(tail, p, word, in_quotes, quote);
        if (!quote) continue;
      }
      if (tail.is_syntax(p, '"')) {
        in_quotes = !in_quotes;
      } else {
        add(word, *p, in_quotes || tail.from_value(p));
      }
      ++p;
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string> split_command_tail(const char* tail, const char* value_mask) {
  std::vector<std::string> texts;
  for (ArgumentWord& word : split_argument_words(tail, value_mask)) {
    texts.push_back(std::move(word.text));
  }
  return texts;
}

bool has_wildcard(const ArgumentWord& word) {
  for (size_t i = 0; i < word.text.size(); ++i) {
    if (!word.quoted[i] && is_wildcard(word.text[i])) return true;
  }
  return false;
}

std::vector<std::string> program_arguments(const char* tail, const char* value_mask) {
  std::vector<std::string> arguments;
  for (ArgumentWord& word : split_argument_words(tail, value_mask)) {
    if (has_wildcard(word)) {
      std::vector<std::string> names = platform::matching_file_names(pattern_of(word).c_str());
      if (!names.empty()) {
        for (std::string& name : names) arguments.push_back(std::move(name));
        continue;
      }
    }
    arguments.push_back(std::move(word.text));
  }
  return arguments;
}
