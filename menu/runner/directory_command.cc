// cd and chdir.  A child cannot change the shell's current directory, and
// later commands and directory menus must see the change, so the shell
// does it itself.
#include <cstring>
#include <string>
#include <vector>

#include "base/control_text.h"
#include "menu/runner/command_tail.h"
#include "menu/runner/program_search.h"
#include "platform/error_stream.h"
#include "platform/process.h"

namespace {

constexpr int kCommandFailed = 1;

}  // namespace

int run_change_directory(const CommandStage* stage, const char* table_word) {
  // What follows the word within the program word (cd.. or cd/tmp), else
  // the first argument.
  std::string directory = stage->program + std::strlen(table_word);
  if (directory.empty()) {
    std::vector<std::string> arguments =
        split_command_tail(stage->arguments, stage->arguments_mask);
    if (!arguments.empty()) directory = arguments.front();
  }
  if (directory.empty()) {
    std::string current;
    if (!platform::current_directory(current)) {
      platform::error_printf("%s: %s\n", table_word, platform::last_error_text());
      return kCommandFailed;
    }
    current += '\n';
    platform::output_write(current.data(), current.size());
    return 0;
  }
  if (!platform::change_directory(directory.c_str())) {
    platform::error_printf("%s: %s: %s\n", table_word, quoted_text(directory.c_str()).c_str(),
                           platform::last_error_text());
    return kCommandFailed;
  }
  return 0;
}
