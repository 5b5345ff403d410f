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
  uint32_t size;  // bytes; larger files show as 0xFFFFFFFF
  uint16_t date;  // (year - 1980) << 9 | month << 5 | day
  uint16_t time;  // hour << 11 | minute << 5 | seconds / 2
};

// The state of one search: the matches, read at find_first, and the one
// the search stands on.  While find_first reads the directory, `entries`
// is a heap of the first matches in name order (the greatest on top).
struct DirSearch {
  std::vector<DirEntry> entries;
  size_t index = 0;
};

// Attribute mask: 0 gives plain files only (read-only ones included);
// kAttrDirectory adds directories, kAttrHidden adds names beginning with '.'.
// Other kinds of file (devices, pipes, sockets) are never returned.
// Only the first `limit` matches in name order are kept, so the memory a
// search takes grows with the limit, not with the size of the directory.
// Returns false when nothing matches or the directory cannot be read.
bool find_first(const char* pattern, int attribute_mask, DirSearch* search,
                size_t limit = SIZE_MAX);

// Moves to the next match; false when there is none.
bool find_next(DirSearch* search);

// The entry the search stands on (after a true find_first / find_next).
inline const DirEntry& found_entry(const DirSearch& search) { return search.entries[search.index]; }

// The length in bytes of the character at text, of which at most `left`
// bytes are there; null puts back the Shift-JIS rule.
using CharLengthRule = size_t (*)(const char* text, size_t left);
void set_char_length_rule(CharLengthRule rule);

// The matching rule of find_first, for one name against a name part.
bool match_name(const char* pattern, const char* name);

// Name order of entries, for the heap of find_first.
inline bool name_before(const DirEntry& a, const DirEntry& b) {
  return std::strcmp(a.name, b.name) < 0;
}

// The packed forms of a date (1980 .. 2107, clamped) and a time.
uint16_t pack_date(int year, int month, int day);
uint16_t pack_time(int hour, int minute, int second);

// Copies the current directory into buffer; false when it does not fit or
// cannot be read (the buffer is then the empty text).
bool get_current_directory(char* buffer, size_t size);

}  // namespace platform
