#!/usr/bin/env bash
# The viewer, viewer/varnok10-show, in a real terminal: a tmux pane of a
# given size, read back with capture-pane.
#   check_viewer.sh SOURCE_DIR
# At 80x24 and at 100x30 the pane must show the golden bulletin's 23 rows
# (tests/golden/BULLETIN.TXT) from the top row on, with the shell's next
# output on row 24 and nothing scrolled away; too small a terminal, a locale
# that is not UTF-8 and a missing file are refused with status 1 and a
# message.  Needs tmux (.ci/run installs it).
set -euo pipefail

source=$(cd "$1" && pwd)
viewer=$source/viewer/varnok10-show
bulletin=$source/tests/golden/BULLETIN.ANS
work=$(mktemp -d)
panes=0
stop_tmux() {
  local socket
  for socket in "$work"/tmux.*; do
    [ -S "$socket" ] && tmux -S "$socket" kill-server 2>/dev/null || true
  done
  return 0
}
trap 'stop_tmux; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v tmux >/dev/null || fail "tmux is not installed (Debian package tmux; .ci/run installs it)"

# show COLUMNS ROWS ENVIRONMENT FILE: runs the viewer in a pane of that size
# (a tmux server of its own), then prints "[status N]" on the next line;
# leaves the pane's text in $work/pane and the status in $status.
show() {
  local columns=$1 rows=$2 environment=$3 file=$4
  local socket=$work/tmux.$((panes += 1))
  rm -f "$work/status"
  tmux -S "$socket" -f /dev/null new-session -d -x "$columns" -y "$rows" \
    "env -i PATH=/usr/bin:/bin TERM=screen $environment $viewer '$file'; s=\$?; printf '[status %s]' \$s; echo \$s >'$work/status'; sleep 60"
  for _ in $(seq 100); do
    [ -s "$work/status" ] && break
    sleep 0.1
  done
  [ -s "$work/status" ] || fail "the viewer did not finish in a ${columns}x$rows pane"
  sleep 0.2
  tmux -S "$socket" capture-pane -p -J -t 0 >"$work/pane"
  status=$(cat "$work/status")
  tmux -S "$socket" kill-server 2>/dev/null || true
}

# The golden picture, trailing spaces dropped as capture-pane drops them.
sed 's/ *$//' "$source/tests/golden/BULLETIN.TXT" >"$work/expected"
[ "$(wc -l <"$work/expected")" -eq 23 ] || fail "BULLETIN.TXT is not 23 rows"

for size in "80 24" "100 30"; do
  set -- $size
  show "$1" "$2" LANG=C.UTF-8 "$bulletin"
  [ "$status" -eq 0 ] || fail "status $status at $1x$2:"$'\n'"$(cat "$work/pane")"
  head -23 "$work/pane" | sed 's/ *$//' >"$work/shown"
  diff "$work/expected" "$work/shown" >"$work/diff" ||
    fail "at $1x$2 the pane does not show the bulletin from its top row:"$'\n'"$(cat "$work/diff")"
  [ "$(sed -n 24p "$work/pane")" = "[status 0]" ] ||
    fail "at $1x$2 the next output is not on row 24:"$'\n'"$(cat "$work/pane")"
done

# LC_ALL wins over LANG, as for varnok10 itself.
show 80 24 "LANG=C LC_ALL=de_DE.utf8" "$bulletin"
[ "$status" -eq 0 ] || fail "LC_ALL=de_DE.utf8 was not taken as UTF-8"

# Refusals: status 1, a message that says why, and no bulletin drawn.
refused() {
  local what=$1 expected=$2
  [ "$status" -eq 1 ] || fail "$what: status $status, expected 1"
  grep -q "$expected" "$work/pane" || fail "$what: no message '$expected':"$'\n'"$(cat "$work/pane")"
  ! grep -q '═' "$work/pane" || fail "$what: the bulletin was drawn anyway"
}
show 79 40 LANG=C.UTF-8 "$bulletin"
refused "79 columns" "is 79 columns by 40 rows; the bulletin needs at least 80 by 24"
show 120 23 LANG=C.UTF-8 "$bulletin"
refused "23 rows" "is 120 columns by 23 rows"
show 80 24 "LANG=C.UTF-8 LC_ALL=C" "$bulletin"
refused "LC_ALL=C" "does not name UTF-8"
show 80 24 "" "$bulletin"
refused "no locale" "does not name UTF-8"
show 80 24 LANG=C.UTF-8 "$work/no-such-file"
refused "a missing file" "cannot read the bulletin"

# Without a terminal it says where the file is, and shows nothing.
status=0
LANG=C.UTF-8 "$viewer" "$bulletin" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && [ ! -s "$work/out" ] && grep -q 'not a terminal' "$work/err" ||
  fail "without a terminal: status $status, output $(wc -c <"$work/out") bytes"
status=0
"$viewer" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "no argument: status $status, expected 2"
echo "viewer checks passed"
