#!/usr/bin/env bash
# The cross-built packages write the native program's bulletins, byte for byte:
#   check_cross_bulletins.sh SOURCE_DIR NATIVE_PROGRAM PACKAGE.deb...
# The program of each package (arm64, armhf, s390x) runs under the qemu-user
# emulator of its architecture (on the oldest Raspberry Pi processor that the
# package is for) on the example (examples/) and on the golden
# winners file (tests/golden/WINNERS.ZRV); its bulletin, its output and its
# exit status must equal those of the native program.
set -euo pipefail

source=$(cd "$1" && pwd)
native=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -x "$native" ] || fail "no native program at $native"
[ $# -gt 0 ] || fail "no package named"

# The inputs of a run, in a directory of their own: the example with the
# out/ directory its configuration names, and the golden winners file.
mkdir -p "$work/inputs/example/out" "$work/inputs/golden"
cp "$source/examples/VARNOK10.CFG" "$source/examples/WINNERS.ZRV" "$work/inputs/example/"
printf 'Box\r\n\r\nBULLETIN.ANS\r\n\r\n' >"$work/inputs/golden/VARNOK10.CFG"
cp "$source/tests/golden/WINNERS.ZRV" "$work/inputs/golden/"
bulletin_of() {
  case $1 in
    example) echo out/VARNOK10.ANS ;;
    golden) echo BULLETIN.ANS ;;
  esac
}

# run NAME INPUT COMMAND...: COMMAND in a copy of the inputs INPUT, as a
# scheduler starts it (no terminal, standard input from /dev/null); leaves
# the directory in $work/runs/NAME/INPUT with stdout and status beside it.
run() {
  local name=$1 input=$2
  shift 2
  local dir=$work/runs/$name/$input
  mkdir -p "$work/runs/$name"
  cp -r "$work/inputs/$input" "$dir"
  local status=0
  (cd "$dir" && setsid "$@" >"$dir.stdout" </dev/null) || status=$?
  echo "$status" >"$dir.status"
}

for input in example golden; do
  run native "$input" "$native"
  [ "$(cat "$work/runs/native/$input.status")" = 0 ] ||
    fail "the native program failed on the $input: $(cat "$work/runs/native/$input.stdout")"
done

for deb in "$@"; do
  [ -f "$deb" ] || fail "no package $deb"
  architecture=$(dpkg-deb -f "$deb" Architecture)
  case $architecture in
    arm64) emulator=(qemu-aarch64 -cpu cortex-a53) machine=AArch64 ;;  # Raspberry Pi 3
    armhf) emulator=(qemu-arm -cpu cortex-a7) machine=ARM ;;           # Raspberry Pi 2
    s390x) emulator=(qemu-s390x) machine='IBM S/390' ;;
    *) fail "$deb: no emulator known for architecture $architecture" ;;
  esac
  command -v "${emulator[0]}" >/dev/null || fail "${emulator[0]} is not installed (Debian package qemu-user)"
  dpkg-deb -x "$deb" "$work/$architecture"
  program=$work/$architecture/usr/bin/varnok10
  # The package holds a program for its own architecture.
  LC_ALL=C readelf -h "$program" | grep -Eq "^ +Machine: +$machine\$" ||
    fail "$deb: usr/bin/varnok10 is not a program for $machine"
  for input in example golden; do
    run "$architecture" "$input" "${emulator[@]}" "$program"
    for what in status stdout; do
      cmp -s "$work/runs/native/$input.$what" "$work/runs/$architecture/$input.$what" ||
        fail "$architecture on the $input: the $what differs from the native program's"
    done
    bulletin=$(bulletin_of "$input")
    cmp "$work/runs/native/$input/$bulletin" "$work/runs/$architecture/$input/$bulletin" ||
      fail "$architecture on the $input: the bulletin differs from the native program's"
    echo "$architecture: the $input's bulletin equals the native one ($(wc -c <"$work/runs/native/$input/$bulletin") bytes)"
  done
done
echo "cross bulletins: all equal"
