/* Times two commands run alternately, A B A B ..., each as a fresh process in
 * its own working directory, with standard input and output on /dev/null and no
 * controlling terminal (as under a board's event scheduler).  Prints one line:
 *
 *   A_median_us B_median_us A_min_us B_min_us A_peak_rss_kib B_peak_rss_kib
 *
 * The wall time of a run is taken from just before fork to just after the
 * child has been reaped; the peak resident set of a run is the child's
 * ru_maxrss from wait4.  Both are the medians over the runs (the time also
 * as the minimum).  A command is one string, split at spaces (no quoting).
 *
 * usage: measure RUNS DIRECTORY_A "COMMAND A" DIRECTORY_B "COMMAND B" */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxArgs = 16, kMaxRuns = 100000 };

struct command {
  const char* directory;
  char* argv[kMaxArgs + 1];
  double* times;
  double* peak_rss;
};

static void split(char* text, struct command* command) {
  int n = 0;
  for (char* part = strtok(text, " "); part != NULL && n < kMaxArgs; part = strtok(NULL, " ")) {
    command->argv[n++] = part;
  }
  command->argv[n] = NULL;
}

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static double run_once(struct command* command, double* peak_rss) {
  double start = now_us();
  pid_t child = fork();
  if (child < 0) {
    perror("fork");
    exit(2);
  }
  if (child == 0) {
    setsid();
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (chdir(command->directory) != 0) _exit(126);
    execv(command->argv[0], command->argv);
    _exit(127);
  }
  int status;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) {
    perror("wait4");
    exit(2);
  }
  double elapsed = now_us() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "measure: %s ended with status %d\n", command->argv[0], status);
    exit(2);
  }
  *peak_rss = (double)usage.ru_maxrss;
  return elapsed;
}

static int by_value(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double median(double* values, int n) {
  qsort(values, (size_t)n, sizeof *values, by_value);
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: measure RUNS DIRECTORY_A \"COMMAND A\" DIRECTORY_B \"COMMAND B\"\n");
    return 2;
  }
  int runs = atoi(argv[1]);
  if (runs < 1 || runs > kMaxRuns) return 2;
  struct command commands[2] = {{.directory = NULL}, {.directory = NULL}};
  for (int c = 0; c < 2; ++c) {
    commands[c].directory = argv[2 + 2 * c];
    split(argv[3 + 2 * c], &commands[c]);
    commands[c].times = calloc((size_t)runs, sizeof(double));
    commands[c].peak_rss = calloc((size_t)runs, sizeof(double));
    if (commands[c].argv[0] == NULL || !commands[c].times || !commands[c].peak_rss) return 2;
  }
  /* A few runs of each first, to settle the page cache. */
  for (int i = 0; i < 5; ++i) {
    for (int c = 0; c < 2; ++c) run_once(&commands[c], &commands[c].peak_rss[0]);
  }
  for (int i = 0; i < runs; ++i) {
    for (int c = 0; c < 2; ++c)
      commands[c].times[i] = run_once(&commands[c], &commands[c].peak_rss[i]);
  }
  double minimum[2];
  for (int c = 0; c < 2; ++c) {
    minimum[c] = commands[c].times[0];
    for (int i = 1; i < runs; ++i) {
      if (commands[c].times[i] < minimum[c]) minimum[c] = commands[c].times[i];
    }
  }
  printf("%.1f %.1f %.1f %.1f %.0f %.0f\n", median(commands[0].times, runs),
         median(commands[1].times, runs), minimum[0], minimum[1],
         median(commands[0].peak_rss, runs), median(commands[1].peak_rss, runs));
  return 0;
}
