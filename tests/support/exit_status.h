#pragma once
// Running code that ends the run: the test build's exit throws fault::Exit.
#include <gtest/gtest.h>

#include <string>

#include "support/fault_host_calls.h"
#include "support/report.h"

// Runs `body`, which must end the run; gives the exit status, or -1 (and a
// test failure) when it returned instead.
template <class Body>
int exit_status_of(Body&& body) {
  try {
    body();
  } catch (const fault::Exit& exit) {
    return exit.status;
  }
  ADD_FAILURE() << "the run did not end";
  return -1;
}
