#!/usr/bin/env bash
# The benchmark: varnok10 against the floor, a minimal static C program that
# does only the input and output every run must do (bench/floor.c).
#
# usage: bench/bench.sh [VARNOK10_BINARY]
#   (make bench builds the release binary first and passes it)
# environment:
#   BENCH_RUNS   alternate runs per wall-time measurement (default 1000)
#   BENCH_TMP    where the temporary directory goes (default: $TMPDIR or /tmp);
#                it needs a little over 1 GiB free for the large winners file
#   BENCH_NO_INSTALL=1  never call apt-get; missing tools are then reported
#
# Everything runs in a fresh temporary directory that is removed at the end.
# Every run has standard input and output on /dev/null and no controlling
# terminal (setsid, as under a board's event scheduler).  The C library's
# start-up reads every environment variable (about 500 instructions each, the
# same in both programs), so every run gets an environment that the script
# sets itself: the fixed environment below (the budget), and for the
# instruction counts also an empty one (env -i), the least start-up work
# there is.  Whatever environment the script is started in changes nothing.
#
# Exit status: 0 when every budget holds, 1 when one does not, 2 when the
# benchmark itself could not run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
binary=$(realpath "${1:-$root/build/release/varnok10}")
runs=${BENCH_RUNS:-1000}
tmp_base=${BENCH_TMP:-${TMPDIR:-/tmp}}

die() { echo "bench: $*" >&2; exit 2; }
[ -x "$binary" ] || die "no program at $binary (make release first)"

# ---- tools -----------------------------------------------------------------
# valgrind counts instructions where perf cannot, strace counts system calls,
# setsid comes with util-linux, cc builds the floor and the timing loop.
need_packages=()
command -v valgrind >/dev/null || need_packages+=(valgrind)
command -v strace >/dev/null || need_packages+=(strace)
command -v cc >/dev/null || need_packages+=(gcc libc6-dev)
if [ ${#need_packages[@]} -gt 0 ]; then
  if [ "${BENCH_NO_INSTALL:-0}" != 1 ] && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends "${need_packages[@]}" >/dev/null
  else
    die "missing tools; install the packages: ${need_packages[*]}"
  fi
fi
command -v setsid >/dev/null || die "setsid is missing (package util-linux)"

# Hardware counters where the machine has them, otherwise callgrind (which
# counts the same user-space instructions, exactly and repeatably).
counter=callgrind
if command -v perf >/dev/null &&
   perf stat -x, -e instructions:u true 2>&1 >/dev/null | grep -q '^[0-9]'; then
  counter=perf
fi

# ---- the scene -------------------------------------------------------------
work=$(mktemp -d "$tmp_base/varnok10-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

cc -O2 -static -Wall -Wextra -Werror -o "$work/floor" "$here/floor.c" ||
  die "cannot build the static floor (is libc6-dev there?)"
cc -O2 -Wall -Wextra -Werror -o "$work/measure" "$here/measure.c"

# The fixed environment: what a sysop's login session on a Debian host
# passes on to the board and its nightly event, 40 variables (the machine
# that the budget was first measured on had 44 in its shell).
fixed_variables=(
  HOME=/home/sysop USER=sysop LOGNAME=sysop SHELL=/bin/bash SHLVL=2
  PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
  PWD=/srv/bbs OLDPWD=/home/sysop MAIL=/var/mail/sysop TZ=Europe/Berlin
  LANG=de_DE.UTF-8 LANGUAGE=de_DE:de LC_TIME=de_DE.UTF-8 LC_PAPER=de_DE.UTF-8
  TERM=xterm-256color COLORTERM=truecolor EDITOR=vi VISUAL=vi PAGER=less LESS=-R
  "LESSOPEN=| /usr/bin/lesspipe %s" "LESSCLOSE=/usr/bin/lesspipe %s %s"
  "LS_COLORS=rs=0:di=01;34:ln=01;36:mh=00:pi=40;33:so=01;35:do=01;35:bd=40;33;01:cd=40;33;01:or=40;31;01:mi=00:su=37;41:sg=30;43:ca=00:tw=30;42:ow=34;42:st=37;44:ex=01;32"
  HISTSIZE=1000 HISTFILESIZE=2000 HISTCONTROL=ignoreboth
  XDG_RUNTIME_DIR=/run/user/1000 XDG_SESSION_ID=4 XDG_SESSION_TYPE=tty
  XDG_SESSION_CLASS=user XDG_DATA_DIRS=/usr/local/share:/usr/share:/var/lib/snapd/desktop
  DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus MOTD_SHOWN=pam
  "SSH_CLIENT=192.0.2.10 50022 22" "SSH_CONNECTION=192.0.2.10 50022 192.0.2.1 22"
  SSH_TTY=/dev/pts/0 BBS_HOME=/srv/bbs BBS_NODE=1 BBS_EVENT=nightly
  _=/usr/local/bin/varnok10
)
fixed_env=(env -i "${fixed_variables[@]}")
empty_env=(env -i)
run_env=("${fixed_env[@]}")

# One directory per case: the configuration, the winners file, out/ for the
# bulletin.
make_case() {
  local dir=$1
  mkdir -p "$dir/out"
  printf 'varnok10 configuration\r\nout/\r\nVARNOK10.ANS\r\n(line 4 is not used)\r\n' \
    >"$dir/VARNOK10.CFG"
}

# Ten ordinary records: points, then the name.
winners_records() {
  awk -v count="$1" -v offset="$2" 'BEGIN {
    split("Hauptmann Kowalski,Eisenfaust,Der rote Baron,Wolf Steiner,Nachtfalke,Anna Berg,Kalle Blomquist,Sturmvogel,Petra P.,Graf Zahl", names, ",")
    for (i = 0; i < count; ++i) {
      printf "%d\r\n%s %d\r\n", 200 - (i % 40) * 5, names[i % 10 + 1], offset + i
    }
  }'
}

make_case "$work/small"
winners_records 10 1 >"$work/small/WINNERS.ZRV"

big_bytes=$((1024 * 1024 * 1024))
free_kib=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
have_large=1
if [ "$free_kib" -lt $((big_bytes / 1024 + 65536)) ]; then
  have_large=0
  echo "bench: less than 1 GiB free in $tmp_base: the 1 GiB case is left out" >&2
else
  make_case "$work/large"
  # A block of whole records, about 1 MiB, repeated to 1 GiB.
  winners_records 40000 1 >"$work/block"
  block_bytes=$(stat -c %s "$work/block")
  repeats=$((big_bytes / block_bytes))
  for ((i = 0; i < repeats; ++i)); do cat "$work/block"; done >"$work/large/WINNERS.ZRV"
  rm -f "$work/block"
fi

cases=(small)
[ "$have_large" = 1 ] && cases+=(large)

run_in() {  # run_in DIR COMMAND...: one quiet run as the benchmark makes it
  (cd "$1" && shift && "${run_env[@]}" setsid -w "$@" </dev/null >/dev/null)
}

# The bulletin's length decides how much the floor writes.
declare -A bulletin_bytes
no_bulletin=0
for c in "${cases[@]}"; do
  run_in "$work/$c" "$binary" || die "varnok10 failed in the $c case"
  if [ -s "$work/$c/out/VARNOK10.ANS" ]; then
    bulletin_bytes[$c]=$(stat -c %s "$work/$c/out/VARNOK10.ANS")
  else
    echo "bench: varnok10 wrote no bulletin in the $c case (the run is not complete)" >&2
    no_bulletin=1
    bulletin_bytes[$c]=0
  fi
done

# ---- measurements ----------------------------------------------------------
instructions() {  # instructions DIR COMMAND...: the median of 5 counts (perf)
  local dir=$1 i
  shift
  if [ "$counter" = perf ]; then
    for i in 1 2 3 4 5; do
      run_in "$dir" perf stat -x, -e instructions:u -o "$work/perf.txt" "$@"
      awk -F, '/instructions/ { print $1; exit }' "$work/perf.txt"
    done | sort -n | sed -n 3p
  else
    run_in "$dir" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      --log-file="$work/callgrind.txt" "$@"
    awk '/Collected :/ { print $NF; exit }' "$work/callgrind.txt"
  fi
}

syscalls() {  # syscalls DIR OUTPUT COMMAND...: "name count" per kind
  local dir=$1 out=$2
  shift 2
  run_in "$dir" strace -f -c -o "$work/strace.txt" "$@"
  awk '$1 ~ /^[0-9.]+$/ && $NF != "total" { print $NF, $4 }' "$work/strace.txt" | sort >"$out"
}

trace() {  # trace DIR OUTPUT COMMAND...: every call, descriptors with their paths
  local dir=$1 out=$2
  shift 2
  run_in "$dir" strace -y -s 24 -o "$out" "$@"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

failures=0
row() {  # row LABEL A B [LIMIT]: the two figures, their ratio, the budget
  local r mark=""
  r=$(ratio "$2" "$3")
  if [ $# -ge 4 ]; then
    # The figures themselves are compared, not the rounded ratio.
    if awk -v a="$2" -v b="$3" -v l="$4" 'BEGIN { exit !(a <= l * b) }'; then
      mark="<= $4 ok"
    else
      mark="<= $4 OVER"
      failures=$((failures + 1))
    fi
  fi
  printf '  %-34s %12s %12s %7s  %s\n' "$1" "$2" "$3" "$r" "$mark"
}

check() {  # check DESCRIPTION EXPECTED ACTUAL
  local mark=ok
  if [ "$2" != "$3" ]; then mark=FAIL; failures=$((failures + 1)); fi
  printf '  %-58s %6s %6s  %s\n' "$1" "$2" "$3" "$mark"
}

declare -A v_instr f_instr v_instr0 f_instr0 v_time f_time v_rss f_rss
for c in "${cases[@]}"; do
  run_env=("${empty_env[@]}")
  v_instr0[$c]=$(instructions "$work/$c" "$binary")
  f_instr0[$c]=$(instructions "$work/$c" "$work/floor" "${bulletin_bytes[$c]}")
  run_env=("${fixed_env[@]}")
  v_instr[$c]=$(instructions "$work/$c" "$binary")
  f_instr[$c]=$(instructions "$work/$c" "$work/floor" "${bulletin_bytes[$c]}")
  syscalls "$work/$c" "$work/$c.v.calls" "$binary"
  syscalls "$work/$c" "$work/$c.f.calls" "$work/floor" "${bulletin_bytes[$c]}"
  trace "$work/$c" "$work/$c.v.trace" "$binary"
  read -r vt ft _ _ vr fr < <("${fixed_env[@]}" "$work/measure" "$runs" \
    "$work/$c" "$binary" "$work/$c" "$work/floor ${bulletin_bytes[$c]}")
  v_time[$c]=$vt f_time[$c]=$ft v_rss[$c]=$vr f_rss[$c]=$fr
done
if [ "$have_large" = 1 ]; then
  read -r small_t large_t _ _ small_r large_r < <("${fixed_env[@]}" "$work/measure" "$runs" \
    "$work/small" "$binary" "$work/large" "$binary")
fi

# A first run: the 20-line case before the bulletin exists.
cp -R "$work/small" "$work/first"
rm -f "$work/first/out/VARNOK10.ANS"
trace "$work/first" "$work/first.v.trace" "$binary"

# ---- the table -------------------------------------------------------------
describe() {
  case $1 in
    small) echo "winners file of 20 lines ($(stat -c %s "$work/small/WINNERS.ZRV") bytes)" ;;
    large) echo "winners file of 1 GiB ($(stat -c %s "$work/large/WINNERS.ZRV") bytes, $(($(stat -c %s "$work/large/WINNERS.ZRV") / 1048576)) MiB)" ;;
  esac
}

echo "varnok10 against the floor ($(uname -m), $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC'))"
echo "instructions counted by: $( [ "$counter" = perf ] && echo 'perf stat -e instructions:u, median of 5' || echo 'valgrind --tool=callgrind')"
echo "environment: fixed, ${#fixed_variables[@]} variables (the budget); instructions also in an empty one (env -i)"
echo "wall time and peak memory: medians of $runs runs of each, alternating, fixed environment"
for c in "${cases[@]}"; do
  echo
  echo "== $(describe "$c"); bulletin ${bulletin_bytes[$c]} bytes"
  printf '  %-34s %12s %12s %7s  %s\n' "" varnok10 floor ratio budget
  row "user-space instructions" "${v_instr[$c]}" "${f_instr[$c]}" 2.00
  row "  the same, empty environment" "${v_instr0[$c]}" "${f_instr0[$c]}"
  row "peak resident memory (KiB)" "${v_rss[$c]}" "${f_rss[$c]}" 1.50
  row "wall time per run (us)" "${v_time[$c]}" "${f_time[$c]}" 1.10
  echo "  system calls by kind:"
  join -a1 -a2 -e0 -o0,1.2,2.2 "$work/$c.v.calls" "$work/$c.f.calls" |
    awk '{ printf "    %-32s %12s %12s\n", $1, $2, $3; v += $2; f += $3 }
         END { printf "    %-32s %12s %12s\n", "(all)", v, f }'
done

if [ "$have_large" = 1 ]; then
  echo
  echo "== varnok10, 1 GiB winners file against the 20-line one"
  printf '  %-34s %12s %12s %7s  %s\n' "" "1 GiB" "20 lines" ratio budget
  row "user-space instructions" "${v_instr[large]}" "${v_instr[small]}"
  row "peak resident memory (KiB)" "$large_r" "$small_r" 1.10
  row "wall time per run (us)" "$large_t" "$small_t" 1.10
fi

# ---- the calls on the files ------------------------------------------------
# The block rules: the configuration in one block (its four lines end
# there, no end test follows); the winners file block by block up to the
# one that holds the end of line 20, and no read behind it; the bulletin
# cut once, then written in 512-byte blocks and the rest; one write of the
# completion line.
through_line_20() {  # the bytes of a winners file up to the end of line 20
  awk 'BEGIN { RS = "\r\n" } { n += length($0) + 2 } NR == 20 { exit } END { print n }' "$1"
}
count() { grep -c -E "$2" "$1" || true; }
for c in "${cases[@]}"; do
  t=$work/$c.v.trace
  n=$((bulletin_bytes[$c]))
  blocks=$((($(through_line_20 "$work/$c/WINNERS.ZRV") + 511) / 512))
  echo
  printf '== calls on the files, %-36s expected actual\n' "$(describe "$c" | sed 's/ (.*//')"
  check "reads of VARNOK10.CFG" 1 "$(count "$t" '^read\([0-9]+<[^>]*/VARNOK10\.CFG>')"
  check "reads of WINNERS.ZRV returning data (to line 20)" "$blocks" \
    "$(count "$t" '^read\([0-9]+<[^>]*/WINNERS\.ZRV>.* = [1-9][0-9]*$')"
  check "reads of WINNERS.ZRV returning nothing" 0 \
    "$(count "$t" '^read\([0-9]+<[^>]*/WINNERS\.ZRV>.* = 0$')"
  check "truncations of the bulletin" 1 "$(count "$t" '^ftruncate\([0-9]+<[^>]*/VARNOK10\.ANS>')"
  check "writes of the bulletin, floor((n-1)/512)+1 for n=$n" $(((n - 1) / 512 + 1)) \
    "$(count "$t" '^write\([0-9]+<[^>]*/VARNOK10\.ANS>')"
  check "full 512-byte writes of the bulletin" $(((n - 1) / 512)) \
    "$(count "$t" '^write\([0-9]+<[^>]*/VARNOK10\.ANS>.*, 512\) = 512$')"
  check "writes to standard output" 1 "$(count "$t" '^write\(1<')"
  check "reads of standard input" 0 "$(count "$t" '^read\(0<')"
done

# ---- a first run -----------------------------------------------------------
# A listing ends with the getdents64 that finds nothing.
t=$work/first.v.trace
listings=$(grep -E '^getdents64\(.* = 0$' "$t" | sed -E 's/^getdents64\([0-9]+<([^>]*)>.*/\1/' | sort)
echo
echo "== a first run (no bulletin yet), 20-line case              expected actual"
check "directories listed" 1 "$(printf '%s\n' "$listings" | grep -c . || true)"
check "directories listed more than once" 0 "$(printf '%s\n' "$listings" | uniq -d | grep -c . || true)"
check "bulletins created" 1 "$(count "$t" '^openat\(.*VARNOK10\.ANS", [^)]*O_CREAT')"
echo
echo "== every call of varnok10, 20-line case"
sed -e "s|$work/small/||g" -e "s|$work|\$TMP|g" "$work/small.v.trace" | sed 's/^/  /'

echo
[ "$no_bulletin" = 0 ] || { echo "no bulletin was written"; failures=$((failures + 1)); }
if [ "$failures" -eq 0 ]; then
  echo "every budget holds"
else
  echo "$failures budget(s) or check(s) not met"
  exit 1
fi
