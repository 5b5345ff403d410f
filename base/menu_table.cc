#include "base/menu_table.h"

MenuTable menu_table;
char MenuMark = '#';
char EscMark = '$';
char EnvMark = '%';
int16_t format_version = 230;
AttributeSet default_attributes = {{"", "\x1b[7m", "", ""}};
AttributeSet pending_attributes;
int16_t pending_frame_style = 0;
MenuOperations menu_operations;

const char* menu_attribute(const Menu* menu, int index) {
  int k = index;
  if (menu != nullptr) {
    const AttributeSet& m = menu->attributes;
    if (m.text[kAttrNormal][0] != 0) {
      if (k == kAttrTitle && m.text[kAttrTitle][0] == 0) k = kAttrBorder;
      if (k == kAttrBorder && m.text[kAttrBorder][0] == 0) k = kAttrNormal;
    }
    if (m.text[k][0] != 0) return m.text[k];
  }
  const AttributeSet& g = default_attributes;
  if (k == kAttrTitle && g.text[kAttrTitle][0] == 0) k = kAttrBorder;
  if (k == kAttrBorder && g.text[kAttrBorder][0] == 0) k = kAttrNormal;
  if (g.text[k][0] != 0) return g.text[k];
  return nullptr;
}
