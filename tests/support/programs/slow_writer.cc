// A writer that takes its time, for the tests of pipelines: writes "line N"
// and a newline, N from 1, every INTERVAL milliseconds, COUNT lines in all
// (slow_writer COUNT INTERVAL; 100 lines every 100 ms without arguments).
// A reader that has gone ends it with SIGPIPE, as any writer.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 100;
  int interval = argc > 2 ? std::atoi(argv[2]) : 100;
  for (int n = 1; n <= count; ++n) {
    std::string line = "line " + std::to_string(n) + "\n";
    if (write(1, line.data(), line.size()) < 0) return 1;
    if (n < count) std::this_thread::sleep_for(std::chrono::milliseconds(interval));
  }
  return 0;
}
