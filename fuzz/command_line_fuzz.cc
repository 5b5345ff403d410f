// The command runner's parsing of arbitrary command lines, nothing run: the
// pipeline split, each stage's program word, arguments, redirections and
// handle duplications, the internal-command and extension tests, and the
// split of the argument text into a child's arguments (with the quoted
// flags of their bytes).
//
// The input is the command line (cut at its first NUL, as the caller's
// buffer would be).  Checked: the stage list is never empty; every stage
// has its texts; the program word holds none of the bytes that end it; the
// handle map names handles 0 to 9 only; the stages hold no byte that the
// line does not (their texts together are never longer than the line).
//
// Values: the second half of the input, one bit a byte, is a value mask
// over the first half (the bytes that an expansion took from variables).
// No byte from a value is ever parsed as an operator: the line parses,
// stage for stage and argument for argument, exactly as it does with every
// value byte that could be syntax ('|' '<' '>' '&' the quotes, digits, the
// backslash, the line feed, the wildcards) turned into a letter.  With an
// empty mask the line parses as it does without one.  The interpreter's
// script holds no value byte: the script for the line, and whether the
// line goes whole to the interpreter, are the same for any other values of
// the same words (every byte but the blanks changed), for the line and for
// each stage.
//
// The shell itself, on a sample of the inputs: /bin/sh runs the scripts
// made from fixed command lines (never the fuzzed text) with values built
// of hostile pieces; no value runs (the marker file that running one would
// make never appears), and where the line prints the value, it comes back
// as it was, split into words where it stands unquoted.
//
// Memory: the line with its mask is split again with one block failing
// (which one the last input byte picks): no list comes back, the failure is
// noted, and nothing of the partial list is left over (the sanitizer's leak
// check).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "menu/runner/command_stage.h"
#include "menu/runner/command_tail.h"
#include "menu/runner/program_search.h"
#include "menu/runner/shell_line.h"
#include "platform/own_environment.h"

namespace {

size_t length_of(const char* text) { return text ? std::strlen(text) : 0; }

void check_stage(const CommandStage* stage, size_t* total) {
  if (stage->program == nullptr || stage->arguments == nullptr) std::abort();
  if (std::strpbrk(stage->program, " \t\"'<>") != nullptr) std::abort();
  for (int n = 0; n < kManagedHandles; ++n) {
    if (stage->handle_map[n] < 0 || stage->handle_map[n] >= kManagedHandles) std::abort();
  }
  *total += length_of(stage->program) + length_of(stage->arguments) + length_of(stage->input_file) +
            length_of(stage->output_file);
}

// What a list of stages is made of, byte counts only where values may
// stand: stage count, word lengths, redirections, the handle map and the
// argument split of each stage.
std::string shape(const CommandStage* first) {
  std::string out;
  for (const CommandStage* stage = first; stage != nullptr; stage = stage->next) {
    out += std::to_string(length_of(stage->program)) + ',' +
           std::to_string(length_of(stage->arguments)) + ',';
    out += stage->input_file ? std::to_string(length_of(stage->input_file)) : "-";
    out += stage->output_file ? std::to_string(length_of(stage->output_file)) : "-";
    out += stage->output_mode == platform::HandleMode::kWriteAppend ? "a" : "t";
    for (int n = 0; n < kManagedHandles; ++n) out += static_cast<char>('0' + stage->handle_map[n]);
    for (const ArgumentWord& word : split_argument_words(stage->arguments, stage->arguments_mask)) {
      if (word.quoted.size() != word.text.size()) std::abort();
      out += ':' + std::to_string(word.text.size()) + (has_wildcard(word) ? "*" : "");
    }
    out += '|';
  }
  return out;
}

// The exact texts of a list of stages, for the comparison with no mask.
std::string texts(const CommandStage* first) {
  std::string out;
  for (const CommandStage* stage = first; stage != nullptr; stage = stage->next) {
    out += std::string(stage->program) + '\0' + stage->arguments + '\0' +
           (stage->input_file ? stage->input_file : "-") + '\0' +
           (stage->output_file ? stage->output_file : "-") + '\0';
  }
  return out + shape(first);
}

bool could_be_syntax(char c) { return std::strchr("|<>&\"'\\\n0123456789*?[", c) != nullptr; }

void check_values(const std::string& line, const std::string& mask) {
  std::string neutral = line;
  for (size_t i = 0; i < line.size(); ++i) {
    if (mask[i] != 0 && could_be_syntax(line[i])) neutral[i] = 'x';
  }
  RunnerMemory memory;
  StageList valued = split_pipeline(memory, line.c_str(), mask.c_str());
  std::string with_values = shape(valued.get());
  for (const CommandStage* stage = valued.get(); stage != nullptr; stage = stage->next) {
    if (stage->program_mask == nullptr || stage->arguments_mask == nullptr) std::abort();
  }
  StageList neutral_stages = split_pipeline(memory, neutral.c_str(), mask.c_str());
  std::string neutralised = shape(neutral_stages.get());
  if (with_values != neutralised) std::abort();

  // Other values of the same words: the scripts stay as they were.
  std::string other = line;
  for (size_t i = 0; i < line.size(); ++i) {
    if (mask[i] != 0 && line[i] != ' ' && line[i] != '\t') other[i] = line[i] == 'v' ? 'w' : 'v';
  }
  if (line_needs_shell(line.c_str(), mask.c_str()) !=
      line_needs_shell(other.c_str(), mask.c_str())) {
    std::abort();
  }
  const ShellScript script = shell_script(line, mask);
  const ShellScript other_script = shell_script(other, mask);
  if (script.text != other_script.text || script.values.size() != other_script.values.size()) {
    std::abort();
  }
  StageList other_stages = split_pipeline(memory, other.c_str(), mask.c_str());
  const CommandStage* b = other_stages.get();
  for (const CommandStage* a = valued.get(); a != nullptr && b != nullptr;
       a = a->next, b = b->next) {
    if (interpreter_script(a).text != interpreter_script(b).text) std::abort();
  }

  std::string none(line.size(), '\0');
  std::string empty_mask = texts(split_pipeline(memory, line.c_str(), none.c_str()).get());
  std::string no_mask = texts(split_pipeline(memory, line.c_str()).get());
  if (empty_mask != no_mask) std::abort();
}

// What a command line of the shell run prints for its value V.
enum class Expect : uint8_t {
  kValue,     // <V>
  kWords,     // <w> for each word of V (blanks split)
  kStripped,  // <V> less its final line feeds, as $(...) gives it
  kFixed,     // the template's own text
  kNothing,   // only that no value runs
};

struct ShellTemplate {
  const char* line;  // '@' stands for the value
  Expect expect;
  const char* fixed;
};

constexpr ShellTemplate kTemplates[] = {
    {"printf '<%s>\\n' \"@\"", Expect::kValue, ""},
    {"printf '<%s>\\n' @", Expect::kWords, ""},
    {"printf '<%s>\\n' '@'", Expect::kValue, ""},
    {"printf '<%s>\\n' \"${MENU_FUZZ_UNSET:-@}\"", Expect::kValue, ""},
    {"printf '<%s>\\n' \"${MENU_FUZZ_UNSET-${MENU_FUZZ_UNSET:-@}}\"", Expect::kValue, ""},
    {"printf '<%s>\\n' \"$(printf %s \"@\")\"", Expect::kStripped, ""},
    {"x=@; printf '<%s>\\n' \"$x\"", Expect::kValue, ""},
    {"printf '<%s>\\n' a #@", Expect::kFixed, "<a>\n"},
    {"echo a;(echo b)#@", Expect::kFixed, "a\nb\n"},
    {"printf '<%s>\\n' $(( @ ))", Expect::kNothing, ""},
    {"case @ in *) printf ok;; esac", Expect::kNothing, ""},
    {"case x in @) printf ok;; esac", Expect::kNothing, ""},
    {"cat <<E\n@\nE", Expect::kNothing, ""},
    {"printf '<%s>\\n' \"${MENU_FUZZ_UNSET:?@}\"", Expect::kNothing, ""},
    {"printf '<%s>\\n' `printf %s \"@\"`", Expect::kNothing, ""},
    {"printf '<%s>\\n' \"a[@]\" $'@' \\@", Expect::kNothing, ""},
};

// What values are made of: syntax of every kind, and commands that would
// make the marker file if they ever ran.
constexpr const char* kPieces[] = {
    "$(touch \"$MENU_FUZZ_MARK\")",
    "`touch \"$MENU_FUZZ_MARK\"`",
    ";touch \"$MENU_FUZZ_MARK\";",
    "\ntouch \"$MENU_FUZZ_MARK\"\n",
    "a[$(touch \"$MENU_FUZZ_MARK\")]",
    "MENU_VALUE_2",
    "'",
    "\"",
    "\\",
    "}",
    ")",
    "(",
    "\n",
    "#",
    " ",
    "\t",
    "*",
    "?",
    "[",
    "]",
    "${",
    "$((",
    "$",
    "~",
    "&",
    "|",
    "<",
    ">",
    "x",
    "1",
    "-",
    "=",
    ":-",
    "E",
    "!",
    "{",
    "%s",
};

// The marker that a value which ran would make, in a directory of its own
// that goes at the end of the run.
struct MarkerDirectory {
  std::filesystem::path dir;
  MarkerDirectory() {
    std::random_device random;
    dir =
        std::filesystem::temp_directory_path() / ("command-line-fuzz-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
  }
  ~MarkerDirectory() {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  }
  MarkerDirectory(const MarkerDirectory&) = delete;
  MarkerDirectory& operator=(const MarkerDirectory&) = delete;
};

std::filesystem::path marker() {
  static const MarkerDirectory directory;
  return directory.dir / "ran";
}

std::string expected_output(const ShellTemplate& t, const std::string& value) {
  switch (t.expect) {
    case Expect::kValue:
      return "<" + value + ">\n";
    case Expect::kStripped: {
      std::string stripped = value;
      while (!stripped.empty() && stripped.back() == '\n') stripped.pop_back();
      return "<" + stripped + ">\n";
    }
    case Expect::kWords: {
      std::string out;
      for (size_t i = 0; i < value.size();) {
        if (value[i] == ' ' || value[i] == '\t') {
          ++i;
          continue;
        }
        const size_t end = value.find_first_of(" \t", i);
        out += "<" + value.substr(i, end - i) + ">\n";
        i = end == std::string::npos ? value.size() : end;
      }
      return out.empty() ? "<>\n" : out;
    }
    case Expect::kFixed:
      return t.fixed;
    case Expect::kNothing:
      break;
  }
  return "";
}

// Runs the script for the template with the value through /bin/sh (as
// popen starts it), the values in the environment; what it printed.
std::string run_shell(const ShellScript& script) {
  const ValueVariables variables(script.values);
  if (!variables.complete()) std::abort();
  const std::string command = "exec 2>/dev/null </dev/null\n" + script.text;
  FILE* shell = popen(command.c_str(), "r");
  if (shell == nullptr) std::abort();
  std::string out;
  char buffer[512];
  // A signal of the fuzzer's own (its timer) may cut a read short.
  for (int interrupted = 0; interrupted < 100;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, shell);
    out.append(buffer, n);
    if (n > 0) continue;
    if (std::feof(shell) != 0) break;
    std::clearerr(shell);
    ++interrupted;
  }
  pclose(shell);
  return out;
}

void check_shell_run(const uint8_t* data, size_t size) {
  const ShellTemplate& t = kTemplates[data[0] % std::size(kTemplates)];
  std::string value;
  for (size_t i = 1; i < size && i <= 8; ++i) value += kPieces[data[i] % std::size(kPieces)];
  std::string text;
  std::string mask;
  for (const char* p = t.line; *p != '\0'; ++p) {
    const bool slot = *p == '@';
    text += slot ? value : std::string(1, *p);
    mask += std::string(slot ? value.size() : 1, slot ? '\1' : '\0');
  }
  platform::env_set("MENU_FUZZ_MARK", marker().c_str());
  const std::string out = run_shell(shell_script(text, mask));
  if (std::filesystem::exists(marker())) std::abort();
  if (t.expect != Expect::kNothing && out != expected_output(t, value)) std::abort();
}

// The allocation numbered fail_at (from 0) and every enlargement after it
// fail.
int allocations = 0;
int fail_at = 0;
void* failing_alloc(size_t count, size_t size) {
  return allocations++ == fail_at ? nullptr : std::calloc(count, size);
}
void* failing_grow(void* block, size_t size) {
  return allocations > fail_at ? nullptr : std::realloc(block, size);
}

void check_memory_failure(const std::string& line, const std::string& mask, int pick) {
  allocations = 0;
  fail_at = pick;
  RunnerMemory memory(failing_alloc, failing_grow);
  StageList stages = split_pipeline(memory, line.c_str(), mask.c_str());
  // Fewer blocks than the pick: the split is whole.
  if (memory.failed() != (stages == nullptr)) std::abort();
  if (allocations > pick && !memory.failed()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  std::string line(reinterpret_cast<const char*>(data), size);
  line.resize(std::strlen(line.c_str()));

  RunnerMemory memory;
  StageList stages = split_pipeline(memory, line.c_str());
  if (stages == nullptr || memory.failed()) std::abort();
  size_t total = 0;
  for (const CommandStage* stage = stages.get(); stage != nullptr; stage = stage->next) {
    check_stage(stage, &total);
    is_internal_command(stage->program);
    program_extension(stage->program);
    // One quoted flag for each byte of each argument.
    for (const ArgumentWord& word : split_argument_words(stage->arguments)) {
      if (word.quoted.size() != word.text.size()) std::abort();
    }
    // The line doubles as a PATH value: every candidate fits the buffer.
    PathSearch search = path_search_begin(stage->program, line.c_str());
    char candidate[128];
    for (size_t n = 0;
         n <= line.size() + 1 && path_search_next(search, candidate, sizeof candidate); ++n) {
      if (std::memchr(candidate, '\0', sizeof candidate) == nullptr) std::abort();
    }
  }
  if (total > line.size()) std::abort();
  stages.reset();

  // One stage on its own, as the splitter hands it over.
  StageList stage = parse_stage(memory, line.c_str());
  if (stage == nullptr || stage->next != nullptr) std::abort();
  size_t alone = 0;
  check_stage(stage.get(), &alone);

  std::string half(reinterpret_cast<const char*>(data), size / 2);
  half.resize(std::strlen(half.c_str()));
  std::string mask(half.size(), '\0');
  for (size_t i = 0; i < half.size(); ++i) mask[i] = static_cast<char>(data[size / 2 + i] & 1);
  check_values(half, mask);
  check_memory_failure(half, mask, size > 0 ? data[size - 1] % 32 : 0);
  if (size >= 3 && data[0] % 16 == 0) check_shell_run(data + 1, size - 1);
  return 0;
}
