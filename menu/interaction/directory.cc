// Directory menus: the title, the directory prefix and one line per entry.
#include "menu/interaction/directory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/environment.h"
#include "base/text_model.h"

namespace {

// Builds a line in a buffer of kEntryLineSize bytes (the room of that many
// in the run's encoding, text::room).  A piece that does not fit is cut
// before the first character that would pass the end, never inside a
// character, and nothing is added after a cut.
class LineBuilder {
 public:
  explicit LineBuilder(char* out) : out_(out), limit_(text::room(kEntryLineSize) - 1) {
    out_[0] = '\0';
  }

  void append(const char* text) { append(text, std::strlen(text)); }
  void append(const char* text, size_t length) {
    size_t i = 0;
    while (i < length && !full_) {
      size_t n = text::char_length(text + i, length - i);
      if (length_ + n > limit_) {
        full_ = true;
        break;
      }
      std::memcpy(out_ + length_, text + i, n);
      length_ += n;
      i += n;
    }
    out_[length_] = '\0';
  }
  void append_char(char c) { append(&c, 1); }
  // Blanks up to `columns` columns counted from byte `from`.
  void pad_to(size_t from, size_t columns) {
    size_t used = static_cast<size_t>(text::columns(out_ + from, length_ - from));
    for (; used < columns && !full_; ++used) append_char(' ');
  }
  size_t length() const { return length_; }

 private:
  char* out_;
  size_t limit_;
  size_t length_ = 0;
  bool full_ = false;
};

struct EntryTime {
  int year;  // years since 1900
  int month, day, hour, minute;
};

EntryTime decode(const platform::DirEntry& entry) {
  return {(entry.date >> 9) + 80, (entry.date >> 5) & 0x0F, entry.date & 0x1F, entry.time >> 11,
          (entry.time >> 5) & 0x3F};
}

bool is_directory(const platform::DirEntry& entry) {
  return (entry.attribute & platform::kAttrDirectory) != 0;
}

void default_layout(const platform::DirEntry& entry, LineBuilder* line) {
  EntryTime t = decode(entry);
  line->append(entry.name);
  line->pad_to(0, 13);
  char rest[64];
  std::snprintf(rest, sizeof rest, " %6ld %2d/%02d/%02d %02d:%02d", static_cast<long>(entry.size),
                t.year, t.month, t.day, t.hour, t.minute);
  line->append(rest);
}

// The field of one code letter; false for a letter that is no code.
bool append_field(char code, const char* prefix, const platform::DirEntry& entry,
                  LineBuilder* line) {
  EntryTime t = decode(entry);
  char field[32];
  switch (code) {
    case 'F': {
      size_t start = line->length();
      line->append(entry.name);
      if (is_directory(entry)) line->append_char('/');
      line->pad_to(start, 14);
      return true;
    }
    case 'P':
      line->append(prefix);
      return true;
    case 'S':
      if (entry.attribute & platform::kAttrVolume) {
        line->append("  <VOL>");
      } else if (is_directory(entry)) {
        line->append("  <DIR>");
      } else {
        std::snprintf(field, sizeof field, "%7ld", static_cast<long>(entry.size));
        line->append(field);
      }
      return true;
    case 'D':
      std::snprintf(field, sizeof field, "%02d-%02d-%02d", t.year, t.month, t.day);
      line->append(field);
      return true;
    case 'T':
      std::snprintf(field, sizeof field, "%02d:%02d", t.hour, t.minute);
      line->append(field);
      return true;
    case 'A':
      std::snprintf(field, sizeof field, "%02x", entry.attribute);
      line->append(field);
      return true;
    default:
      return false;
  }
}

void template_layout(const char* prefix, const platform::DirEntry& entry, const char* format,
                     char esc_mark, LineBuilder* line, size_t* stored_from) {
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != esc_mark) {
      line->append_char(*p);
      if (*p == '\t' && *stored_from == 0) *stored_from = line->length();
      continue;
    }
    if (p[1] == '\0') break;  // a mark at the very end is dropped
    ++p;
    if (!append_field(*p, prefix, entry, line)) line->append_char(*p);
  }
}

}  // namespace

char* format_entry(const char* prefix, const platform::DirEntry& entry, const char* format,
                   char* out, size_t* stored_from, char esc_mark) {
  LineBuilder line(out);
  size_t split = 0;
  if (format == nullptr) {
    default_layout(entry, &line);
  } else {
    template_layout(prefix, entry, format, esc_mark, &line, &split);
  }
  if (stored_from != nullptr) *stored_from = split;
  return out;
}

void directory_title(const char* pattern, char* title, char* prefix) {
  LineBuilder line(title);
  prefix[0] = '\0';
  if (pattern == nullptr) return;
  char cwd[text::utf8_room(kCurrentDirSize)];
  line.append(" <");
  // An absolute pattern stands alone; so does a relative one when the
  // current directory cannot be read into its buffer, which keeps the
  // prefix a valid path from the current directory.
  if (pattern[0] != '/' && platform::get_current_directory(cwd, text::room(kCurrentDirSize))) {
    if (std::strcmp(cwd, "/") != 0) line.append(cwd);
    line.append("/");
  }
  line.append(pattern);
  line.append("> ");
  const char* slash = std::strrchr(title, '/');
  if (line.length() >= 2 && slash != nullptr) {
    size_t n = static_cast<size_t>(slash - (title + 2)) + 1;
    std::memcpy(prefix, title + 2, n);
    prefix[n] = '\0';
  }
}

int list_directory(Menu* menu, char esc_mark) {
  const char* pattern = menu->source != nullptr ? menu->source + 1 : nullptr;
  platform::DirSearch search;
  // Only the entries the items can show are kept.
  const size_t shown = static_cast<size_t>(std::max<int>(menu->last_selectable, 0));
  bool done = pattern == nullptr || !platform::find_first(pattern, 0, &search, shown);

  char line[kEntryLineRoom];
  char prefix[kEntryLineRoom] = "";
  if (menu->items[0].kind == '<') {
    directory_title(pattern, line, prefix);
    item_set_data_label(&menu->items[0], line);
  }
  for (int i = 1; i <= menu->last_selectable; ++i) {
    MenuItem* item = &menu->items[i];
    item_set_label(item, nullptr);
    item->kind = 0;
    if (menu->kind == kStandardMenu) item->keys[3] = 0;
    if (done) continue;
    size_t stored_from = 0;
    item_set_data_label(item, format_entry(prefix, platform::found_entry(search),
                                           menu->entry_format, line, &stored_from, esc_mark));
    item->stored_from = static_cast<int16_t>(stored_from);
    item->kind = '"';
    if (menu->kind == kStandardMenu) item_hot_key(item);
    done = !platform::find_next(&search);
  }
  return 0;
}
