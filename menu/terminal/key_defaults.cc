// The keys of today's terminals, for a run that has no termcap entry to
// describe them, and the Home and End keys of every run.
#include <cstring>
#include <iterator>

#include "menu/terminal/keys.h"

namespace {

// ESC [ x and ESC O x of the arrows, Home and End match each other (the
// two cursor modes), so each is listed in one form.
struct DefaultKey {
  int16_t key;
  const char* bytes;  // the sequence, NUL-terminated
  const char* sent_by;
};
constexpr DefaultKey kDefaultKeys[] = {
    // key        sequence       sent by
    {kKeyUp, "\x1b[A", "all of them"},
    {kKeyDown, "\x1b[B", "all of them"},
    {kKeyRight, "\x1b[C", "all of them"},
    {kKeyLeft, "\x1b[D", "all of them"},
    {kKeyNext, "\x1b[6~", "all of them"},
    {kKeyPrev, "\x1b[5~", "all of them"},
    {kKeyDelete, "\x1b[3~", "all of them"},
    {kKeyBs, "\x7f", "all of them"},
    {kKeyHome, "\x1b[H", "xterm"},
    {kKeyHome, "\x1b[1~", "Linux console, screen, tmux"},
    {kKeyHome, "\x1b[7~", "rxvt"},
    {kKeyEnd, "\x1b[F", "xterm"},
    {kKeyEnd, "\x1b[4~", "Linux console, screen, tmux"},
    {kKeyEnd, "\x1b[8~", "rxvt"},
    {kKeyInsert, "\x1b[2~", "all of them"},
    {kKeyF1, "\x1bOP", "xterm, screen, tmux"},
    {kKeyF1, "\x1b[11~", "older xterm, rxvt"},
    {kKeyF1, "\x1b[[A", "Linux console"},
    {kKeyF1 - 1, "\x1bOQ", "xterm, screen, tmux"},
    {kKeyF1 - 1, "\x1b[12~", "older xterm, rxvt"},
    {kKeyF1 - 1, "\x1b[[B", "Linux console"},
    {kKeyF1 - 2, "\x1bOR", "xterm, screen, tmux"},
    {kKeyF1 - 2, "\x1b[13~", "older xterm, rxvt"},
    {kKeyF1 - 2, "\x1b[[C", "Linux console"},
    {kKeyF1 - 3, "\x1bOS", "xterm, screen, tmux"},
    {kKeyF1 - 3, "\x1b[14~", "older xterm, rxvt"},
    {kKeyF1 - 3, "\x1b[[D", "Linux console"},
    {kKeyF1 - 4, "\x1b[15~", "xterm, screen, tmux, rxvt"},
    {kKeyF1 - 4, "\x1b[[E", "Linux console"},
    {kKeyF1 - 5, "\x1b[17~", "all of them"},
    {kKeyF1 - 6, "\x1b[18~", "all of them"},
    {kKeyF1 - 7, "\x1b[19~", "all of them"},
    {kKeyF1 - 8, "\x1b[20~", "all of them"},
    {kKeyF10, "\x1b[21~", "all of them"},
    {kKeyF11, "\x1b[23~", "all of them"},
    {kKeyF12, "\x1b[24~", "all of them"},
};

// What the terminals in use send for Home and End, in both cursor modes
// (ESC [ x and ESC O x are listed each, though either matches both).
constexpr const char* kHomeKeys[] = {"\x1b[1~", "\x1b[7~", "\x1b[H", "\x1bOH"};
constexpr const char* kEndKeys[] = {"\x1b[4~", "\x1b[8~", "\x1b[F", "\x1bOF"};

void define_each(KeyTable& table, int16_t key, const char* const* sequences, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    table.define_extra(key, reinterpret_cast<const uint8_t*>(sequences[i]),
                       static_cast<int>(std::strlen(sequences[i])));
  }
}

}  // namespace

void KeyTable::define_home_end() {
  define_each(*this, kKeyHome, kHomeKeys, std::size(kHomeKeys));
  define_each(*this, kKeyEnd, kEndKeys, std::size(kEndKeys));
}

void KeyTable::define_terminal_defaults() {
  for (const DefaultKey& k : kDefaultKeys) {
    define_extra(k.key, reinterpret_cast<const uint8_t*>(k.bytes),
                 static_cast<int>(std::strlen(k.bytes)));
  }
}
