#!/bin/bash
# The installed manual pages pass groff's warnings, render with man -l,
# and cover what the programs offer: every command and switch of
# `kobiki-lha --help`, every exit status of the engine, and the window's
# start-up forms and menu items.
. "$(dirname "$0")/lib.sh"

install_to "$WORK/prefix"
man1="$WORK/prefix/share/man/man1"

for page in kobiki kobiki-lha; do
  source="$WORK/$page.1"
  gzip -dc "$man1/$page.1.gz" >"$source"
  warnings="$(groff -ww -z -man "$source" 2>&1)" || fail "groff failed on $page.1"
  [ -z "$warnings" ] || fail "groff warns on $page.1: $warnings"
  # As a reader sees it, plain text without overstriking.
  if ! MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$man1/$page.1.gz" 2>"$WORK/$page.err" |
      col -b >"$WORK/$page.txt"; then
    fail "man -l failed on $page.1.gz"
  fi
  [ -s "$WORK/$page.err" ] && fail "man -l complains on $page.1: $(cat "$WORK/$page.err")"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -q "^$section\$" "$WORK/$page.txt" || fail "$page(1) has no $section section"
  done
  grep -q "Kobiki $VERSION" "$WORK/$page.txt" || fail "$page(1) does not name version $VERSION"
done

# Every command and switch that kobiki-lha --help lists, as its manual writes them.
help="$("$WORK/prefix/bin/kobiki-lha" --help)"
commands="$(echo "$help" | sed -n 's/^  \([a-z]\) .*/\1/p')"
[ "$(echo "$commands" | wc -l)" -ge 5 ] || fail "cannot read the commands of kobiki-lha --help"
for command in $commands; do
  grep -q "^ *$command .*archive" "$WORK/kobiki-lha.txt" || fail "kobiki-lha(1) has no command $command"
done
for switch in $(echo "$help" | grep -o -- '--\?[a-z][a-z0-9]*' | grep '^-' | sort -u); do
  grep -q -- "$switch" "$WORK/kobiki-lha.txt" || fail "kobiki-lha(1) does not mention $switch"
done
# Every result code of the engine but the listing's internal "did not fit".
for status in 0 1 2 3 4 5 6 7 8 9 10; do
  grep -q "^ *$status  " "$WORK/kobiki-lha.txt" || fail "kobiki-lha(1) does not explain exit status $status"
done

# The window: its start-up forms and options, and its menu with access letters.
for word in "--open" "--help" "--version" "Open (O)" "Extract (F)" "Extract all (A)" \
            "Delete (D)" "Read text (R)" "Exit (X)" "DRAG AND DROP" "TMPDIR"; do
  grep -q -- "$word" "$WORK/kobiki.txt" || fail "kobiki(1) does not mention '$word'"
done
finish
