/*
 * Turns a stage's program word into a running child and later waits for it. The word is resolved
 * in a fixed order: internal command, batch extension, word with a path, then the directories of
 * PATH. The outcome is a child started directly, a child of the command interpreter, or a cd done
 * within the shell itself. One StageRun travels through all these steps and gathers the child, its
 * path and the first failure, which is reported only once the whole attempt has ended negative.
 * The StageStart that comes back goes to finish_stage, which waits for the child or passes on the
 * result already known.
 */
#include "menu/runner/program_search.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/control_text.h"
#include "menu/runner/command_tail.h"
#include "menu/runner/shell_line.h"
#include "platform/error_stream.h"
#include "platform/process.h"
#include "platform/program_files.h"

namespace {

// Room for a candidate path: directory, separator, word, extension.
constexpr size_t kCandidateSize = 4096;

// Tried after a base name without extension, in this order.
constexpr const char* kProgramExtensions[] = {".com", ".exe", ".bat"};
// run_with_extensions compares the entries of kProgramExtensions with this by exact spelling, so
// the two must stay alike; otherwise a batch file would be started as a program instead of going
// to the interpreter.
constexpr char kBatchExtension[] = ".bat";

// Does not stop at a terminating zero: callers make sure first that both strings hold at least
// `length` bytes.
bool equal_ignoring_case(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (text::ascii_lower(a[i]) != text::ascii_lower(b[i])) return false;
  }
  return true;
}

// The bytes that may follow an internal command's word within a program word.
bool ends_internal_word(char c) { return c != '\0' && std::strchr(" \t\"'<>.\\/", c) != nullptr; }

bool has_path_separator(const char* word) {
  for (const char* p = word; *p != '\0'; ++p) {
    if (platform::is_path_separator(*p)) return true;
  }
  return false;
}

// The first failure wins. When several PATH directories hold a file that cannot run, the message
// names the earliest one.
void note_failure(StageRun& run, const char* path, const char* reason) {
  if (run.start_failure.noted) return;
  run.start_failure = StartFailure{true, path, reason};
}

// Starts the program file; 0 once the child has started, else -1 (the
// reason noted).
int start_file(const char* path, const char* const argv[], StageRun& run) {
  if (platform::start_program(path, argv, run.child) == 0) {
    run.started = true;
    run.started_path = path;
    return 0;
  }
  note_failure(run, path, platform::last_error_text());
  return kRunNotFound;
}

// Starts the program file with the stage's arguments; argv[0] is the
// program word as written.
int run_program_file(const char* path, StageRun& run) {
  std::vector<const char*> argv{run.stage.program};
  // argv only borrows the strings of run.arguments, which must stay unchanged until start_file
  // returns.
  for (const std::string& argument : run.arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return start_file(path, argv.data(), run);
}

// A candidate with an extension runs only when that very file opens.
int run_if_readable(const char* path, StageRun& run) {
  return platform::opens_for_reading(path) ? run_program_file(path, run) : kRunNotFound;
}

bool is_batch_extension(const char* extension) {
  return extension != nullptr && std::strlen(extension) == std::strlen(kBatchExtension) &&
         equal_ignoring_case(extension, kBatchExtension, std::strlen(kBatchExtension));
}

// A result of zero or more means the stage was dealt with, negative that nothing ran. Internal
// commands come first, so a file of the same name on PATH cannot take their place.
int find_and_run(StageRun& run) {
  const char* word = run.stage.program;
  const char* extension = program_extension(word);
  if (const char* command = internal_command_match(word)) {
    // The match returns the table's spelling, so an exact comparison is enough even when the user
    // typed CD.
    if (std::strcmp(command, "cd") == 0 || std::strcmp(command, "chdir") == 0) {
      return run_change_directory(&run.stage, command);
    }
    return run_via_interpreter(run);
  }
  if (is_batch_extension(extension)) return run_via_interpreter(run);
  if (has_path_separator(word)) {
    return extension == nullptr ? run_with_extensions(word, run) : run_if_readable(word, run);
  }

  int result = kRunNotFound;
  char candidate[kCandidateSize];
  const char* path_variable = std::getenv("PATH");
  // Only an unset PATH gets the default. One that is set but empty counts as a single empty
  // element, which tries the word by itself.
  if (path_variable == nullptr) path_variable = platform::default_program_path();
  PathSearch search = path_search_begin(word, path_variable);
  while (path_search_next(search, candidate, sizeof candidate)) {
    result = extension != nullptr ? run_if_readable(candidate, run)
                                  : run_with_extensions(candidate, run);
    // A candidate that is missing or fails to start gives a negative result, and the search moves
    // on to the next directory.
    if (result >= 0) return result;
  }
  return result == kRunNoInterpreter ? kRunNoInterpreter : kRunNotFound;
}

// Tells why the stage did not start, as a shell does.  A stage with
// nothing in it (an empty command line) is not reported.
void report_start_failure(const StageRun& run) {
  const CommandStage* stage = &run.stage;
  const char* word = stage->program;
  if (run.start_failure.noted) {
    platform::error_printf("%s: %s: %s\n", kShellName,
                           quoted_text(run.start_failure.path.c_str()).c_str(),
                           run.start_failure.reason.c_str());
  } else if (has_path_separator(word)) {
    // Nothing was noted, for instance because the file does not exist, so the file is checked
    // again just to get the reason.
    const char* reason = platform::program_file_text(platform::check_program_file(word));
    platform::error_printf("%s: %s: %s\n", kShellName, quoted_text(word).c_str(), reason);
  } else if (word[0] != '\0' || stage->arguments[0] != '\0') {
    platform::error_printf("%s: %s: command not found\n", kShellName, quoted_text(word).c_str());
  }
}

}  // namespace

// Accepts a command's word alone or followed by a byte that ends it: "cd.." and "cd/tmp" match cd,
// while "cdrom" does not, since 'r' ends no word.
const char* internal_command_match(const char* word) {
  size_t word_length = std::strlen(word);
  for (const char* command : internal_commands) {
    size_t length = std::strlen(command);
    if (word_length < length || !equal_ignoring_case(word, command, length)) continue;
    if (word_length == length || ends_internal_word(word[length])) return command;
  }
  return nullptr;
}

bool is_internal_command(const char* word) { return internal_command_match(word) != nullptr; }

const char* program_extension(const char* word) {
  const char* start = word;
  for (const char* p = word; *p != '\0'; ++p) {
    if (platform::is_path_separator(*p)) start = p + 1;
  }
  // Taken from the first dot of the last path component: "a.tar.gz" gives ".tar.gz", and
  // "dir.d/prog" gives null because its dot lies before the separator.
  return std::strchr(start, '.');
}

// Keeps both pointers without copying the text, so the word and the path list must outlive the
// search.
PathSearch path_search_begin(const char* word, const char* path_variable) {
  return PathSearch{word, path_variable};
}

// Writes the next candidate into buffer and moves the search on; false once the list is used up.
// With ':' and '/' as separators, "/bin:/usr/bin/" and the word "ls" give "/bin/ls" (4 + 1 + 2
// bytes), then "/usr/bin/ls", where no separator is added.
bool path_search_next(PathSearch& search, char* buffer, size_t size) {
  while (search.next_element != nullptr) {
    const char* directory = search.next_element;
    const char* end = std::strchr(directory, platform::kPathListSeparator);
    size_t directory_length =
        end != nullptr ? static_cast<size_t>(end - directory) : std::strlen(directory);
    search.next_element = end != nullptr ? end + 1 : nullptr;
    bool separator =
        directory_length > 0 && !platform::is_path_separator(directory[directory_length - 1]);
    size_t word_length = std::strlen(search.word);
    size_t length = directory_length + (separator ? 1 : 0) + word_length;
    // The terminating zero needs a byte too, so a length equal to size is already too long; such
    // an element is skipped and the search continues.
    if (length >= size) continue;
    std::memcpy(buffer, directory, directory_length);
    if (separator) buffer[directory_length] = platform::kDirectorySeparator;
    std::memcpy(buffer + length - word_length, search.word, word_length);
    buffer[length] = '\0';
    return true;
  }
  return false;
}

StageStart start_stage(const CommandStage& stage, const std::vector<std::string>& arguments) {
  StageRun run{stage, arguments, {}, false, 0, {}};
  int result = find_and_run(run);
  // The flag decides, not the result: a cd done in the shell also returns 0 but leaves no child to
  // wait for.
  if (run.started) return StageStart{true, run.child, 0, run.started_path};
  // A cd that fails has printed its own message and returns a positive status, so it is not
  // reported twice.
  if (result < 0) report_start_failure(run);
  return StageStart{false, 0, result, {}};
}

int finish_stage(const StageStart& start) {
  if (!start.started) return start.result;
  int result = platform::wait_program(start.child);
  if (result >= 0) return result;
  platform::error_printf("%s: %s: %s\n", kShellName, quoted_text(start.path.c_str()).c_str(),
                         platform::last_error_text());
  return kRunNotFound;
}

// Tries the bare name if it is executable, then the extensions in table order. The first candidate
// that opens settles the outcome, even if starting it fails.
int run_with_extensions(const char* base_name, StageRun& run) {
  platform::ProgramFile bare = platform::check_program_file(base_name);
  if (bare == platform::ProgramFile::kExecutable) return run_program_file(base_name, run);
  // A file that may not be executed is passed over, and named if nothing runs.
  if (bare == platform::ProgramFile::kNotExecutable) {
    note_failure(run, base_name, platform::program_file_text(bare));
  }
  size_t base_length = std::strlen(base_name);
  char candidate[kCandidateSize];
  for (const char* extension : kProgramExtensions) {
    size_t extension_length = std::strlen(extension);
    // Leaves room for the terminating zero: with four-byte extensions, a base name of 4091 bytes
    // still fits and one of 4092 does not.
    if (base_length + extension_length >= sizeof candidate) continue;
    std::memcpy(candidate, base_name, base_length);
    std::memcpy(candidate + base_length, extension, extension_length + 1);
    if (!platform::opens_for_reading(candidate)) continue;
    if (std::strcmp(extension, kBatchExtension) == 0) return run_via_interpreter(run);
    return run_program_file(candidate, run);
  }
  return kRunNotFound;
}

const char* command_interpreter() {
  const char* interpreter = std::getenv("COMSPEC");
  return interpreter != nullptr ? interpreter : platform::default_interpreter();
}

int run_via_interpreter(StageRun& run) {
  const char* interpreter = command_interpreter();
  // Built at run time because the switch character comes from the platform: '-' gives "-c", '/'
  // gives "/c".
  const char option[] = {switch_character(), 'c', '\0'};
  // A POSIX shell takes the command as one argument: the program word and
  // the argument text joined by a blank, as a command tail would hold them;
  // the values go beside it, in the environment, while the child starts.
  const ShellScript script = interpreter_script(&run.stage);
  const char* argv[] = {interpreter, option, script.text.c_str(), nullptr};
  const ValueVariables variables(script.values);
  // Without all its values the script would run with some missing, so nothing is started.
  if (!variables.complete()) {
    note_failure(run, interpreter, "no room in the environment for the values");
    return kRunNoInterpreter;
  }
  // start_file reports any failure as kRunNotFound; here it becomes kRunNoInterpreter, so that
  // callers can tell the two apart.
  return start_file(interpreter, argv, run) == 0 ? 0 : kRunNoInterpreter;
}

char switch_character() { return platform::option_switch_character(); }
