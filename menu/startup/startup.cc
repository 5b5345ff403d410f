#include "menu/startup/startup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ascii.h"
#include "base/control_text.h"
#include "base/environment.h"
#include "base/exit_status.h"
#include "base/own_message.h"
#include "base/text_model.h"
#include "menu/interaction/main_loop.h"
#include "menu/interaction/session.h"
#include "menu/menufile/menu_reader.h"
#include "menu/runner/menuenv.h"
#include "menu/startup/check.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "menu/terminal/termcap_setup.h"
#include "menu/terminal/terminal.h"
#include "platform/error_stream.h"
#include "platform/exit_hooks.h"
#include "platform/own_environment.h"
#include "platform/program_path.h"
#include "platform/signals.h"

namespace {

// Everything of the usage text after the program path; each %c is the menu
// mark.
constexpr char kUsageText[] =
    " ver 2.3\n"
    "option : [%cm] [-n] [-Mx] [-C] [-V] menufile..\n"
    "   %cm  : m=start menu name (default: %c1 or first menu)\n"
    "   -n  : n=default item No.\n"
    "   -Mx : menumark. (now:x=%c)\n"
    "   -C  : cls start.(-C- off)\n"
    "   -V  : display return code\n";

// The value of TERM is used up to this many bytes.
constexpr size_t kTermSize = 128;
// Room for the full path of the running program.
constexpr size_t kProgramPathSize = 4096;

// What --help adds to the usage text.
constexpr char kHelpMore[] =
    "   --check : check the menu files, show and run nothing\n"
    "   --help, --version\n"
    "See menu(1).\n";

[[noreturn]] void usage_exit(const char* program, char menu_mark) {
  platform::run_exit_hooks();
  write_usage(program, menu_mark);
  exit_program(kExitError);
}

void output_puts(const std::string& text) { platform::output_write(text.data(), text.size()); }

// --help and --version: on standard output, and the run ends with 0.
[[noreturn]] void answer_exit(const StartOptions& options, const char* program, char menu_mark) {
  if (options.help) {
    output_puts(usage_text(program, menu_mark) + kHelpMore);
  } else {
    output_puts(std::string("menu ") + text::program_version() + "\n");
  }
  exit_program(0);
}

// A menu file of the command line that is not found: its name and the
// reason, then the usage text.
[[noreturn]] void not_found_exit(const MenuFileResult& result, const char* program,
                                 char menu_mark) {
  platform::error_puts(not_found_text(result).c_str());
  usage_exit(program, menu_mark);
}

// The options that end the run before a menu file is read for it: --help,
// --version, -M without its character, --check.
void take_early_options(const StartOptions& options, MenuSet& menus, int argc, char** argv) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  if (options.help || options.version) answer_exit(options, program, menus.menu_mark);
  if (options.option_missing) usage_exit(program, menus.menu_mark);
  if (options.check) exit_program(check_menu_files(menus, argc, argv));
}

// A menu file's settings take effect; its error ends the run.
void take_menu_file(const MenuFileResult& result, KeyTable& keys, TerminalType& type) {
  apply_terminal_settings(result.settings, keys, type);
  if (result.error) exit_with_menu_error(*result.error);
}

// A terminal that cannot move the cursor (TERM=dumb, an entry without cm)
// would show the menus as one line of frames and labels: the run ends
// before anything is drawn, the terminal as it was.
void check_cursor_addressing(const Screen& screen) {
  if (screen.can_move_cursor()) return;
  char term[kTermSize] = "";
  terminal_file_name(term, sizeof term);
  char quoted[kTermSize];
  exit_with_format(kExitError, kMsgCannotMoveCursor,
                   quote_control_functions(quoted, sizeof quoted, term));
}

// TERM, lower-cased, goes to the termcap set-up and is read as a menu file
// (which need not exist), found beside the program or in MENUPATH only.
// Without a usable entry the keys of today's terminals are known beside
// the built-in ones.
void read_terminal_file(MenuSet& menus, Screen& screen, const char* program_path, KeyTable& keys,
                        TerminalType& type) {
  char term[kTermSize];
  if (!terminal_file_name(term, sizeof term)) {
    keys.define_terminal_defaults();
    return;
  }
  if (!term_setup(screen, term, keys)) keys.define_terminal_defaults();
  take_menu_file(read_menu_file(menus, term, program_path, MenuSearch::kInstalled), keys, type);
}

}  // namespace

bool terminal_file_name(char* name, size_t size) {
  const char* value = platform::env_get("TERM");
  if (value == nullptr) return false;
  copy_cut(name, size < kTermSize ? size : kTermSize, value);
  text::lower_case_ascii(name);
  return true;
}

std::string not_found_text(const MenuFileResult& result) {
  return "menu: " + result.searched + ": " + std::strerror(result.open_error) + "\n";
}

void apply_terminal_settings(const TerminalSettings& settings, KeyTable& keys, TerminalType& type) {
  using Kind = TerminalSetting::Kind;
  for (const TerminalSetting& setting : settings) {
    const int length = static_cast<int>(setting.bytes.size());
    const uint8_t* bytes = length > 0 ? setting.bytes.data() : nullptr;
    switch (setting.kind) {
      case Kind::kKeyDefine:
        keys.define(setting.slot, bytes, length);
        break;
      case Kind::kKeyMove:
        keys.move(setting.from, setting.slot);
        break;
      case Kind::kKeySetDirect:
        keys.set_direct(setting.slot, bytes, length);
        break;
      case Kind::kTerminalType:
        type = static_cast<TerminalType>(setting.type);
        break;
    }
  }
}

void exit_with_menu_error(const MenuError& error) {
  exit_with_message(error.exit_code, menu_error_text(error).c_str());
}

StartOptions read_options(int argc, char** argv) {
  StartOptions options;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') continue;
    if (std::strcmp(arg, "--help") == 0) {
      options.help = true;
      continue;
    }
    if (std::strcmp(arg, "--version") == 0) {
      options.version = true;
      continue;
    }
    if (std::strcmp(arg, "--check") == 0) {
      options.check = true;
      continue;
    }
    switch (arg[1]) {
      case 'V':
      case 'v':
        options.run.show_return_code = true;
        break;
      case 'C':
      case 'c':
        options.run.clear_at_start = std::strcmp(arg + 2, "-") != 0;
        break;
      case 'M':
      case 'm':
        // -M without its character is no mark: the usage text.
        if (arg[2] == '\0') {
          options.option_missing = true;
        } else {
          options.menu_mark = arg[2];
        }
        break;
      default:
        options.default_item = text::leading_number(arg + 1);
        break;
    }
  }
  return options;
}

Menu* choose_start_menu(const MenuSet& menus, const char* start_name) {
  Menu* menu = start_name[0] != '\0' ? menu_find(menus, start_name) : nullptr;
  if (menu == nullptr) menu = menu_find(menus, "1");
  if (menu == nullptr && menus.table.menu_count > 0) menu = menus.table.entries[1].get();
  return menu;
}

std::string usage_text(const char* program, char menu_mark) {
  char text[sizeof kUsageText];
  int length =
      std::snprintf(text, sizeof text, kUsageText, menu_mark, menu_mark, menu_mark, menu_mark);
  return quoted_text(program) + std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

void write_usage(const char* program, char menu_mark) {
  const std::string text = usage_text(program, menu_mark);
  platform::error_write(text.data(), text.size());
}

int menu_main(int argc, char** argv) {
  install_out_of_memory_exit();
  // The run's text encoding, chosen once from the locale.  Messages need no
  // converting stage: they hold the run's texts, and the program's own
  // Shift-JIS messages are converted where they are written.
  text::encoding();
  platform::default_child_signal();
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  // The run's menu set, passed to the reader and to the session.
  MenuSet menus;
  const StartOptions options = read_options(argc, argv);
  if (options.menu_mark != '\0') menus.menu_mark = options.menu_mark;
  take_early_options(options, menus, argc, argv);
  char program_path[kProgramPathSize];
  platform::program_path(program_path, sizeof program_path, program);
  environment_init();
  // The run's keys and screen: the terminal's control strings now, the
  // screen's type once the menu files have chosen it.  The menu files' KEY
  // lines are applied to the keys here.
  terminal::Terminal terminal;
  KeyTable keys;
  KeyReader key_reader(keys, terminal);
  Screen screen(terminal);
  TerminalType type = kAnsi;  // what the ANSI lines of the menu files choose
  read_terminal_file(menus, screen, program_path, keys, type);

  char start_name[text::utf8_room(kStartNameMax + 1)] = "";
  bool file_given = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-') continue;
    if (arg[0] == menus.menu_mark) {
      copy_cut(start_name, text::room(kStartNameMax + 1), arg + 1);
      continue;
    }
    if (arg[0] == '\0') continue;
    file_given = true;
    const MenuFileResult result = read_menu_file(menus, arg, program_path);
    if (!result.found) not_found_exit(result, program, menus.menu_mark);
    take_menu_file(result, keys, type);
  }

  // Home and End are known on every terminal, after what the entry and the
  // KEY lines defined.
  keys.define_home_end();
  Menu* start = choose_start_menu(menus, start_name);
  if (!file_given || start == nullptr || start->width == 0 || start->items[0].keys[0] == 0) {
    usage_exit(program, menus.menu_mark);
  }
  platform::ignore_interrupt_signal();
  if (options.default_item != 0) start->current = options.default_item;
  screen.set_type(type);
  check_cursor_addressing(screen);
  terminal.start(screen.type_in_force(), text::utf8());
  Session session(menus, screen, key_reader, options.run);
  exit_program(run_menus(session, start));
}
