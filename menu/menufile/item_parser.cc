/*
 * Turns one split item line into a slot of the menu being read. parse_item takes the line's kind
 * from its label field, gets the slot, reads the second field into an Action, lets parse_options
 * apply the fields after it, and then stores the entry by its kind. Slot 0 is the title, which
 * several steps treat apart by testing top. A result of 0 means the line was taken, 1 that it was
 * ignored, and a negative code is an error whose text item_error_message gives.
 */
#include <cstdlib>
#include <cstring>

#include "base/ascii.h"
#include "menu/menufile/menu_reader.h"
#include "menu/terminal/keys.h"

namespace {

// Options fill positions 0 .. 7; keys take positions 0 .. 3.
constexpr int kMaxOptions = 8;
constexpr int kKeysPerItem = 4;
constexpr int kHighestReturnCode = 255;

constexpr const char* kItemMessages[] = {
    // code -1 .. -5
    "item count over.",   "item number error.",  "item return code error.",
    "item syntax error.", "item option over 4.",
};

// The action of an item line (its second field).
struct Action {
  ItemAction action = ItemAction::kEnd;
  uint8_t return_code = 0;
  // Can point into text below, so the strings must be copied out while this Action lives, and a
  // copied Action would still point into the first one.
  const char* target = nullptr;  // the action text; null when there is none
  const char* command = nullptr;
  bool stay = false;
  char text[kFieldTextRoom];  // the field text without a trailing '!'
};

int parse_action(const MenuSet& set, const FieldStore* store, Action* action) {
  if (store->count < 2 || store->fields[1].kind == 0) return 0;
  const Field& field = store->fields[1];
  copy_cut(action->text, text::room(kFieldTextSize), field.text);
  char* t = action->text;
  size_t length = std::strlen(t);
  if (length > 0 && t[length - 1] == '!') {
    // A lone "!" leaves the text empty here, so it ends up with the target "0" and stay set.
    action->stay = true;
    t[length - 1] = '\0';
  }
  if (t[0] != '\0' && t[0] == set.menu_mark) {
    if (t[1] == '\0') return kItemNumberError;
    action->target = t + 1;
    action->action = ItemAction::kJump;
  } else if (text::is_digit(t[0])) {
    int value = 0;
    // Stopping at the first value above 255 keeps a long run of digits from overflowing: "2569"
    // stops at 256 and is refused. Text after the digits does not count, so "12ab" gives code 12.
    for (const char* p = t; text::is_digit(*p) && value <= kHighestReturnCode; ++p) {
      value = value * 10 + (*p - '0');
    }
    if (value > kHighestReturnCode) return kItemReturnCodeError;
    action->target = t;
    action->return_code = static_cast<uint8_t>(value);
  } else if (t[0] != '\0') {
    if (field.kind != '!') return kItemSyntaxError;
    action->command = t;
    action->action = ItemAction::kRunAndEnd;
    action->target = "!";
  } else {
    action->target = "0";
  }
  return 0;
}

// A store option: a file ('>') keeps its case, a variable is upper-cased.
void set_output(OwnedText& output, const char* t) {
  output.assign(t);
  if (t[0] == '>') return;
  text::upper_case_ascii(output.get());
}

// The code of a key word; 0 when it names no key.
int16_t key_code(const char* t) {
  for (int slot = 0; slot < kKeySlots; ++slot) {
    if (std::strcmp(t, kKeyNames[slot]) == 0) return static_cast<int16_t>(-1 - slot);
  }
  if (t[0] == '^') {
    const char c = text::ascii_upper(t[1]);
    return c >= 0x40 && c <= 0x5F ? static_cast<int16_t>(c - 0x40) : 0;
  }
  // The cast keeps bytes above 127 positive, apart from the negative codes of the named keys.
  return static_cast<int16_t>(static_cast<unsigned char>(t[0]));
}

// Tells a key whose code is 0 from no key at all: "^@" is stored as 0, while an empty option
// leaves the slot's key as it was, such as the Esc the header gave the title.
bool stores_key(const char* t) {
  if (t[0] == '^') {
    const char c = text::ascii_upper(t[1]);
    return c >= 0x40 && c <= 0x5F;
  }
  return t[0] != '\0';
}

// The options of the item in slot `top`.
int parse_options(const MenuSet& set, Menu* menu, int top, MenuItem* slot,
                  const FieldStore* store) {
  if (store->count < 3 || store->fields[2].kind == 0) return 0;
  // p counts every option, not just the keys: a key, a store option and another key fill keys[0]
  // and keys[2].
  for (int p = 0; p < kMaxOptions && 2 + p < store->count; ++p) {
    const Field& field = store->fields[2 + p];
    const char* t = field.text;
    // Tested before the keys, or 30" would be taken for the key '3'.
    if (is_timeout_option(t)) {
      menu->timeout = text::leading_number(t[0] == '"' ? t + 1 : t);
      menu->timeout_item = static_cast<int16_t>(top);
    } else if (t[0] == '>' || (t[0] != '\0' && t[0] == set.env_mark)) {
      set_output(slot->output, t);
      if (top > 0) {
        menu->kind = kInputMenu;
        // The first item with a store option becomes the current one; 0 means that none has been
        // chosen yet.
        if (menu->current == 0) menu->current = static_cast<int16_t>(top);
      }
    } else if (field.kind == '!') {
      slot->command.assign(t);
    } else if (top == 0 && t[0] == '<') {
      menu->source.assign(t);
      menu->source_kind =
          std::strpbrk(t, "*?") != nullptr ? SourceKind::kDirectory : SourceKind::kFile;
    } else {
      // Positions 4 to 7 are open to time-outs, stores and commands, but not to keys.
      if (p >= kKeysPerItem) return kItemOptionOver;
      if (stores_key(t)) slot->keys[p] = key_code(t);
    }
  }
  return 0;
}

void add_companion(Menu* menu, const Action& action) {
  if (action.action == ItemAction::kEnd) return;
  menu->companion_mark = '+';
  menu->companion_code = action_code(action.action, action.return_code);
  copy_name(menu->companion_name, action.target);
}

void add_label_entry(Menu* menu, int top, MenuItem* slot, char ch, const Field& field,
                     const Action& action) {
  slot->kind = ch;
  if (ch == '<') {
    char label[kFieldTextRoom + 1];
    label[0] = '<';
    copy_cut(label + 1, text::room(kFieldTextSize), field.text);
    item_set_label(slot, label);
    menu->source.assign(label);
    menu->source_kind = SourceKind::kDirectory;
  } else {
    item_set_label(slot, field.text);
  }
  slot->action = action.action;
  slot->return_code = action.return_code;
  copy_name(slot->target, action.target);
  // Relies on parse_options having run, since the keys it stored decide the menu's kind here.
  if (top > 0 && slot->keys[0] != 0) menu->kind = kHotKeyMenu;
  if (menu->kind == kStandardMenu && slot->fourth_key() == 0) item_hot_key(slot);
  int length = text::columns(slot->label.get());
  // A width of 0 or less is still being measured and is held negative: labels of 5, 12 and 8
  // columns take it from 0 to -5 to -12, where it stays. menu_finish turns it positive. A positive
  // width from the header is left alone.
  if (menu->width <= 0 && length > -menu->width) menu->width = static_cast<int16_t>(-length);
  if (menu->label_rows < top) menu->label_rows = static_cast<int16_t>(top);
}

bool is_item_kind(char ch) {
  return ch == '"' || ch == '?' || ch == '<' || ch == '-' || ch == '+' || ch == '\0';
}

}  // namespace

bool is_timeout_option(const char* t) {
  return t[0] == '"' || (text::is_digit(t[0]) && t[std::strlen(t) - 1] == '"');
}

bool sets_timeout(const FieldStore* store) {
  if (store->count < 3 || store->fields[2].kind == 0) return false;
  for (int p = 0; p < kMaxOptions && 2 + p < store->count; ++p) {
    if (is_timeout_option(store->fields[2 + p].text)) return true;
  }
  return false;
}

const char* item_error_message(int code) {
  if (code > kItemCountOver || code < kItemOptionOver) return "";
  return kItemMessages[-code - 1];
}

int parse_item(const MenuSet& set, Menu* menu, int* filled, const FieldStore* store) {
  if (store->count == 0) return 1;
  const Field& label = store->fields[0];
  char ch = label.kind == ' ' ? label.text[0] : label.kind;
  if (!is_item_kind(ch)) return 1;
  const int top = *filled;
  if (ch == '<' && top > 0) return kItemSyntaxError;
  // A '+' line asks for a slot too but does not advance *filled, so the next item gets the same
  // slot.
  MenuItem* slot = menu_next_slot(menu, top);
  if (slot == nullptr) {
    menu->items.clear();
    return kItemCountOver;
  }
  Action action;
  int result = parse_action(set, store, &action);
  if (result < 0) return result;
  if (ch == '+') {
    add_companion(menu, action);
    return 0;
  }
  slot->stay = action.stay;
  if (action.command != nullptr) slot->command.assign(action.command);
  result = parse_options(set, menu, top, slot, store);
  if (result < 0) return result;
  // The action is dropped, but the options were applied above, so a time-out on a '-' line still
  // names this slot.
  if (ch == '-') {
    slot->kind = '-';
    slot->action = ItemAction::kEnd;
    slot->return_code = 0;
    slot->target[0] = '\0';
  } else if (ch == '\0') {
    // A blank, not 0, because menu_finish takes kind 0 for a slot never filled and could cut it
    // off.
    slot->kind = ' ';
    slot->action = action.action;
    slot->return_code = action.return_code;
    copy_name(slot->target, action.target);
  } else {
    add_label_entry(menu, top, slot, ch, label, action);
  }
  ++*filled;
  return 0;
}
