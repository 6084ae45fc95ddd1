#include "run/bulletin_run.h"

// The program takes no arguments and reads none.
int main() { run_bulletin(); }
