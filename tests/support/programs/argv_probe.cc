// A child for the command runner's tests.  It reports on standard output
// what it was given:
//   argc=N
//   exe=path               the file that runs
//   argv[i]=...            one line per argument
//   fdN=target             for N = 0..9, "-" when the descriptor is closed
//   extra=a,b              the open descriptors above 9
//   stdin=...              its standard input when that is a regular file
//                          or a pipe (read to its end)
// Bytes outside printable ASCII and the backslash are written as \n, \t,
// \\ or \xHH.  Arguments starting with '@' also steer it:
//   @exit=N    exit with code N        @signal=N  end by signal N
//   @interrupt raise the interrupt signal as its disposition stands
//   @err=TEXT  write TEXT and a newline to standard error
//   @say=TEXT  write only TEXT and a newline, no report
//   @cat       copy standard input to standard output, no report
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string fd_target(int fd) {
  std::error_code error;
  fs::path target = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  return error ? "-" : target.string();
}

std::string extra_descriptors() {
  std::error_code error;
  std::string own_listing = "/proc/" + fs::read_symlink("/proc/self", error).string() + "/fd";
  std::string list;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
    int fd = std::atoi(entry.path().filename().c_str());
    if (fd < 10 || fd_target(fd) == own_listing) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(fd);
  }
  return list;
}

std::string read_all(std::FILE* stream) {
  std::string bytes;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, n);
  return bytes;
}

bool stdin_is_file_or_pipe() {
  std::error_code error;
  fs::file_status status = fs::status("/proc/self/fd/0", error);
  return fs::is_regular_file(status) || fs::is_fifo(status);
}

}  // namespace

int main(int argc, char** argv) {
  int exit_code = 0;
  int end_signal = 0;
  bool interrupt = false;
  bool report = true;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strncmp(arg, "@exit=", 6) == 0) exit_code = std::atoi(arg + 6);
    if (std::strncmp(arg, "@signal=", 8) == 0) end_signal = std::atoi(arg + 8);
    if (std::strcmp(arg, "@interrupt") == 0) interrupt = true;
    if (std::strncmp(arg, "@err=", 5) == 0) std::fprintf(stderr, "%s\n", arg + 5);
    if (std::strncmp(arg, "@say=", 5) == 0) {
      std::printf("%s\n", arg + 5);
      report = false;
    }
    if (std::strcmp(arg, "@cat") == 0) {
      std::string bytes = read_all(stdin);
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
      report = false;
    }
  }
  if (report) {
    std::printf("argc=%d\n", argc);
    std::error_code error;
    std::printf("exe=%s\n", fs::read_symlink("/proc/self/exe", error).c_str());
    for (int i = 0; i < argc; ++i) std::printf("argv[%d]=%s\n", i, escaped(argv[i]).c_str());
    for (int fd = 0; fd < 10; ++fd) std::printf("fd%d=%s\n", fd, fd_target(fd).c_str());
    std::printf("extra=%s\n", extra_descriptors().c_str());
    if (stdin_is_file_or_pipe()) std::printf("stdin=%s\n", escaped(read_all(stdin)).c_str());
  }
  std::fflush(stdout);
  if (interrupt) std::raise(SIGINT);
  if (end_signal != 0) {
    std::signal(end_signal, SIG_DFL);
    std::raise(end_signal);
  }
  return exit_code;
}
