// Every seed of every fuzz target, fed once to the target's entry point in
// the ordinary test build: a seed that aborts, crashes or trips a sanitizer
// fails the suite without a fuzzing compiler.  The targets are compiled in
// here unchanged, each with its entry point renamed (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" {
int command_line_fuzz_one_input(const uint8_t* data, size_t size);
int expand_fuzz_one_input(const uint8_t* data, size_t size);
int item_line_fuzz_one_input(const uint8_t* data, size_t size);
int key_read_fuzz_one_input(const uint8_t* data, size_t size);
int menu_file_fuzz_one_input(const uint8_t* data, size_t size);
int text_model_fuzz_one_input(const uint8_t* data, size_t size);
// Present only in a sanitizer build: called before a sanitizer ends the
// process on a finding.
void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
}

namespace {

namespace fs = std::filesystem;

using EntryPoint = int (*)(const uint8_t*, size_t);

struct FuzzTarget {
  const char* name;
  EntryPoint one_input;
};

void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

constexpr FuzzTarget kTargets[] = {
    // name               entry point
    {"command_line_fuzz", command_line_fuzz_one_input},
    {"expand_fuzz", expand_fuzz_one_input},
    {"item_line_fuzz", item_line_fuzz_one_input},
    {"key_read_fuzz", key_read_fuzz_one_input},
    {"menu_file_fuzz", menu_file_fuzz_one_input},
    {"text_model_fuzz", text_model_fuzz_one_input},
};

// The seed being run, named on stderr when it ends the process.
std::string current_seed;

void name_current_seed() {
  if (!current_seed.empty()) std::fprintf(stderr, "\nfuzz seed: %s\n", current_seed.c_str());
}

extern "C" void on_fatal_signal(int sig) {
  name_current_seed();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// The hand-written seeds and those fuzz/make_seeds made from the bundled
// menus (which include the hand-written ones again: each content runs once).
std::vector<fs::path> seeds_of(const std::string& target) {
  std::vector<fs::path> seeds;
  for (const char* root : {FUZZ_SEEDS_DIR, FUZZ_MADE_SEEDS_DIR}) {
    const fs::path dir = fs::path(root) / target;
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) seeds.push_back(entry.path());
    }
  }
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzSeedReplay : public ::testing::TestWithParam<FuzzTarget> {
 protected:
  static void SetUpTestSuite() {
    std::signal(SIGABRT, on_fatal_signal);
    std::signal(SIGSEGV, on_fatal_signal);
    if (__sanitizer_set_death_callback != nullptr)
      __sanitizer_set_death_callback(name_current_seed);
  }
};

TEST_P(FuzzSeedReplay, EverySeedRunsCleanly) {
  const std::vector<fs::path> seeds = seeds_of(GetParam().name);
  ASSERT_FALSE(seeds.empty()) << "no seeds for " << GetParam().name;
  std::set<std::string> seen;
  for (const fs::path& seed : seeds) {
    const std::string bytes = read_bytes(seed);
    if (!seen.insert(bytes).second) continue;
    current_seed = seed.string();
    // A buffer of exactly the seed's size (never null, as the fuzzer's),
    // so a read past its end is seen by AddressSanitizer.
    std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    EXPECT_EQ(GetParam().one_input(data.get(), bytes.size()), 0) << current_seed;
  }
  current_seed.clear();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSeedReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                           return std::string(info.param.name);
                         });

// A new fuzz target must be added to the table above.
TEST(FuzzSeedReplayTable, NamesEveryTarget) {
  std::vector<std::string> sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(FUZZ_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("_fuzz.cc")) sources.push_back(name.substr(0, name.size() - 3));
  }
  std::sort(sources.begin(), sources.end());
  std::vector<std::string> listed;
  for (const FuzzTarget& target : kTargets) listed.emplace_back(target.name);
  EXPECT_EQ(listed, sources);
}

}  // namespace
