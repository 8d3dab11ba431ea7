#!/bin/bash
# 削除 as a person does it: two rows chosen with a click and a Shift+click,
# Alt+F D; then two rows with a click and a Ctrl+click, Alt+F D. lhasa then
# finds exactly the entries left, with their bytes, and no other file
# appears (no rewrite left behind).
. "$(dirname "$0")/lib.sh"

mkdir -p "$FILES/arc" "$FILES/start" "$WORK/in"
for n in a b c d e; do
  seq 1 $((200 * ${#n} + $(printf '%d' "'$n"))) | sed "s/^/$n /" >"$WORK/in/$n.txt"
done
(cd "$WORK/in" && "$BUILD/kobiki-lha" a "$FILES/arc/five.lzh" a.txt b.txt c.txt d.txt e.txt >/dev/null)
[ "$(lhasa_names "$FILES/arc/five.lzh" | tr '\n' ' ')" = "a.txt b.txt c.txt d.txt e.txt " ] ||
  die "the fixture is not as built"

# The archive holds exactly the entries $@, each as it was added.
holds() {
  local names
  names="$(lhasa_names "$FILES/arc/five.lzh" | tr '\n' ' ')"
  [ "$names" = "$* " ] || fail "the archive holds '$names', not '$* '"
  rm -rf "$WORK/out"
  lhasa_extract "$FILES/arc/five.lzh" "$WORK/out"
  for n in "$@"; do
    cmp -s "$WORK/out/$n" "$WORK/in/$n" || fail "$n changed"
  done
  lhasa t "$FILES/arc/five.lzh" >/dev/null 2>&1 || fail "lhasa finds the archive broken"
}

start_kobiki "$FILES/start" "$FILES/arc/five.lzh"
main_window >/dev/null

click_row 0
click_row 1 shift
shot delete-selected
menu d
sleep 0.5
no_message_box "after the first 削除"
holds c.txt d.txt e.txt
shot delete-after

click_row 0
click_row 2 ctrl
menu d
sleep 0.5
no_message_box "after the second 削除"
holds d.txt

# Only the archive is there, no temporary file beside it.
[ "$(cd "$FILES" && find . -type f | LC_ALL=C sort | tr '\n' ' ')" = "./arc/five.lzh " ] ||
  fail "files beside the archive: $(cd "$FILES" && find . -type f)"
end_program
finish
