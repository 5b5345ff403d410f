// Directory menus: the title, the directory prefix and one line per entry.
#include "menu/interaction/directory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/environment.h"
#include "base/text_model.h"

namespace {

// Builds a line piece by piece, at most `limit` bytes: a piece that does
// not fit is cut before the first character that would pass the limit,
// never inside a character, and nothing is added after a cut.
class LineBuilder {
 public:
  // Without an argument the limit is npos, so nothing is ever cut; format_entry relies on this to
  // return whole lines.
  explicit LineBuilder(size_t limit = std::string::npos) : limit_(limit) {}

  void append(const char* text) { append(text, std::strlen(text)); }
  void append(const char* text, size_t length) {
    size_t i = 0;
    while (i < length && !full_) {
      size_t n = text::char_length(text + i, length - i);
      if (line_.size() + n > limit_) {
        // The flag stays set, so a shorter piece appended later cannot slip in after the cut and
        // make a line with a hole in it.
        full_ = true;
        break;
      }
      line_.append(text + i, n);
      i += n;
    }
  }
  void append_char(char c) { append(&c, 1); }
  // Blanks up to `columns` columns counted from byte `from`.
  void pad_to(size_t from, size_t columns) {
    // Measured in screen columns, not bytes, because a wide or multibyte name has different counts
    // of the two. Text already at or past `columns` gets no blanks and is not cut.
    size_t used = static_cast<size_t>(text::columns(line_.c_str() + from, line_.size() - from));
    for (; used < columns && !full_; ++used) append_char(' ');
  }
  size_t length() const { return line_.size(); }
  const std::string& text() const { return line_; }
  // Moves the text out, so the builder must not be used afterwards.
  std::string take() { return std::move(line_); }

 private:
  std::string line_;
  size_t limit_;
  bool full_ = false;
};

struct EntryTime {
  int year;  // two digits
  int month, day, hour, minute;
};

// Unpacks the DOS date and time words: years since 1980 from bit 9 up, month in bits 5-8, day in
// bits 0-4; hour from bit 11 up, minute in bits 5-10. Date 0x5A21 gives 45 + 1980 = 2025, so year
// 25, month 1, day 1; time 0x6BC0 gives 13:30.
EntryTime decode(const platform::DirEntry& entry) {
  return {((entry.date >> 9) + 1980) % 100, (entry.date >> 5) & 0x0F, entry.date & 0x1F,
          entry.time >> 11, (entry.time >> 5) & 0x3F};
}

bool is_directory(const platform::DirEntry& entry) {
  return (entry.attribute & platform::kAttrDirectory) != 0;
}

int digits(uint64_t n) {
  // Starts at 1 so that a size of 0 still takes one digit; 1000 is divided three times and gives
  // 4.
  int count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

void default_layout(const platform::DirEntry& entry, EntryColumns columns, LineBuilder* line) {
  EntryTime t = decode(entry);
  line->append(entry.name);
  line->pad_to(0, static_cast<size_t>(columns.name));
  char rest[96];
  // Apart from the size column this part is 16 columns wide: three blanks, eight for the date and
  // five for the time. widest_line adds the same 16, so the two must change together.
  std::snprintf(rest, sizeof rest, " %*llu %02d/%02d/%02d %02d:%02d", columns.size,
                static_cast<unsigned long long>(entry.size), t.year, t.month, t.day, t.hour,
                t.minute);
  line->append(rest);
}

// The field of one code letter; false for a letter that is no code.
bool append_field(char code, const char* prefix, const platform::DirEntry& entry,
                  LineBuilder* line) {
  EntryTime t = decode(entry);
  char field[40];
  switch (code) {
    case 'F': {
      // The field may begin anywhere in the line, so its 14 columns are counted from here. The
      // slash of a directory counts among them, and a longer name pushes the rest of the line
      // right.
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
      // The volume bit is tested first, so it wins over the directory bit. Both marks are seven
      // columns wide, like the %7llu of a size, which keeps the following fields aligned.
      if (entry.attribute & platform::kAttrVolume) {
        line->append("  <VOL>");
      } else if (is_directory(entry)) {
        line->append("  <DIR>");
      } else {
        std::snprintf(field, sizeof field, "%7llu", static_cast<unsigned long long>(entry.size));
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
      // The caller then writes the letter itself, which is how a doubled mark yields one literal
      // mark: "$$" becomes "$".
      return false;
  }
}

void template_layout(const char* prefix, const platform::DirEntry& entry, const char* format,
                     char esc_mark, LineBuilder* line, size_t* stored_from) {
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != esc_mark) {
      line->append_char(*p);
      // Taken after the append, so it points just past the tab and is at least 1, which lets 0
      // mean "no tab yet". With "$F\t$P" and the name a.txt, the name fills bytes 0-13, the tab is
      // byte 14 and the offset is 15. A tab written right after a mark goes through the other
      // branch and does not count.
      if (*p == '\t' && *stored_from == 0) *stored_from = line->length();
      continue;
    }
    if (p[1] == '\0') break;  // a mark at the very end is dropped
    ++p;
    if (!append_field(*p, prefix, entry, line)) line->append_char(*p);
  }
}

}  // namespace

std::string format_entry(const char* prefix, const platform::DirEntry& entry, const char* format,
                         size_t* stored_from, char esc_mark, EntryColumns columns) {
  LineBuilder line;
  // Stays 0 for the default layout, which has no part set aside for a store.
  size_t split = 0;
  if (format == nullptr) {
    default_layout(entry, columns, &line);
  } else {
    template_layout(prefix, entry, format, esc_mark, &line, &split);
  }
  if (stored_from != nullptr) *stored_from = split;
  return line.take();
}

void directory_title(const char* pattern, char* title, char* prefix) {
  // One byte of the room is kept back for the NUL that the memcpy below copies along with the
  // text.
  LineBuilder line(text::room(kEntryLineSize) - 1);
  title[0] = '\0';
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
  std::memcpy(title, line.text().c_str(), line.length() + 1);
  const char* slash = std::strrchr(title, '/');
  if (line.length() >= 2 && slash != nullptr) {
    size_t n = static_cast<size_t>(slash - (title + 2)) + 1;
    std::memcpy(prefix, title + 2, n);
    prefix[n] = '\0';
  }
}

namespace {

// The default layout's columns over every entry of the listing.
void measure_columns(DirectoryListing* listing) {
  const platform::DirSearch& search = listing->search;
  int name = 0;
  uint64_t largest = 0;
  // Covers entries outside the window too, so the columns do not shift while the menu scrolls.
  for (size_t i = 0; i < platform::entry_count(search); ++i) {
    name = std::max(name, text::columns(platform::entry_name(search, i)));
    largest = std::max(largest, search.records[i].size);
  }
  listing->name_columns = name;
  listing->size_digits = digits(largest);
}

EntryColumns columns_of(const DirectoryListing& listing) {
  // The floors also serve an empty listing, whose measured widths are 0 and 1.
  return {std::max(listing.name_columns, 13), std::max(listing.size_digits, 6)};
}

// The columns of the widest entry line, at most `most`.
int widest_line(const Menu* menu, char esc_mark, int most) {
  // The listing must exist and be measured already; list_directory sees to both before calling.
  const DirectoryListing& listing = *menu->listing;
  if (menu->entry_format == nullptr) {
    const EntryColumns c = columns_of(listing);
    // Every default line is equally wide, so no line has to be built: the minimum columns give 13
    // + 6 + 16 = 35.
    return platform::entry_count(listing.search) == 0 ? 0 : std::min(c.name + c.size + 16, most);
  }
  int widest = 0;
  platform::DirEntry entry{};
  // A template line's width depends on the entry, so each one is formatted, until one reaches
  // `most` and the rest cannot change the answer.
  for (size_t i = 0; i < platform::entry_count(listing.search) && widest < most; ++i) {
    platform::entry_at(listing.search, i, &entry);
    const std::string line =
        format_entry(listing.prefix.c_str(), entry, menu->entry_format.get(), nullptr, esc_mark);
    widest = std::max(widest, text::columns(line.c_str()));
  }
  return std::min(widest, most);
}

}  // namespace

void fill_directory_rows(Menu* menu, char esc_mark) {
  const DirectoryListing* listing = menu->listing.get();
  // Without a listing the count is 0, so every row below is emptied.
  const size_t count = listing != nullptr ? platform::entry_count(listing->search) : 0;
  const EntryColumns columns = listing != nullptr ? columns_of(*listing) : EntryColumns{};
  platform::DirEntry entry{};
  for (int i = 1; i <= menu->last_selectable; ++i) {
    MenuItem* item = &menu->items[i];
    // The old row is cleared before the range test, so that a row past the last entry does not
    // keep its former label or hot key.
    item_set_label(item, nullptr);
    item->kind = 0;
    if (menu->kind == kStandardMenu) item->keys[3] = item->hot_key = 0;
    // Item 1 shows entry `first`: with first = 10, item 3 shows entry 12.
    const size_t at = listing != nullptr ? listing->first + static_cast<size_t>(i - 1) : count;
    if (at >= count) continue;
    platform::entry_at(listing->search, at, &entry);
    size_t stored_from = 0;
    const std::string line = format_entry(listing->prefix.c_str(), entry, menu->entry_format.get(),
                                          &stored_from, esc_mark, columns);
    item_set_data_label(item, line.c_str());
    // Clamped before the cast, since a line has no length limit and a larger offset would not fit
    // in int16_t.
    item->stored_from = static_cast<int16_t>(std::min<size_t>(stored_from, INT16_MAX));
    item->kind = '"';
    if (menu->kind == kStandardMenu) item_hot_key(item);
  }
}

void list_directory(Menu* menu, char esc_mark) {
  // The first character of the source is skipped; the pattern starts after it. A menu without a
  // source gets an empty listing.
  const char* pattern = menu->source != nullptr ? menu->source.get() + 1 : nullptr;
  // Opened again while open: the window stays where it was.
  const size_t first = menu->is_open && menu->listing != nullptr ? menu->listing->first : 0;
  // Frees the old listing, so `first` has to be read before this.
  menu->listing = std::make_unique<DirectoryListing>();
  DirectoryListing* listing = menu->listing.get();
  // A standard menu scrolls over every entry; the other kinds show the
  // first ones.
  const size_t limit = menu->kind == kStandardMenu
                           ? SIZE_MAX
                           : static_cast<size_t>(std::max<int>(menu->last_selectable, 0));
  if (pattern != nullptr) platform::find_first(pattern, 0, &listing->search, limit);
  const size_t count = platform::entry_count(listing->search);
  // The directory may have shrunk since the last listing: a window at entry 40 over 10 entries
  // moves to entry 9, the last one.
  listing->first = count == 0 ? 0 : std::min(first, count - 1);
  // Must precede the width and the rows below, which both use these measurements.
  measure_columns(listing);

  if (menu->items[0].kind == '<') {
    char title[kEntryLineRoom];
    char prefix[kEntryLineRoom];
    directory_title(pattern, title, prefix);
    // Set before any line is formatted, because the P field of a template prints it. Under another
    // kind of title it stays empty.
    listing->prefix = prefix;
    item_set_data_label(&menu->items[0], title);
  }
  // The INT16_MAX cap makes the cast lossless.
  menu->auto_columns =
      menu->auto_width ? static_cast<int16_t>(widest_line(menu, esc_mark, INT16_MAX)) : 0;
  fill_directory_rows(menu, esc_mark);
}
