/* The floor of the peak RSS rows: a C program that only draws a frame that
 * menu drew (the bytes in the file it is given) on the terminal in raw
 * mode and waits for a lone Esc.  Built by bench/process_bench.py with the
 * system's cc, linked as any small C program is. */
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char frame[65536];
  ssize_t length = 0;
  int fd = argc > 1 ? open(argv[1], O_RDONLY) : -1;
  if (fd < 0) return 2;
  for (ssize_t n; (n = read(fd, frame + length, sizeof frame - (size_t)length)) > 0;) length += n;
  close(fd);
  struct termios saved, raw;
  if (tcgetattr(0, &saved) != 0) return 2;
  raw = saved;
  cfmakeraw(&raw);
  tcsetattr(0, TCSADRAIN, &raw);
  write(1, frame, (size_t)length);
  for (char c; read(0, &c, 1) == 1;) {
    struct pollfd more = {0, POLLIN, 0};
    if (c == 27 && poll(&more, 1, 0) == 0) break;
  }
  tcsetattr(0, TCSADRAIN, &saved);
  return 0;
}
