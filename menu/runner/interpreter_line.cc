#include "menu/runner/interpreter_line.h"

#include <cstring>
#include <vector>

namespace {

// Where the shell stands in the text as written: outside quotes, within
// '...', $'...' (where some shells take backslash escapes) or "...", inside
// `...` or $(...) (each a frame of its own, read afresh by the shell),
// after a backslash that takes the next byte.
enum class Quote { kNone, kSingle, kAnsi, kDouble };

struct Frame {
  Quote quote;
  char closer;  // '`' or ')' for a command substitution, 0 for the line
  int parens;   // '(' still open inside a $(...) frame
};

struct ShellState {
  std::vector<Frame> frames{Frame{Quote::kNone, 0, 0}};
  bool escaped = false;
  bool after_dollar = false;  // the last byte was a '$' that takes what follows
  bool in_comment = false;

  Frame& top() { return frames.back(); }
};

// A byte of a value that the shell may see unquoted right after a
// backslash: the backslash then only keeps it literal.
bool plain_after_backslash(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80 ||
         std::strchr("_-./,:@%+=", c) != nullptr;
}

void append_single_quoted_body(std::string& out, const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (bytes[i] == '\'') {
      out += "'\"'\"'";
    } else {
      out += bytes[i];
    }
  }
}

// The byte at i as written (the mask says so) equals c.
bool written(const std::string& text, const std::string& mask, size_t i, char c) {
  return i < text.size() && text[i] == c && mask[i] == 0;
}

// A '#' at the start of a word, outside quotes, begins a comment: up to a
// line feed, or to the backquote that ends the substitution it stands in.
// True when the byte c, to follow `out`, is part of a comment.
bool take_comment(ShellState& state, char c, const std::string& out) {
  if (state.in_comment) {
    if (c == '\n' || (c == '`' && state.top().closer == '`')) state.in_comment = false;
    return state.in_comment || c == '\n';
  }
  if (c != '#' || state.escaped || state.top().quote != Quote::kNone) return false;
  state.in_comment = out.empty() || std::strchr(" \t\n;&|(`", out.back()) != nullptr;
  return state.in_comment;
}

// The byte at i, as written: it moves the shell's state.
void take_syntax(ShellState& state, const std::string& text, const std::string& mask, size_t& i,
                 std::string& out) {
  const char c = text[i];
  if (take_comment(state, c, out)) {
    out += c;
    state.escaped = false;
    state.after_dollar = false;
    return;
  }
  out += c;
  const bool was_escaped = state.escaped;
  state.escaped = false;
  state.after_dollar = false;
  if (was_escaped) return;
  Frame& frame = state.top();
  if (frame.quote == Quote::kSingle || frame.quote == Quote::kAnsi) {
    if (c == '\\' && frame.quote == Quote::kAnsi) state.escaped = true;
    if (c == '\'') frame.quote = Quote::kNone;
    return;
  }
  if (c == '\\') {
    state.escaped = true;
  } else if (c == '`') {
    if (frame.closer == '`') {
      state.frames.pop_back();
    } else {
      state.frames.push_back(Frame{Quote::kNone, '`', 0});
    }
  } else if (c == '$' && written(text, mask, i + 1, '(')) {
    out += '(';
    ++i;
    state.frames.push_back(Frame{Quote::kNone, ')', 0});
  } else if (c == '$') {
    if (frame.quote == Quote::kNone && written(text, mask, i + 1, '\'')) {
      out += '\'';
      ++i;
      frame.quote = Quote::kAnsi;
    } else {
      state.after_dollar = true;
    }
  } else if (frame.quote == Quote::kDouble) {
    if (c == '"') frame.quote = Quote::kNone;
  } else if (c == '\'') {
    frame.quote = Quote::kSingle;
  } else if (c == '"') {
    frame.quote = Quote::kDouble;
  } else if (frame.closer == ')' && c == '(') {
    ++frame.parens;
  } else if (frame.closer == ')' && c == ')') {
    if (frame.parens == 0) {
      state.frames.pop_back();
    } else {
      --frame.parens;
    }
  }
}

// A run of value bytes, written so that the shell reads it literally.
void take_value(ShellState& state, const char* bytes, size_t length, std::string& out) {
  // Within a comment a value does nothing: it is left out (a line feed in
  // it would end the comment).
  if (state.in_comment) return;
  const Quote quote = state.top().quote;
  if (state.escaped && quote == Quote::kAnsi) {
    // Completes an escaped backslash, so that the quote below closes.
    state.escaped = false;
    out += '\\';
  }
  if (state.escaped) {
    // A backslash as written stands right before the value: it keeps a
    // plain first byte literal; before any other it goes as a line
    // continuation, which the shell drops together with it.
    state.escaped = false;
    if (plain_after_backslash(static_cast<unsigned char>(bytes[0]))) {
      out += bytes[0];
      ++bytes;
      --length;
    } else {
      out += '\n';
    }
  }
  if (length == 0) return;
  // A '$' as written right before a quote would change its kind of quoting
  // in some shells: an empty "" stands between.
  if (state.after_dollar) out += "\"\"";
  state.after_dollar = false;
  switch (quote) {
    case Quote::kSingle:
      append_single_quoted_body(out, bytes, length);
      return;
    case Quote::kAnsi:
      out += "''";
      append_single_quoted_body(out, bytes, length);
      out += "'$'";
      return;
    case Quote::kDouble:
      out += "\"'";
      append_single_quoted_body(out, bytes, length);
      out += "'\"";
      return;
    case Quote::kNone:
      for (size_t i = 0; i < length;) {
        if (bytes[i] == ' ' || bytes[i] == '\t') {
          out += bytes[i++];
          continue;
        }
        size_t end = i;
        while (end < length && bytes[end] != ' ' && bytes[end] != '\t') ++end;
        out += '\'';
        append_single_quoted_body(out, bytes + i, end - i);
        out += '\'';
        i = end;
      }
      return;
  }
}

}  // namespace

std::string quote_values_for_shell(const std::string& text, const std::string& value_mask) {
  if (value_mask.find('\1') == std::string::npos) return text;
  ShellState state;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (value_mask[i] == 0) {
      take_syntax(state, text, value_mask, i, out);
      continue;
    }
    size_t end = i;
    while (end < text.size() && value_mask[end] != 0) ++end;
    take_value(state, text.data() + i, end - i, out);
    i = end - 1;
  }
  return out;
}

std::string interpreter_command(const CommandStage* stage) {
  std::string command = stage->program;
  command += ' ';
  command += stage->arguments;
  if (stage->program_mask == nullptr && stage->arguments_mask == nullptr) return command;
  std::string mask;
  if (stage->program_mask != nullptr) {
    mask.assign(stage->program_mask, std::strlen(stage->program));
  } else {
    mask.assign(std::strlen(stage->program), '\0');
  }
  mask += '\0';
  size_t arguments_length = std::strlen(stage->arguments);
  if (stage->arguments_mask != nullptr) {
    mask.append(stage->arguments_mask, arguments_length);
  } else {
    mask.append(arguments_length, '\0');
  }
  return quote_values_for_shell(command, mask);
}
