#include "menu/menufile/read_notes.h"

#include <cstring>

#include "base/control_text.h"

namespace {

const char* skip_space(const char* p) {
  while (is_line_space(*p)) ++p;
  return p;
}

// Past a number as a header's %d reads it (white space, a sign, digits);
// null when there is none.
const char* number_end(const char* p) {
  p = skip_space(p);
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') return nullptr;
  while (*p >= '0' && *p <= '9') ++p;
  return p;
}

// Whether the text at '[' is a size of one of the forms [w*h], [w]*h, [w].
bool reads_as_size(const char* p) {
  const char* w = number_end(p + 1);
  if (w == nullptr) return false;
  if (*w == '*') {
    const char* h = number_end(w + 1);
    return h != nullptr && *h == ']';
  }
  if (*w != ']') return false;
  return w[1] != '*' || number_end(w + 2) != nullptr;
}

// A text of the line as the notes show it: between double quotes.
std::string shown(const std::string& text) { return '"' + quoted_text(text.c_str()) + '"'; }

std::string word_at(const char* p) {
  const char* end = p;
  while (*end != '\0' && *end != ' ') ++end;
  return std::string(p, end);
}

// The size a header gave its menu, in words.
std::string size_taken(const Menu& menu) {
  if (menu.width == 0 && menu.height == 0) return "the menu's size is automatic";
  if (menu.width == 0)
    return "taken as height " + std::to_string(menu.height) + ", width automatic";
  std::string text = "taken as width " + std::to_string(menu.width);
  return text +
         (menu.height > 0 ? " and height " + std::to_string(menu.height) : ", height automatic");
}

}  // namespace

std::string note_unquoted_label(const FieldStore& store) {
  return "line ignored: the label " + shown(store.fields[0].text) + " is not quoted";
}

void add_field_notes(const FieldStore& store, std::vector<std::string>& notes) {
  if (store.unclosed >= 0) {
    const Field& field = store.fields[store.unclosed];
    const char* which = store.unclosed == 0 ? "label" : field.kind == '!' ? "command" : "field";
    notes.push_back(std::string("the quote of the ") + which +
                    " is not closed: it takes the rest of the line");
  }
  if (store.rest != nullptr) {
    notes.push_back("a comma is missing before " + shown(store.rest) +
                    ": the rest of the line is ignored");
  }
}

std::string note_outside_menu() {
  return "line ignored: it is in no menu (an empty line or a line of blanks ended the menu "
         "before it)";
}

std::optional<std::string> header_note(const char* line, const Menu& menu) {
  const char* p = line + 1;
  while (*p != '\0' && *p != ' ') ++p;
  p = skip_space(p);
  // A header has its '(' x ',' y; the ')' is what it may lack.
  p = number_end(p + 1);
  if (p != nullptr && *p == ',') p = number_end(p + 1);
  if (p == nullptr) return std::nullopt;
  if (*p != ')') return "the header's position has no ')': " + size_taken(menu);
  const char* size = p + 1;
  if (*size == '[') {
    if (reads_as_size(size)) return std::nullopt;
    return "the size " + shown(word_at(size)) +
           " is not [w*h] or [w]*h in numbers: " + size_taken(menu);
  }
  const char* after = skip_space(size);
  if (after != size && *after == '[') {
    return "the size " + shown(word_at(after)) + " is not read: no blank may stand before '['";
  }
  return std::nullopt;
}

std::string mark_line_note(const char* line, DirectiveNote note) {
  const char* word = line[0] != '\0' ? line + 1 : line;
  switch (note) {
    case DirectiveNote::kTaken:
      return "";
    case DirectiveNote::kUnknownFrameStyle: {
      const char* label = word;
      while (*label != '\0' && *label != ' ') ++label;
      while (*label == ' ') ++label;
      if (*label == '\0') return "the frame-line directive names no style: line ignored";
      return "no frame style is named " + shown(word_at(label)) + ": line ignored";
    }
    case DirectiveNote::kNotPunctuation:
      return "line ignored: the new mark is not a punctuation character";
    case DirectiveNote::kVersionNotNumber:
      return "line ignored: VER takes a number";
    case DirectiveNote::kUnknownWord:
      break;
  }
  const std::string name = word_at(word);
  if (name.find('(') != std::string::npos) {
    return "line ignored: not a header (a blank must stand between the name and '(')";
  }
  if (std::strchr(word, '(') != nullptr) {
    return "line ignored: not a header (the position is written (x,y), with no blank before ',' "
           "or ')')";
  }
  if (name.empty()) return "line ignored: no header or directive (comments begin with ';')";
  return "line ignored: no directive is named " + shown(name);
}

std::string note_run_error(const char* message, const char* line) {
  std::string text = message;
  if (line[0] != '\0') text += std::string(" ") + line;
  return text;
}
