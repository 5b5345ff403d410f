#include "menu/runner/shell_words.h"

#include <cstring>
#include <vector>

namespace shell_words {

bool is_identifier(const std::string& word) {
  if (word.empty() || !is_name_start(word[0])) return false;
  for (char c : word) {
    if (!is_name_char(c)) return false;
  }
  return true;
}

bool is_plain_integer(const std::string& value) {
  size_t i = 0;
  while (i < value.size() && is_blank(value[i])) ++i;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
  const size_t digits = i;
  while (i < value.size() && is_digit(value[i])) ++i;
  if (i == digits) return false;
  while (i < value.size() && is_blank(value[i])) ++i;
  return i == value.size();
}

size_t assignment_value_start(const std::string& word) {
  if (word.empty() || !is_name_start(word[0])) return std::string::npos;
  size_t i = 1;
  while (i < word.size() && is_name_char(word[i])) ++i;
  if (i < word.size() && word[i] == '[') {
    const size_t close = word.find(']', i);
    if (close == std::string::npos) return std::string::npos;
    i = close + 1;
  }
  if (i < word.size() && word[i] == '+') ++i;
  return i < word.size() && word[i] == '=' ? i + 1 : std::string::npos;
}

bool is_parameter_word(const std::string& word) {
  size_t i = 0;
  if (i < word.size() && (word[i] == '#' || word[i] == '!')) ++i;
  if (i == word.size()) return false;
  if (is_name_start(word[i])) {
    while (i < word.size() && is_name_char(word[i])) ++i;
  } else if (is_digit(word[i])) {
    while (i < word.size() && is_digit(word[i])) ++i;
  } else if (std::strchr("@*#?$!-", word[i]) != nullptr) {
    ++i;
  } else {
    return false;
  }
  if (i < word.size() && word[i] == '[') return word.back() == ']';
  return i == word.size();
}

bool is_one_of(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (word == w) return true;
  }
  return false;
}

bool is_reserved(const std::string& word) {
  return is_one_of(word, {"if", "then", "else", "elif", "do", "while", "until", "time", "!", "{",
                          "}", "builtin", "command", "esac"});
}

bool is_declaration(const std::string& command) {
  return is_one_of(command, {"declare", "typeset", "local", "readonly", "export"});
}

bool is_option_word(const std::string& word) {
  return word.size() > 1 && (word[0] == '-' || word[0] == '+');
}

LineFacts line_facts(const std::string& text, const std::string& mask) {
  LineFacts facts;
  std::vector<std::string> words(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool value = !mask.empty() && mask[i] != 0;
    if (value || is_blank(c) || std::strchr(";&|()\n`", c) != nullptr) {
      if (!words.back().empty()) words.emplace_back();
      continue;
    }
    if (c != '"' && c != '\'') words.back() += c;
  }
  bool declaring = false;
  for (const std::string& word : words) {
    if (is_one_of(word, {"-eq", "-ne", "-lt", "-le", "-gt", "-ge"})) facts.numeric_test = true;
    if (is_one_of(word, {"declare", "typeset", "local"})) declaring = true;
    if (declaring && word.size() > 1 && word[0] == '-' &&
        word.find_first_of("in") != std::string::npos) {
      facts.evaluated_assignments = true;
    }
  }
  return facts;
}

ValueUse use_in_command(const CommandPlace& place, const LineFacts& facts) {
  if (place.redirect_next) return ValueUse::kText;
  const std::string& word = place.word;
  const size_t assigned = assignment_value_start(word);
  const ValueUse assignment = facts.evaluated_assignments ? ValueUse::kArithmetic : ValueUse::kText;
  if (place.expect_command) return assigned != std::string::npos ? assignment : ValueUse::kText;
  const std::string& command = place.command;
  const std::string& previous = place.previous;
  if (command == "let") return ValueUse::kArithmetic;
  if (command == "[[") {
    if (previous == "-v") return ValueUse::kName;
    return facts.numeric_test ? ValueUse::kArithmetic : ValueUse::kText;
  }
  if (is_one_of(command, {"test", "[", "printf"})) {
    return previous == "-v" ? ValueUse::kName : ValueUse::kText;
  }
  if (is_option_word(word)) return ValueUse::kText;
  if (command == "unset") return ValueUse::kName;
  if (command == "read") {
    if (is_option_word(previous)) {
      if (previous.back() == 'a') return ValueUse::kName;
      if (std::strchr("dinNptu", previous.back()) != nullptr) return ValueUse::kText;
    }
    return ValueUse::kName;
  }
  if (is_declaration(command)) {
    return assigned == std::string::npos ? ValueUse::kName : assignment;
  }
  return ValueUse::kText;
}

}  // namespace shell_words
