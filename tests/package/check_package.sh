#!/usr/bin/env bash
# The Debian package and the install rules, from a finished build tree:
#   check_package.sh BUILD_DIR SOURCE_DIR [ARCHITECTURE [EMULATOR...]]
# Installs into a temporary prefix, runs cpack into a temporary directory and
# checks the package: its contents and control fields, the copyright file and
# the changelog, lintian, the manual pages, the systemd units of the examples
# (systemd-analyze verify) and a run of the packaged binary.
# Needs lintian and systemd-analyze (Debian packages lintian, systemd), which
# .ci/run installs.
set -euo pipefail

# A cross build names its Debian architecture and the emulator that runs
# its programs here (qemu-user); the default is this machine's architecture.
build=$1
source=$2
architecture=${3:-$(dpkg --print-architecture)}
emulator=("${@:4}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in lintian systemd-analyze gzip; do
  command -v "$tool" >/dev/null ||
    fail "$tool is not installed (Debian packages lintian, systemd, gzip; .ci/run installs them)"
done

# cmake --install: the programs in bin/, the manual pages compressed in
# share/man/man1/, the documentation and the examples in share/doc/varnok10/.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
for program in varnok10 varnok10-show; do
  [ -x "$work/prefix/bin/$program" ] || fail "cmake --install put no executable bin/$program"
  gzip -dc "$work/prefix/share/man/man1/$program.1.gz" | cmp -s - "$source/docs/$program.1" ||
    fail "cmake --install put no share/man/man1/$program.1.gz holding docs/$program.1"
done
cmp -s "$work/prefix/bin/varnok10-show" "$source/viewer/varnok10-show" ||
  fail "the installed varnok10-show differs from viewer/varnok10-show"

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
for path in usr/bin/varnok10 usr/bin/varnok10-show usr/share/doc/varnok10/examples/varnok10-event; do
  grep -Eq "^-rwxr-xr-x .* \./$path\$" <<<"$contents" ||
    fail "dpkg-deb -c lists no executable ./$path:"$'\n'"$contents"
done
doc=usr/share/doc/varnok10
for path in usr/share/man/man1/varnok10.1.gz usr/share/man/man1/varnok10-show.1.gz \
            $doc/README.md $doc/copyright $doc/changelog.gz \
            $doc/examples/VARNOK10.CFG $doc/examples/WINNERS.ZRV $doc/examples/crontab \
            $doc/examples/systemd/varnok10.service $doc/examples/systemd/varnok10.timer \
            usr/share/lintian/overrides/varnok10; do
  grep -Eq "^-rw-r--r-- .* \./${path//./\\.}\$" <<<"$contents" ||
    fail "dpkg-deb -c lists no ./$path:"$'\n'"$contents"
done

info=$(dpkg-deb -I "$deb")
for field in Package Version Maintainer Description Architecture; do
  grep -Eq "^ $field: [^ ]" <<<"$info" || fail "dpkg-deb -I names no $field:"$'\n'"$info"
done
[ "$(dpkg-deb -f "$deb" Package)" = varnok10 ] || fail "the package is not called varnok10"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Architecture)" = "$architecture" ] ||
  fail "Architecture is $(dpkg-deb -f "$deb" Architecture), not $architecture"
[[ $(basename "$deb") == varnok10_${version}_$architecture.deb ]] ||
  fail "the package is not called varnok10_${version}_$architecture.deb"

# What the package holds is the programs, the pages and the examples of
# this tree.
dpkg-deb -x "$deb" "$work/unpacked"
u=$work/unpacked
for program in varnok10 varnok10-show; do
  gzip -dc "$u/usr/share/man/man1/$program.1.gz" | cmp -s - "$source/docs/$program.1" ||
    fail "the packaged $program.1.gz does not hold docs/$program.1"
done
for example in VARNOK10.CFG WINNERS.ZRV crontab varnok10-event systemd/varnok10.service systemd/varnok10.timer; do
  cmp -s "$u/$doc/examples/$example" "$source/examples/$example" ||
    fail "the packaged example $example differs from examples/$example"
done
cmp -s "$u/$doc/README.md" "$source/README.md" || fail "the packaged README.md differs"
for page in "$source"/docs/*.md; do
  cmp -s "$u/$doc/docs/$(basename "$page")" "$page" ||
    fail "the package lacks docs/$(basename "$page") (the README links it)"
done

# The copyright file carries the licence of LICENSE, word for word.
licence=$(sed -n '/^Permission/,$p' "$source/LICENSE")
carried=$(sed -n '/^ Permission/,$p' "$u/$doc/copyright" | sed 's/^ //; s/^\.$//')
[ "$licence" = "$carried" ] || fail "the copyright file does not carry LICENSE's text"
grep -q '^Copyright: 2026 the varnok10 authors$' "$u/$doc/copyright" ||
  fail "the copyright file names no copyright holder"
# The changelog's newest entry is this version.
gzip -dc "$u/$doc/changelog.gz" | head -1 | grep -q "^varnok10 ($version) " ||
  fail "the changelog's newest entry is not version $version"

# lintian: no error and no warning; the deliberate ones are overridden in
# packaging/debian/lintian-overrides, each with its reason.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian reports errors or warnings:"$'\n'"$(grep -v 'root privileges' "$work/lintian.log")"
grep -Ev 'root privileges|^I: |^P: |^X: |^O: ' "$work/lintian.log" && fail "lintian reports more than information tags"
echo "lintian: no warning, no error"

# The manual pages format without warnings.
for program in varnok10 varnok10-show; do
  gzip -dc "$u/usr/share/man/man1/$program.1.gz" >"$work/$program.1"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$work/$program.1" 2>&1)
    [ -z "$warnings" ] || fail "$program.1 gives groff warnings:"$'\n'"$warnings"
  fi
done
if command -v man >/dev/null; then
  formatted=$(MANWIDTH=80 man -l "$work/varnok10.1" 2>&1)
  for section in ENVIRONMENT 'EXIT STATUS' FILES BUGS 'SEE ALSO'; do
    grep -q "^$section\$" <<<"$formatted" || fail "the packaged man page has no $section section"
  done
fi

# The systemd units of the examples, as packaged.  systemd-analyze verify
# wants the command and the man page that they name to exist: /usr/bin is
# mapped to the unpacked package, and man finds the packaged pages.
mkdir "$work/units"
for unit in varnok10.service varnok10.timer; do
  sed "s|/usr/bin/|$u/usr/bin/|" "$u/$doc/examples/systemd/$unit" >"$work/units/$unit"
done
grep -q "^ExecStart=$u/usr/bin/varnok10\$" "$work/units/varnok10.service" ||
  fail "varnok10.service does not start /usr/bin/varnok10"
grep -q '^WorkingDirectory=/' "$work/units/varnok10.service" ||
  fail "varnok10.service names no working directory"
if ! MANPATH=$u/usr/share/man systemd-analyze verify "$work/units/varnok10.service" \
     "$work/units/varnok10.timer" >"$work/verify.log" 2>&1; then
  fail "systemd-analyze verify refuses the units:"$'\n'"$(cat "$work/verify.log")"
fi
[ ! -s "$work/verify.log" ] || fail "systemd-analyze verify warns:"$'\n'"$(cat "$work/verify.log")"

# The packaged binary runs.
mkdir "$work/run"
status=0
(cd "$work/run" && "${emulator[@]}" "$u/usr/bin/varnok10" >"$work/run/stdout" </dev/null) || status=$?
[ "$status" -eq 53 ] && grep -q 'Datei nicht gefunden' "$work/run/stdout" ||
  fail "the packaged binary did not report the missing configuration file (status $status)"
echo "package checks passed"
