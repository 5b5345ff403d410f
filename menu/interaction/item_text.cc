/*
 * Builds an item's label text in the caller's buffer; the screen and store versions share one
 * helper and differ in their treatment of control functions.
 */
#include "menu/interaction/item_text.h"

#include "menu/menufile/menu_model.h"
#include "base/environment.h"
#include "menu/terminal/control_text.h"

namespace {

char* label_text(char* out, size_t size, const MenuItem& item, int blank_controls,
                 char esc_mark) {
  const char* label = item.label != nullptr ? item.label : "";
  // Data that looks like a variable reference stays literal.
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

char* stored_label(char* out, size_t size, const MenuItem& item, char esc_mark) {
  if (size == 0) return out;
  return label_text(out, size, item, 0, esc_mark);
}
