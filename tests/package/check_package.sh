#!/usr/bin/env bash
# The Debian package and the install rules, from a finished build tree:
#   check_package.sh BUILD_DIR SOURCE_DIR
# Installs into a temporary prefix, runs cpack into a temporary directory and
# checks the package's contents and control fields.
set -euo pipefail

build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# cmake --install: the binary in bin/, the man page in share/man/man1/.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
[ -x "$work/prefix/bin/varnok10" ] || fail "cmake --install put no executable bin/varnok10"
cmp -s "$work/prefix/share/man/man1/varnok10.1" "$source/docs/varnok10.1" ||
  fail "cmake --install put no share/man/man1/varnok10.1 equal to docs/varnok10.1"

# The package.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" "$work"/package/_CPack_Packages/*/DEB/PreinstallOutput.log >&2 || true
  fail "cpack did not build the package"
fi
shopt -s nullglob
debs=("$work"/package/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} .deb files, expected 1"
deb=${debs[0]}
echo "package: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb")
grep -Eq '^-rwx.* \./usr/bin/varnok10$' <<<"$contents" ||
  fail "dpkg-deb -c lists no executable ./usr/bin/varnok10:"$'\n'"$contents"
grep -Eq '^-rw-.* \./usr/share/man/man1/varnok10\.1$' <<<"$contents" ||
  fail "dpkg-deb -c lists no ./usr/share/man/man1/varnok10.1:"$'\n'"$contents"

info=$(dpkg-deb -I "$deb")
for field in Package Version Maintainer Description Architecture; do
  grep -Eq "^ $field: [^ ]" <<<"$info" || fail "dpkg-deb -I names no $field:"$'\n'"$info"
done
[ "$(dpkg-deb -f "$deb" Package)" = varnok10 ] || fail "the package is not called varnok10"
if command -v dpkg >/dev/null; then
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "Architecture is not this machine's ($(dpkg --print-architecture))"
fi

# What the package holds is the program and the man page of this tree.
dpkg-deb -x "$deb" "$work/unpacked"
cmp -s "$work/unpacked/usr/share/man/man1/varnok10.1" "$source/docs/varnok10.1" ||
  fail "the packaged man page differs from docs/varnok10.1"
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$work/unpacked/usr/share/man/man1/varnok10.1" 2>&1)
  [ -z "$warnings" ] || fail "the man page gives groff warnings:"$'\n'"$warnings"
fi
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$work/unpacked/usr/share/man/man1/varnok10.1" 2>&1 | grep -q 'EXIT STATUS' ||
    fail "the packaged man page does not format"
fi
mkdir "$work/run"
(cd "$work/run" && "$work/unpacked/usr/bin/varnok10" >"$work/run/stdout" </dev/null) || true
grep -q 'Datei nicht gefunden' "$work/run/stdout" ||
  fail "the packaged binary did not report the missing configuration file"
echo "package checks passed"
