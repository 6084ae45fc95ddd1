/* The floor: the least input and output that any bulletin run must do, as a
 * plain statically linked C program, for the benchmark to measure the
 * program against.
 *
 * It reads VARNOK10.CFG in 512-byte blocks until its fourth line has ended
 * (or the data ends) and keeps lines 2 and 3 as the bulletin path; it reads
 * WINNERS.ZRV in 512-byte blocks until the end or until 20 lines have
 * ended, as the program does; it writes a bulletin of `length` bytes (the
 * first argument: the length of the program's bulletin) in 512-byte blocks;
 * and it writes the completion line to standard output.  No checks, no
 * screen, no reports: a failed call just ends it with status 1. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kBlock = 512, kMaxPath = 1023, kMaxWinnerLines = 20 };

static char block[kBlock];
static char path[kMaxPath + 1];

static void read_configuration(void) {
  int fd = open("VARNOK10.CFG", O_RDONLY);
  if (fd < 0) exit(1);
  int line = 1;
  size_t length = 0;
  int after_cr = 0;
  ssize_t got;
  while (line <= 4 && (got = read(fd, block, kBlock)) > 0) {
    for (ssize_t i = 0; i < got && line <= 4 + after_cr; ++i) {
      char byte = block[i];
      if (after_cr) {
        after_cr = 0;
        if (byte == '\n') continue;
      }
      if (byte == '\r') {
        ++line;
        after_cr = 1;
      } else if ((line == 2 || line == 3) && length < kMaxPath) {
        path[length++] = byte;
      }
    }
  }
  close(fd);
}

static void read_winners(void) {
  int fd = open("WINNERS.ZRV", O_RDONLY);
  if (fd < 0) exit(1);
  int lines = 0;
  ssize_t got;
  while (lines < kMaxWinnerLines && (got = read(fd, block, kBlock)) > 0) {
    for (ssize_t i = 0; i < got; ++i) lines += block[i] == '\r';
  }
  close(fd);
}

static void write_bulletin(long length) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) exit(1);
  memset(block, ' ', kBlock);
  while (length > 0) {
    size_t n = length < kBlock ? (size_t)length : kBlock;
    if (write(fd, block, n) != (ssize_t)n) exit(1);
    length -= (long)n;
  }
  close(fd);
}

int main(int argc, char** argv) {
  long length = argc > 1 ? strtol(argv[1], NULL, 10) : 3000;
  read_configuration();
  read_winners();
  write_bulletin(length);
  static const char kCompletion[] = "That's All - folks!\r\n";
  (void)!write(STDOUT_FILENO, kCompletion, sizeof kCompletion - 1);
  return 0;
}
