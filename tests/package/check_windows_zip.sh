#!/usr/bin/env bash
# The Windows zip, from a finished Windows build tree, under a Wine session:
#   tools/wine-session tests/package/check_windows_zip.sh WINDOWS_BUILD SOURCE_DIR LINUX_BINARY
# Runs cpack -G ZIP into a temporary directory, unpacks the zip and checks
# what it holds (varnok10.exe, README.txt, LICENSE.txt, VARNOK10.CFG and
# WINNERS.ZRV, every text with CR LF line ends), then runs the exe under Wine
# in the unpacked folder on its example, as README.txt tells a sysop to: the
# bulletin must equal the one the Linux program writes, byte for byte.
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
linux=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
wine=${VARNOK10_WINE:-/usr/lib/wine/wine64}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -n "${WINEPREFIX:-}" ] || fail "run under tools/wine-session (no WINEPREFIX)"
[ -x "$linux" ] || fail "no Linux program at $linux"

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"
name=varnok10-$version-win64
if ! cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack did not build the zip"
fi
[ -f "$work/package/$name.zip" ] || fail "cpack made no $name.zip: $(ls "$work/package")"
echo "zip: $name.zip"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$work/package/$name.zip")
held=$(cd "$work/unpacked" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
expected="./$name ./$name/LICENSE.txt ./$name/README.txt ./$name/VARNOK10.CFG ./$name/WINNERS.ZRV ./$name/varnok10.exe "
[ "$held" = "$expected" ] || fail "the zip holds: $held"$'\n'"expected: $expected"
folder=$work/unpacked/$name

# Every text file has CR LF line ends, and only those.
crlf_only() {
  LC_ALL=C awk 'BEGIN { RS = "\n"; ok = 1 }
    { if (substr($0, length($0), 1) != "\r" || index(substr($0, 1, length($0) - 1), "\r")) ok = 0 }
    END { exit ok ? 0 : 1 }' "$1" && [ "$(tail -c 2 "$1" | od -An -c | tr -d ' ')" = '\r\n' ]
}
for text in README.txt LICENSE.txt VARNOK10.CFG WINNERS.ZRV; do
  crlf_only "$folder/$text" || fail "$text in the zip does not have CR LF line ends only"
done
sed 's/$/\r/' "$source/LICENSE" | cmp -s - "$folder/LICENSE.txt" ||
  fail "LICENSE.txt is not LICENSE with CR LF"
cmp -s "$folder/VARNOK10.CFG" "$source/examples/VARNOK10.CFG" || fail "VARNOK10.CFG differs from the example"
cmp -s "$folder/WINNERS.ZRV" "$source/examples/WINNERS.ZRV" || fail "WINNERS.ZRV differs from the example"
sed 's/$/\r/' "$source/packaging/windows/README.txt" | cmp -s - "$folder/README.txt" ||
  fail "README.txt is not packaging/windows/README.txt with CR LF"
for topic in 'schtasks /Create' 'Start in' 'code page 437' 'Task Scheduler' 'LICENSE.txt'; do
  grep -q "$topic" "$folder/README.txt" || fail "README.txt does not mention $topic"
done
# The error table names every error number that the program reports.
for number in 5 7 14 24 25 27 52 53 55 57 61 62 64 67 68 70 71 72 75 76; do
  grep -Eq "^ {1,3}$number {2,}[A-Z]" "$folder/README.txt" ||
    fail "README.txt's error table lacks error $number"
done

# The example, run as README.txt says: make out, run varnok10 in the folder.
mkdir "$folder/out"
status=0
(cd "$folder" && "$wine" varnok10.exe </dev/null >"$work/stdout" 2>"$work/stderr") || status=$?
[ "$status" -eq 0 ] || fail "varnok10.exe exited $status: $(cat "$work/stdout")"
printf "That's All - folks!\r\n" | cmp -s - "$work/stdout" ||
  fail "varnok10.exe printed: $(od -c "$work/stdout" | head)"
mkdir -p "$work/linux/out"
cp "$source/examples/VARNOK10.CFG" "$source/examples/WINNERS.ZRV" "$work/linux/"
(cd "$work/linux" && "$linux" </dev/null >/dev/null) || fail "the Linux program failed on the example"
cmp "$work/linux/out/VARNOK10.ANS" "$folder/out/VARNOK10.ANS" ||
  fail "the bulletin under Wine differs from the Linux one"
echo "Windows zip checks passed"
