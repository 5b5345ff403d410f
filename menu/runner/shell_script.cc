// The script for the interpreter: the text as written, each value replaced
// by a reference to the variable that carries it (shell_line.h).  The text
// is read as a POSIX shell (or bash) reads it, only to choose the form of
// each reference and what a variable may carry where the shell evaluates
// it again; no value byte is ever written into the script.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "menu/runner/shell_line.h"
#include "menu/runner/shell_words.h"

namespace {

using shell_words::assignment_value_start;
using shell_words::is_blank;
using shell_words::is_declaration;
using shell_words::is_identifier;
using shell_words::is_parameter_word;
using shell_words::is_plain_integer;
using shell_words::is_reserved;
using shell_words::LineFacts;
using shell_words::ValueUse;

// How the text stands at a byte: outside quotes, within '...', $'...' or
// "...", or within an arithmetic expansion or command.
enum class Quote : uint8_t { kNone, kSingle, kAnsi, kDouble, kArithmetic };

// What the shell reads a part of the text as: the line, $(...), `...`,
// ${...}, $((...)) or ((...)), $[...].
enum class FrameKind : uint8_t { kLine, kCommand, kBackquote, kParameter, kArithmetic, kBrackets };

constexpr char kInertValue[] = "@";

struct Frame {
  FrameKind kind = FrameKind::kLine;
  Quote quote = Quote::kNone;
  Quote base_quote = Quote::kNone;  // the quote that stands when nothing is open within the frame
  int depth = 0;                    // '(' or '[' open within the frame
  bool evaluated = false;           // ${name:offset:length} past its ':'
  bool in_comment = false;
  // The word being read, quotes removed; \1 for a value's byte, \2 for an
  // expansion.
  std::string word;
  bool word_started = false;
  int subscripts = 0;  // name[ open within the word
  // The simple command (the line, $(...) and `...` only).
  bool expect_command = true;
  std::string command;
  std::string previous;  // the word before this one
  bool redirect_next = false;
  // Within case ... esac, and there before a pattern's ')'.
  bool in_case = false;
  bool case_patterns = false;
};

Frame make_frame(FrameKind kind, Quote quote, Quote base_quote) {
  Frame frame;
  frame.kind = kind;
  frame.quote = quote;
  frame.base_quote = base_quote;
  return frame;
}

bool is_command_frame(FrameKind kind) {
  return kind == FrameKind::kLine || kind == FrameKind::kCommand || kind == FrameKind::kBackquote;
}

class ScriptBuilder {
 public:
  ScriptBuilder(const std::string& text, const std::string& mask)
      : text_(text), mask_(mask), facts_(shell_words::line_facts(text, mask)) {
    frames_.push_back(make_frame(FrameKind::kLine, Quote::kNone, Quote::kNone));
  }

  ShellScript build() {
    for (size_t i = 0; i < text_.size();) {
      if (!value_at(i)) {
        take_written(i);
        continue;
      }
      size_t end = i;
      while (end < text_.size() && value_at(end)) ++end;
      take_value(text_.substr(i, end - i));
      i = end;
    }
    if (escaped_) out() += '\\';
    return std::move(script_);
  }

 private:
  bool value_at(size_t i) const { return !mask_.empty() && mask_[i] != 0; }
  bool written(size_t i, char c) const { return i < text_.size() && text_[i] == c && !value_at(i); }
  std::string& out() { return script_.text; }
  Frame& top() { return frames_.back(); }

  void add_to_word(Frame& frame, char c) {
    frame.word += c;
    frame.word_started = true;
  }

  // The word of a command frame ends: it may name the command, be an
  // option of it, or be the target of a redirection.
  static void end_word(Frame& frame) {
    if (!frame.word_started) return;
    if (is_command_frame(frame.kind)) {
      if (frame.redirect_next) {
        frame.redirect_next = false;
      } else if (frame.expect_command) {
        if (assignment_value_start(frame.word) == std::string::npos && !is_reserved(frame.word)) {
          frame.command = frame.word;
          frame.expect_command = false;
        }
      } else if (frame.command == "[[" && frame.word == "]]") {
        frame.command = "]]";
      } else if (frame.command == "case" && frame.word == "in" && !frame.in_case) {
        frame.in_case = true;
        frame.case_patterns = true;
      }
      if (frame.expect_command && frame.word == "esac") {
        frame.in_case = false;
        frame.case_patterns = false;
      }
      frame.previous = frame.word;
    }
    frame.word.clear();
    frame.word_started = false;
    frame.subscripts = 0;
  }

  // A command separator (';', '&', '|', a parenthesis, a line feed): a new
  // simple command follows, except within [[ ]], where && || ( ) ! are its
  // own.
  static void end_command(Frame& frame, char c) {
    end_word(frame);
    if (c == ')' && frame.case_patterns) frame.case_patterns = false;
    if (frame.command == "[[" && c != ';' && c != '\n') return;
    frame.expect_command = true;
    frame.command.clear();
    frame.previous.clear();
    frame.redirect_next = false;
  }

  void push(FrameKind kind, Quote quote, Quote base) {
    add_to_word(top(), '\2');
    frames_.push_back(make_frame(kind, quote, base));
  }

  void pop() {
    if (frames_.size() > 1) frames_.pop_back();
  }

  void take_written(size_t& i);
  bool take_dollar(size_t& i);
  void take_single_quoted(size_t& i);
  void take_double_quoted(size_t& i);
  void take_arithmetic(char c, size_t& i);
  void take_unquoted(size_t& i);
  void take_in_parameter(char c, size_t next);
  bool take_subscript(size_t i);
  void take_value(const std::string& value);
  void add_reference(const std::string& value, ValueUse use);
  ValueUse use_here() const;

  const std::string& text_;
  const std::string& mask_;
  LineFacts facts_;
  std::vector<Frame> frames_;
  bool escaped_ = false;  // a backslash as written, not yet copied, takes the next byte
  ShellScript script_;
};

// '$' as written at i, within no quote, "..." or an arithmetic part: an
// expansion begins, or it is a plain '$'.  True when it began one.
bool ScriptBuilder::take_dollar(size_t& i) {
  const Quote quote = top().quote;
  const Quote base = quote == Quote::kNone ? Quote::kNone : Quote::kDouble;
  if (written(i + 1, '(') && written(i + 2, '(')) {
    out() += "$((";
    push(FrameKind::kArithmetic, Quote::kArithmetic, Quote::kArithmetic);
    i += 3;
  } else if (written(i + 1, '(')) {
    out() += "$(";
    push(FrameKind::kCommand, Quote::kNone, Quote::kNone);
    i += 2;
  } else if (written(i + 1, '{')) {
    out() += "${";
    push(FrameKind::kParameter, base, base);
    i += 2;
  } else if (written(i + 1, '[')) {
    out() += "$[";
    push(FrameKind::kBrackets, Quote::kArithmetic, Quote::kArithmetic);
    i += 2;
  } else if (written(i + 1, '\'') && quote == Quote::kNone) {
    out() += "$'";
    top().quote = Quote::kAnsi;
    i += 2;
  } else {
    // A '$' right before a value stays a '$': it never takes the
    // reference's quote for its own.
    out() += value_at(i + 1) ? "\\$" : "$";
    add_to_word(top(), '$');
    ++i;
    return false;
  }
  return true;
}

// A '[' as written at i: a subscript begins where the word so far is a
// name (or nothing, as in an array's ([key]=value)) and something follows.
bool ScriptBuilder::take_subscript(size_t i) {
  Frame& frame = top();
  if (text_[i] == ']' && frame.subscripts > 0) {
    --frame.subscripts;
    return false;
  }
  if (text_[i] != '[') return false;
  const bool after_name = is_identifier(frame.word) || !frame.word_started;
  const bool followed = i + 1 < text_.size() && !is_blank(text_[i + 1]) && !written(i + 1, '[') &&
                        !written(i + 1, '\n');
  if (after_name && followed) ++frame.subscripts;
  return false;
}

void ScriptBuilder::take_written(size_t& i) {
  const char c = text_[i];
  Frame& frame = top();
  if (escaped_) {
    escaped_ = false;
    out() += '\\';
    out() += c;
    add_to_word(frame, c);
    ++i;
    return;
  }
  if (frame.in_comment) {
    if (c != '\n' && !(c == '`' && frame.kind == FrameKind::kBackquote)) {
      out() += c;
      ++i;
      return;
    }
    frame.in_comment = false;
  }
  if (frame.quote != Quote::kArithmetic) take_subscript(i);
  switch (frame.quote) {
    case Quote::kSingle:
    case Quote::kAnsi:
      take_single_quoted(i);
      return;
    case Quote::kDouble:
    case Quote::kArithmetic:
      take_double_quoted(i);
      return;
    case Quote::kNone:
      take_unquoted(i);
      return;
  }
}

// Within '...' or $'...' (where a backslash takes the next byte).
void ScriptBuilder::take_single_quoted(size_t& i) {
  const char c = text_[i++];
  Frame& frame = top();
  if (c == '\\' && frame.quote == Quote::kAnsi) {
    escaped_ = true;
    return;
  }
  out() += c;
  if (c == '\'') {
    frame.quote = frame.base_quote;
  } else {
    add_to_word(frame, c);
  }
}

// Within "...", or an arithmetic part, where expansions still begin.
void ScriptBuilder::take_double_quoted(size_t& i) {
  const char c = text_[i];
  Frame& frame = top();
  if (c == '$') {
    take_dollar(i);
    return;
  }
  if (c == '\\') {
    escaped_ = true;
    ++i;
    return;
  }
  out() += c;
  ++i;
  if (c == '`') {
    push(FrameKind::kBackquote, Quote::kNone, Quote::kNone);
  } else if (frame.quote == Quote::kArithmetic) {
    take_arithmetic(c, i);
  } else if (c == '"' && frame.quote != frame.base_quote) {
    frame.quote = frame.base_quote;
  } else if (c == '}' && frame.kind == FrameKind::kParameter && frame.quote == frame.base_quote) {
    pop();
  } else {
    add_to_word(frame, c);
  }
}

// A byte of $((...)), ((...)) or $[...], copied already; i is past it.
void ScriptBuilder::take_arithmetic(char c, size_t& i) {
  Frame& frame = top();
  if (c == '(' || (c == '[' && frame.kind == FrameKind::kBrackets)) {
    ++frame.depth;
  } else if ((c == ')' || c == ']') && frame.depth > 0) {
    --frame.depth;
  } else if (c == ']' && frame.kind == FrameKind::kBrackets) {
    pop();
  } else if (c == ')' && frame.kind == FrameKind::kArithmetic && written(i, ')')) {
    out() += ')';
    ++i;
    pop();
  }
}

void ScriptBuilder::take_unquoted(size_t& i) {
  const char c = text_[i];
  Frame& frame = top();
  if (c == '$' && take_dollar(i)) return;
  if (c == '$') return;
  if (c == '\\') {
    escaped_ = true;
    ++i;
    return;
  }
  out() += c;
  ++i;
  if (frame.kind == FrameKind::kParameter) {
    take_in_parameter(c, i);
    return;
  }
  if (c == '#' && !frame.word_started) {
    frame.in_comment = true;
  } else if (is_blank(c)) {
    end_word(frame);
  } else if (c == '\'') {
    frame.quote = Quote::kSingle;
    frame.word_started = true;
  } else if (c == '"') {
    frame.quote = Quote::kDouble;
    frame.word_started = true;
  } else if (c == '`') {
    if (frame.kind == FrameKind::kBackquote) {
      pop();
    } else {
      push(FrameKind::kBackquote, Quote::kNone, Quote::kNone);
    }
  } else if (c == '(' && frame.expect_command && !frame.word_started && written(i, '(')) {
    out() += '(';
    ++i;
    push(FrameKind::kArithmetic, Quote::kArithmetic, Quote::kArithmetic);
  } else if (c == '(' || c == ')') {
    if (c == ')' && frame.kind == FrameKind::kCommand && frame.depth == 0) {
      pop();
      return;
    }
    if (frame.kind == FrameKind::kCommand) frame.depth += c == '(' ? 1 : -1;
    end_command(frame, c);
  } else if (c == ';' && frame.in_case && written(i, ';')) {
    // ;; ends a case's branch: a pattern follows.
    out() += ';';
    ++i;
    end_command(frame, c);
    frame.case_patterns = true;
  } else if (c == ';' || c == '&' || c == '|' || c == '\n') {
    end_command(frame, c);
  } else if (c == '<' || c == '>') {
    end_word(frame);
    frame.redirect_next = true;
  } else {
    add_to_word(frame, c);
  }
}

// A byte of ${...} outside quotes, copied already (i is past it): the end,
// the ':' of an offset, quotes, a backquote, or part of the parameter's
// word.
void ScriptBuilder::take_in_parameter(char c, size_t i) {
  Frame& frame = top();
  if (c == '}' && frame.depth == 0) {
    pop();
  } else if (c == ':' && is_parameter_word(frame.word) && !frame.evaluated &&
             !(i < text_.size() && !value_at(i) && std::strchr("-=?+", text_[i]) != nullptr)) {
    frame.evaluated = true;
  } else if (c == '\'') {
    frame.quote = Quote::kSingle;
  } else if (c == '"') {
    frame.quote = Quote::kDouble;
  } else if (c == '`') {
    push(FrameKind::kBackquote, Quote::kNone, Quote::kNone);
  } else {
    add_to_word(frame, c);
  }
}

// How the shell takes a value standing here: the strictest use that any
// enclosing part of the text gives it (a value within $(...) within
// $((...)) is evaluated, as the substitution's output is).
ValueUse ScriptBuilder::use_here() const {
  ValueUse use = ValueUse::kText;
  for (const Frame& frame : frames_) {
    if (frame.kind == FrameKind::kArithmetic || frame.kind == FrameKind::kBrackets ||
        frame.subscripts > 0 || frame.evaluated) {
      return ValueUse::kArithmetic;
    }
    if (is_command_frame(frame.kind)) {
      const ValueUse here = shell_words::use_in_command(
          {frame.expect_command, frame.redirect_next, frame.command, frame.previous, frame.word},
          facts_);
      if (here > use) use = here;
    }
  }
  return use;
}

void ScriptBuilder::add_reference(const std::string& value, ValueUse use) {
  std::string carried = value;
  if ((use == ValueUse::kArithmetic && !is_plain_integer(value)) ||
      (use == ValueUse::kName && !is_identifier(value))) {
    carried = kInertValue;
  }
  script_.values.push_back(carried);
  const std::string name =
      std::string(kValueVariablePrefix) + std::to_string(script_.values.size());
  switch (top().in_comment ? Quote::kNone : top().quote) {
    case Quote::kNone:
      out() += "\"${" + name + "}\"";
      break;
    case Quote::kDouble:
    case Quote::kArithmetic:
      out() += "${" + name + "}";
      break;
    case Quote::kSingle:
      out() += "'\"${" + name + "}\"'";
      break;
    case Quote::kAnsi:
      out() += "'\"${" + name + "}\"$'";
      break;
  }
  Frame& frame = top();
  frame.word += '\1';
  frame.word_started = true;
}

void ScriptBuilder::take_value(const std::string& value) {
  Frame& frame = top();
  if (escaped_) {
    // The backslash as written would take the value's first byte, which
    // stands for itself anyway; within "..." or $'...' it stays a
    // backslash.
    escaped_ = false;
    if (frame.quote == Quote::kDouble || frame.quote == Quote::kAnsi) out() += "\\\\";
  }
  // An assignment's value is one word, split nowhere (NAME=$V as in a
  // shell: its words never become a command); so are the word and the
  // patterns of case.
  const bool assigned =
      is_command_frame(frame.kind) &&
      (((frame.expect_command || is_declaration(frame.command)) &&
        assignment_value_start(frame.word) != std::string::npos) ||
       (frame.command == "case" && frame.previous == "case") || frame.case_patterns);
  if (frame.quote != Quote::kNone || frame.in_comment || frame.kind == FrameKind::kParameter ||
      assigned) {
    add_reference(value, use_here());
    return;
  }
  // Outside quotes the value splits into words at its blanks, as an
  // unquoted variable would: one reference for each word.
  for (size_t i = 0; i < value.size();) {
    if (is_blank(value[i])) {
      out() += value[i++];
      end_word(top());
      continue;
    }
    size_t end = i;
    while (end < value.size() && !is_blank(value[end])) ++end;
    add_reference(value.substr(i, end - i), use_here());
    i = end;
  }
}

}  // namespace

ShellScript shell_script(const std::string& text, const std::string& value_mask) {
  return ScriptBuilder(text, value_mask).build();
}
