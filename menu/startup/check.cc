#include "menu/startup/check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/control_text.h"
#include "base/exit_status.h"
#include "base/parent_environment.h"
#include "base/text_model.h"
#include "menu/menufile/menu_check.h"
#include "menu/menufile/menu_reader.h"
#include "menu/startup/startup.h"
#include "platform/error_stream.h"
#include "platform/own_environment.h"
#include "platform/program_path.h"

namespace {

constexpr size_t kProgramPathSize = 4096;

// What the check found, file by file, and what stands on no file's line.
struct Findings {
  std::vector<MenuFileResult> files;
  std::vector<std::string> general;
  bool stopped = false;  // a run would have ended while reading
};

std::string mark_name(const MenuSet& menus, const char* name) {
  return quoted_text((std::string(1, menus.menu_mark) + name).c_str());
}

// The file a menu was read from, and the line of its title.
const MenuLines* lines_of(Findings& found, const Menu* menu, MenuFileResult** file) {
  for (MenuFileResult& result : found.files) {
    for (const MenuLines& lines : result.menus) {
      if (lines.menu != menu) continue;
      *file = &result;
      return &lines;
    }
  }
  return nullptr;
}

// The start menu as a run chooses it, and what keeps a run from starting.
void check_start(const MenuSet& menus, const char* start_name, Findings& found) {
  Menu* start = choose_start_menu(menus, start_name);
  if (start == nullptr) {
    found.general.emplace_back("menu: the files define no menu: a run shows its usage text");
    return;
  }
  if (start_name[0] != '\0' && menu_find(menus, start_name) == nullptr) {
    found.general.push_back("menu: no menu is named " + mark_name(menus, start_name) +
                            ": a run starts with " + mark_name(menus, start->name));
  }
  MenuFileResult* file = nullptr;
  const MenuLines* lines = lines_of(found, start, &file);
  if (start->items[0].keys[0] == 0 && lines != nullptr) {
    const int line = lines->item.empty() ? lines->header : lines->item[0];
    file->notes.push_back({line, "the title of the start menu " + mark_name(menus, start->name) +
                                     " has no key: a run shows its usage text"});
  }
}

bool by_line(const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; }

// Writes every problem; true when there was one.
bool report(Findings& found) {
  std::string out;
  for (MenuFileResult& file : found.files) {
    std::stable_sort(file.notes.begin(), file.notes.end(), by_line);
    for (const Diagnostic& note : file.notes) {
      out += file.path + "(" + std::to_string(note.line) + "): " + note.text + "\n";
    }
  }
  for (const std::string& line : found.general) out += line + "\n";
  platform::output_write(out.data(), out.size());
  return !out.empty();
}

// Reads one file into the findings; false when it was not found.
bool read_file(MenuSet& menus, const char* name, const char* program_path, MenuSearch search,
               Findings& found) {
  MenuFileResult result = read_menu_file(menus, name, program_path, search, MenuReading::kCheck);
  if (!result.found) {
    if (search == MenuSearch::kNamed) platform::error_puts(not_found_text(result).c_str());
    return false;
  }
  found.stopped = result.error.has_value();
  found.files.push_back(std::move(result));
  return true;
}

}  // namespace

int check_menu_files(MenuSet& menus, int argc, char** argv) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  char program_path[kProgramPathSize];
  platform::program_path(program_path, sizeof program_path, program);
  // Variables are looked up as in a run (MENUPATH), but nothing is kept
  // for the end of the run: a check writes no file.
  inherited_environments() = inherit_environments(platform::env_list());
  Findings found;
  char term[kFileNameSize];
  if (terminal_file_name(term, sizeof term)) {
    read_file(menus, term, program_path, MenuSearch::kInstalled, found);
  }
  char start_name[text::utf8_room(kStartNameMax + 1)] = "";
  bool file_given = false;
  for (int i = 1; i < argc && !found.stopped; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' || arg[0] == '\0') continue;
    if (arg[0] == menus.menu_mark) {
      copy_cut(start_name, text::room(kStartNameMax + 1), arg + 1);
      continue;
    }
    file_given = true;
    if (!read_file(menus, arg, program_path, MenuSearch::kNamed, found)) {
      report(found);
      write_usage(program, menus.menu_mark);
      return kExitError;
    }
  }
  if (!file_given && !found.stopped) {
    report(found);
    write_usage(program, menus.menu_mark);
    return kExitError;
  }
  // A run ends at a file's error: what it would have read after is not read.
  if (!found.stopped) {
    check_menu_set(menus, found.files);
    check_start(menus, start_name, found);
  }
  return report(found) ? 1 : 0;
}
