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
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "menu/runner/command_stage.h"
#include "menu/runner/command_tail.h"
#include "menu/runner/program_search.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  std::string line(reinterpret_cast<const char*>(data), size);
  line.resize(std::strlen(line.c_str()));

  CommandStage* first = split_pipeline(line.c_str());
  if (first == nullptr || first != command_stages) std::abort();
  size_t total = 0;
  for (const CommandStage* stage = first; stage != nullptr; stage = stage->next) {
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
  release_command_stages();
  if (command_stages != nullptr) std::abort();

  // One stage on its own, as the splitter hands it over.
  CommandStage* stage = parse_stage(line.c_str());
  size_t alone = 0;
  check_stage(stage, &alone);
  command_stages = stage;
  release_command_stages();
  return 0;
}
