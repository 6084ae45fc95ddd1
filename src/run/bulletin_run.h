#pragma once
// One run of the program, from start-up to exit; never returns.
[[noreturn]] void run_bulletin();
