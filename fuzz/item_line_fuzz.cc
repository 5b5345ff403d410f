// The field splitter and the item parser over arbitrary lines.  Each input
// is the body of one menu: its lines (split at line feeds) go through
// split_fields and parse_item in turn, as the reader hands them over, until
// a line gives no field or an error; then the menu is finished.
//
// Checked: the fields stay inside their store; the finished menu keeps the
// model's rules (last_selectable <= last_item, label_rows <= height, a
// positive width, a known kind, every slot up to last_item readable, keys
// and kinds from their sets, targets terminated).
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"

namespace {

void check_fields(const FieldStore& store, int count) {
  if (count < 0 || count > kMaxFields || count != store.count) std::abort();
  for (int i = 0; i < count; ++i) {
    const char* text = store.fields[i].text;
    if (text < store.text || text >= store.text + sizeof store.text) std::abort();
    size_t room = static_cast<size_t>(store.text + sizeof store.text - text);
    if (std::memchr(text, '\0', room) == nullptr) std::abort();
  }
}

bool valid_key(int16_t key) { return key >= -20 && key <= 255; }

void check_menu(const Menu& menu) {
  if (menu.last_selectable > menu.last_item() || menu.label_rows > menu.height) std::abort();
  if (menu.width < 0 || menu.kind < kStandardMenu || menu.kind > kInputMenu) std::abort();
  if (menu.last_item() > kMaxItems) std::abort();
  for (int i = 0; i <= menu.last_item(); ++i) {
    const MenuItem& item = menu.items[i];
    if (std::strchr("\"?<- ", item.kind) == nullptr) std::abort();  // 0 matches the NUL
    if (std::memchr(item.target, '\0', sizeof item.target) == nullptr) std::abort();
    for (int16_t key : item.keys) {
      if (!valid_key(key)) std::abort();
    }
    if (item.label != nullptr) (void)std::strlen(item.label.get());
  }
  if (std::memchr(menu.companion_name, '\0', sizeof menu.companion_name) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  std::string body(reinterpret_cast<const char*>(data), size);
  MenuSet set;
  Menu* menu = menu_register(set, "fuzz");
  menu->items[0].keys[0] = -1;
  int filled = 0;
  try {
    size_t start = 0;
    while (start <= body.size()) {
      size_t end = body.find('\n', start);
      if (end == std::string::npos) end = body.size();
      std::string line = body.substr(start, end - start);
      start = end + 1;
      FieldStore store;
      int count = split_fields(line.c_str(), &store);
      check_fields(store, count);
      if (count == 0) break;
      // The reader stops at an error, with the menu unfinished.
      if (parse_item(set, menu, &filled, &store) < 0) return 0;
    }
    menu_finish(menu);
    check_menu(*menu);
  } catch (const FuzzExit&) {
  }
  return 0;
}
