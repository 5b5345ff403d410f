#include "menu/interaction/item_text.h"

#include <cstring>

#include "base/control_text.h"
#include "base/environment.h"
#include "menu/menufile/menu_model.h"

namespace {

char* label_text(char* out, size_t size, const MenuItem& item, int blank_controls, char esc_mark) {
  const char* label = item.label != nullptr ? item.label.get() : "";
  if (item.data_label) {
    copy_cut(out, size, label);
    return out;
  }
  return expand_variables(out, size, label, blank_controls, esc_mark);
}

}  // namespace

char* shown_label(char* out, size_t size, const MenuItem& item, char esc_mark) {
  // With no room even for a NUL, out comes back untouched.
  if (size == 0) return out;
  return blank_control_functions(label_text(out, size, item, 1, esc_mark));
}

std::string stored_label(const MenuItem& item, char esc_mark) {
  const char* label = item.label != nullptr ? item.label.get() : "";
  if (item.data_label) return label;
  // Expanded into ever larger room until the whole expansion fits (the
  // values it takes in are bounded by the room of the environment).
  std::string out(4096, '\0');
  for (;;) {
    expand_variables(out.data(), out.size(), label, 0, esc_mark);
    const size_t length = std::strlen(out.c_str());
    if (length + 1 < out.size()) {
      out.resize(length);
      return out;
    }
    out.assign(out.size() * 2, '\0');
  }
}
