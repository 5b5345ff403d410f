// Directory search by pattern and attribute mask, with the entry fields of
// the DOS search: name, attribute byte, size and the packed date and time.
//
// The pattern's directory part (up to its last '/') is listed; its name
// part is matched with '*' (any run of characters) and '?' (one
// character), letters without regard to case, characters of several bytes
// kept whole (by the rule set_char_length_rule installs; Shift-JIS until
// then).  A name part ending in ".*" also matches names without a dot, so
// "*.*" matches every name.  Matches come in byte order of their names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

// Attribute bits.
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;  // names beginning with '.'
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrVolume = 0x08;  // never reported here
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;

constexpr size_t kDirNameSize = 256;  // a Linux name and its NUL

struct DirEntry {
  char name[kDirNameSize];  // as on disk, not cut to 8.3
  uint8_t attribute;
  uint64_t size;  // bytes
  uint16_t date;  // (year - 1980) << 9 | month << 5 | day
  uint16_t time;  // hour << 11 | minute << 5 | seconds / 2
};

// One match as the search keeps it: its name in the search's pool of
// names, the other fields as in DirEntry.  A directory of 100,000 files
// keeps its matches in a few megabytes.
struct DirRecord {
  uint64_t size;
  uint32_t name;  // offset of the NUL-terminated name in DirSearch::names
  uint16_t date;
  uint16_t time;
  uint8_t attribute;
};

// The state of one search: the matches in name order, read at find_first,
// and the one the search stands on (also as a DirEntry in `current`).
struct DirSearch {
  std::vector<DirRecord> records;
  std::vector<char> names;
  size_t index = 0;
  DirEntry current{};
};

// Attribute mask: 0 gives plain files only (read-only ones included);
// kAttrDirectory adds directories, kAttrHidden adds names beginning with '.'.
// Other kinds of file (devices, pipes, sockets) are never returned.
// Only the first `limit` matches in name order are kept, and only those
// are looked at (stat); every matching name is held while they are sorted.
// Returns false when nothing matches or the directory cannot be read.
bool find_first(const char* pattern, int attribute_mask, DirSearch* search,
                size_t limit = SIZE_MAX);

// Moves to the next match; false when there is none.
bool find_next(DirSearch* search);

// The entry the search stands on (after a true find_first / find_next).
inline const DirEntry& found_entry(const DirSearch& search) { return search.current; }

// The number of matches, and match i (0 .. count - 1) copied into entry.
inline size_t entry_count(const DirSearch& search) { return search.records.size(); }
void entry_at(const DirSearch& search, size_t i, DirEntry* entry);
// The name of match i, in the search's pool.
inline const char* entry_name(const DirSearch& search, size_t i) {
  return search.names.data() + search.records[i].name;
}

// The length in bytes of the character at text, of which at most `left`
// bytes are there; null puts back the Shift-JIS rule.
using CharLengthRule = size_t (*)(const char* text, size_t left);
void set_char_length_rule(CharLengthRule rule);

// The matching rule of find_first, for one name against a name part.
bool match_name(const char* pattern, const char* name);

// The packed forms of a date (1980 .. 2107, clamped) and a time.
uint16_t pack_date(int year, int month, int day);
uint16_t pack_time(int hour, int minute, int second);

// Copies the current directory into buffer; false when it does not fit or
// cannot be read (the buffer is then the empty text).
bool get_current_directory(char* buffer, size_t size);

}  // namespace platform
