#!/usr/bin/env sh
# Show a bulletin file on this terminal, code page 437 converted to UTF-8
# with iconv, colours and the screen clear passed on as they are.
#   examples/show_bulletin.sh FILE
# The bulletin is one line that relies on the terminal wrapping at column
# 80.  A terminal wider than that does not wrap there, so each 80 columns
# (escape sequences take none) are ended with CR LF here; a narrower one gets
# a note instead of a garbled screen.  ESC[2J also homes the cursor here, as
# on a BBS terminal.  Without a terminal the script only
# says where the file is.
file=$1
if [ ! -f "$file" ]; then
  echo "no bulletin at $file" >&2
  exit 1
fi
if [ ! -t 1 ]; then
  echo "The bulletin is in $file (no terminal here to show it on)."
  exit 0
fi
columns=$(tput cols 2>/dev/null || stty size 2>/dev/null | cut -d' ' -f2)
case $columns in
  '' | *[!0-9]*) columns=0 ;;
esac
if [ "$columns" -lt 80 ]; then
  if [ "$columns" -eq 0 ]; then
    echo "This terminal does not tell its width; the bulletin needs at least 80 columns."
  else
    echo "This terminal is $columns columns wide; the bulletin needs at least 80."
  fi
  echo "The bulletin is in $file; widen the window and run make demo again."
  exit 0
fi

# Rows of 80 columns: every byte but an escape sequence takes one column, a
# cursor forward (ESC[nC) n of them, and ESC[2J starts the count again.
LC_ALL=C awk 'BEGIN { RS = "\r\n"; esc = sprintf("%c", 27) }
NR == 1 {
  out = ""; column = 0; n = length($0); i = 1
  while (i <= n) {
    c = substr($0, i, 1)
    if (c == esc && substr($0, i + 1, 1) == "[") {
      j = i + 2
      while (j <= n && substr($0, j, 1) ~ /[0-9;?]/) j++
      final = substr($0, j, 1)
      if (final == "C") {
        count = substr($0, i + 2, j - i - 2) + 0
        if (count == 0) count = 1
        while (count > 0) {
          step = count < 80 - column ? count : 80 - column
          out = out esc "[" step "C"; column += step; count -= step
          if (column == 80) { out = out "\r\n"; column = 0 }
        }
      } else {
        out = out substr($0, i, j - i + 1)
        # A BBS terminal homes the cursor on a clear screen; xterm and its
        # kin do not, so the home is added.
        if (final == "J") { out = out esc "[H"; column = 0 }
      }
      i = j + 1
      continue
    }
    out = out c; column++; i++
    if (column == 80) { out = out "\r\n"; column = 0 }
  }
  printf "%s", out
}' "$file" | iconv -f CP437 -t UTF-8
printf '\033[0m\r\n'
echo "The bulletin is in $file."
