#!/usr/bin/env bash
# Build the fuzz targets with clang and run each for a set time on a copy of
# its committed corpus (fuzz/corpus/TARGET).
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS [TARGET...]
# A target that finds a crash or a broken property stops the script with
# status 1; the input that did it is copied to BUILD_DIR/artifacts/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(line_reader name bulletin_run)

# Debian's clang 14 (the newest one on the path when it is absent).
cc=${FUZZ_CC:-clang-14}
cxx=${FUZZ_CXX:-clang++-14}
command -v "$cxx" >/dev/null || { cc=clang; cxx=clang++; }
cmake -S "$here" -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
export ASAN_SYMBOLIZER_PATH=$symbolizer
# The program keeps its data in fixed buffers; the text store and the file
# numbers are checked by the targets themselves.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

mkdir -p "$build/artifacts"
status=0
passed=0
failed=0
for target in "${targets[@]}"; do
  root=$(mktemp -d)
  mkdir -p "$root/corpus" "$root/artifacts" "$root/seeds"
  cp -r "$here/corpus/$target/." "$root/seeds/" 2>/dev/null || true
  echo "== ${target}_fuzzer for ${seconds}s ($(ls "$root/seeds" | wc -l) seeds)"
  # The paths are relative: the target makes $root its root directory.
  if (cd "$root" && VARNOK10_FUZZ_ROOT=$root "$build/${target}_fuzzer" \
        -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix=artifacts/ corpus seeds \
        <"/dev/null" >"$build/$target.log" 2>&1); then
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$build/$target.log" || true
    echo "   no crash, no broken property"
    passed=$((passed + 1))
  else
    status=1
    failed=$((failed + 1))
    grep -E 'PROPERTY BROKEN|ERROR: |SUMMARY' "$build/$target.log" | head -5 || true
    cp "$root"/artifacts/* "$build/artifacts/" 2>/dev/null || true
    echo "   FAILED: see $build/$target.log and $build/artifacts/"
  fi
  rm -rf "$root"
done
echo "fuzz: $passed passed, $failed failed"
exit $status
