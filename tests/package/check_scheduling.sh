#!/usr/bin/env bash
# The scheduling examples as a scheduler runs them, on the real program:
#   check_scheduling.sh SOURCE_DIR BINARY
# examples/varnok10-event: exits with varnok10's own status, keeps the report
# in varnok10.out and logs the outcome as UTF-8 through logger (a logger on
# PATH that records its arguments stands in for syslog).
# examples/crontab: its command, run by sh as cron runs it, writes the
# bulletin, and after a failure prints the report as UTF-8 (what cron mails).
set -euo pipefail

source=$(cd "$1" && pwd)
binary=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir "$work/bin"
ln -s "$binary" "$work/bin/varnok10"
cat >"$work/bin/logger" <<EOS
#!/bin/sh
printf '%s\n' "\$*" >>"$work/logged"
EOS
chmod +x "$work/bin/logger"
export PATH=$work/bin:/usr/bin:/bin

game() {  # a fresh game directory holding the example
  rm -rf "$work/game" "$work/logged"
  mkdir -p "$work/game/out"
  cp "$source/examples/VARNOK10.CFG" "$source/examples/WINNERS.ZRV" "$work/game/"
}

# A complete run: status 0, the bulletin written, one line logged.
game
status=0
(cd / && sh "$source/examples/varnok10-event" "$work/game") || status=$?
[ "$status" -eq 0 ] || fail "varnok10-event on the example exited $status"
[ -s "$work/game/out/VARNOK10.ANS" ] || fail "varnok10-event wrote no bulletin"
grep -q "^-t varnok10 bulletin written in $work/game\$" "$work/logged" ||
  fail "varnok10-event logged: $(cat "$work/logged" 2>/dev/null)"

# A failed run whose report has umlauts (a drive other than C:, 68): the
# event script exits 68 and logs the report as UTF-8.
game
printf 'x\r\nD:\\\r\nB.ANS\r\n\r\n' >"$work/game/VARNOK10.CFG"
status=0
(cd "$work/game" && sh "$source/examples/varnok10-event") || status=$?
[ "$status" -eq 68 ] || fail "varnok10-event after error 68 exited $status"
grep -q 'Gerät nicht verfügbar' "$work/game/varnok10.out" &&
  fail "varnok10.out is not the report's own code page 437 bytes"
grep -q "^-t varnok10 -p user.err bulletin not written in $work/game, error 68: Gerät nicht verfügbar in Modul PLONIX   an Adresse [0-9A-F]\{4\}:[0-9A-F]\{4\}\$" \
  "$work/logged" || fail "varnok10-event logged: $(cat "$work/logged")"

# A game directory that cannot be entered: status 1, nothing run.
status=0
sh "$source/examples/varnok10-event" "$work/none" 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "varnok10-event in a missing directory exited $status"

# The crontab line's command, with the game's directory and /usr/bin/ of
# this test.
command=$(grep -v '^#' "$source/examples/crontab" | grep . | cut -d' ' -f6-)
[ "$(grep -v '^#' "$source/examples/crontab" | grep -c .)" -eq 1 ] ||
  fail "examples/crontab holds more than one line"
command=${command//\/bbs\/doors\/game/$work/game}
command=${command//\/usr\/bin\/varnok10/$binary}
game
out=$(cd / && sh -c "$command") || fail "the crontab command failed on the example"
[ -z "$out" ] || fail "the crontab command printed (cron would mail it): $out"
[ -s "$work/game/out/VARNOK10.ANS" ] || fail "the crontab command wrote no bulletin"
game
rm "$work/game/WINNERS.ZRV"
status=0
out=$(cd / && sh -c "$command") || status=$?
[ "$status" -eq 0 ] || fail "the crontab command exited $status after printing the report"
grep -q '^Datei nicht gefunden in Modul' <<<"$out" || fail "the crontab command printed: $out"
echo "scheduling checks passed"
