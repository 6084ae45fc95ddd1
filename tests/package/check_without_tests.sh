#!/usr/bin/env bash
# Building without the test framework:
#   check_without_tests.sh SOURCE_DIR
# Configured with -DVARNOK10_TESTS=OFF, or with GoogleTest not to be found,
# the program is built and installed, and configuring says that the tests
# are skipped.
set -euo pipefail

source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

check() {  # NAME EXPECTED-MESSAGE CMAKE-OPTION...
  local name=$1 message=$2
  shift 2
  local build=$work/$name
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >"$build.configure" 2>&1 ||
    fail "$name: configuring failed:"$'\n'"$(cat "$build.configure")"
  grep -q "$message" "$build.configure" ||
    fail "$name: configuring does not say '$message':"$'\n'"$(cat "$build.configure")"
  cmake --build "$build" -j 2 >"$build.build" 2>&1 ||
    fail "$name: the build failed:"$'\n'"$(tail -20 "$build.build")"
  [ ! -e "$build/tests/varnok10_unit_tests" ] || fail "$name: the tests were built"
  cmake --install "$build" --prefix "$work/$name-prefix" >/dev/null ||
    fail "$name: cmake --install failed"
  mkdir "$work/$name-run"
  local status=0
  (cd "$work/$name-run" && "$work/$name-prefix/bin/varnok10" </dev/null >out) || status=$?
  [ "$status" -eq 53 ] || fail "$name: the installed program exited $status in an empty directory"
}

check tests-off "VARNOK10_TESTS is OFF: the tests are skipped" -DVARNOK10_TESTS=OFF
check no-googletest "GoogleTest not found (Debian packages" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
echo "builds without the test framework passed"
