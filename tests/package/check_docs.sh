#!/usr/bin/env bash
# The documentation's links: every relative link in README.md and docs/*.md
# names a file of the tree, and every #anchor a heading of that file (as
# the usual Markdown renderers spell it: small letters, punctuation dropped,
# spaces as hyphens).  The README stays a front page of at most 250 lines.
#   check_docs.sh SOURCE_DIR
set -euo pipefail

source=$(cd "$1" && pwd)
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

anchors() {  # the anchors of the headings of a Markdown file
  LC_ALL=C awk '/^```/ { code = !code } !code && /^#+ / {
      sub(/^#+ /, ""); s = tolower($0)
      gsub(/[^a-z0-9 _-]/, "", s); gsub(/ /, "-", s); print s }' "$1"
}

for page in "$source/README.md" "$source"/docs/*.md; do
  dir=$(dirname "$page")
  name=${page#"$source"/}
  links=$(grep -o '\]([^)]*)' "$page" | sed 's/^](//; s/)$//' | grep -Ev '^(https?|mailto):' || true)
  for link in $links; do
    file=${link%%#*}
    anchor=
    [[ $link == *#* ]] && anchor=${link#*#}
    target=$page
    if [ -n "$file" ]; then
      target=$dir/$file
      [ -e "$target" ] || { fail "$name links to $file, which does not exist"; continue; }
    fi
    if [ -n "$anchor" ]; then
      anchors "$target" | grep -qx -- "$anchor" ||
        fail "$name links to $link, but ${target#"$source"/} has no such heading"
    fi
  done
done
lines=$(wc -l <"$source/README.md")
[ "$lines" -le 250 ] || fail "README.md has $lines lines; the front page keeps to 250"
[ "$failures" -eq 0 ] || exit 1
echo "documentation links checked"
