/*
 * Tries the menu's own strings, then the defaults, stepping past empty ones from title to border
 * to normal.
 */
#include "base/menu_table.h"

const char* menu_attribute(const MenuSet& set, const Menu* menu, int index) {
  int k = index;
  if (menu != nullptr) {
    const AttributeSet& m = menu->attributes;
    if (m.text[kAttrNormal][0] != 0) {
      if (k == kAttrTitle && m.text[kAttrTitle][0] == 0) k = kAttrBorder;
      if (k == kAttrBorder && m.text[kAttrBorder][0] == 0) k = kAttrNormal;
    }
    if (m.text[k][0] != 0) return m.text[k];
  }
  // k still equals index here: once the menu has a normal string, only an empty reverse falls
  // through.
  const AttributeSet& g = set.default_attributes;
  if (k == kAttrTitle && g.text[kAttrTitle][0] == 0) k = kAttrBorder;
  if (k == kAttrBorder && g.text[kAttrBorder][0] == 0) k = kAttrNormal;
  if (g.text[k][0] != 0) return g.text[k];
  return nullptr;
}
