#!/bin/bash
# A long 全解凍 as a person meets it: the progress dialog comes up over the
# window, and Escape on it (キャンセル) stops the command. Entries already
# finished stay, byte for byte as lhasa extracts them; the entry being
# written is gone; no "err" follows; the window takes the next command (a
# whole 全解凍 of a small archive) as before.
. "$(dirname "$0")/lib.sh"

mkdir -p "$FILES/arc" "$FILES/start"
# 384 MiB that the engine decodes in two seconds or more: packed once (it
# takes a while) and kept in the build folder. Its first entry is short, so
# it is finished when キャンセル comes.
long="$BUILD/tests/persons/long.lzh"
if [ ! -s "$long" ]; then
  mkdir -p "$WORK/in"
  echo "first and short" >"$WORK/in/a.txt"
  for n in 1 2 3; do
    base64 -w 76 /dev/urandom | head -c $((128 << 20)) >"$WORK/in/big$n.txt"
  done
  (cd "$WORK/in" && "$BUILD/kobiki-lha" a "$long.$$" a.txt big1.txt big2.txt big3.txt >/dev/null)
  mv "$long.$$" "$long"
  rm -rf "$WORK/in"
fi
lhasa_extract "$long" "$WORK/long" a.txt
cp "$BUILD/sample.lzh" "$FILES/arc/sample.lzh"
lhasa_extract "$FILES/arc/sample.lzh" "$WORK/reference"

start_kobiki "$FILES/start" "$long"
main_window >/dev/null
menu a
focus "$(wait_window '^作業ディレクトリ$')"
keys ctrl+a BackSpace
type_text "$FILES/out/x"
keys Return
dialog="$(wait_window '^Kobiki$')"
xdotool search --onlyvisible --name '^作業ディレクトリ$' >/dev/null 2>&1 &&
  fail "the folder dialog is still up under the progress dialog"
shot progress-dialog
focus "$dialog"
keys Escape
wait_gone '^Kobiki$'
sleep 0.5
no_message_box "after キャンセル"
shot progress-after-cancel

[ -f "$FILES/out/a.txt" ] && cmp -s "$FILES/out/a.txt" "$WORK/long/a.txt" ||
  fail "the entry finished before キャンセル did not stay"
# Whole entries only, and not all of them.
for file in "$FILES"/out/big*.txt; do
  [ -f "$file" ] || continue
  [ "$(stat -c %s "$file")" -eq $((128 << 20)) ] ||
    fail "the entry cut by キャンセル stayed: ${file##*/}, $(stat -c %s "$file") bytes"
done
[ -f "$FILES/out/big3.txt" ] && fail "the command went on to its end after キャンセル"
leftovers="$(cd "$FILES/out" && find . -mindepth 1 ! -name 'a.txt' ! -name 'big?.txt')"
[ -z "$leftovers" ] || fail "キャンセル left $leftovers"

# The next command runs as ever: ｵｰﾌﾟﾝ of another archive and 全解凍 of it.
menu o
focus "$(wait_window '^Lhaﾌｧｲﾙを読込み$')"
keys ctrl+a BackSpace
type_text "$FILES/arc/sample.lzh"
keys Return
wait_gone '^Lhaﾌｧｲﾙを読込み$'
menu a
focus "$(wait_window '^作業ディレクトリ$')"
keys ctrl+a BackSpace
type_text "$FILES/again/x"
keys Return
wait_gone '^作業ディレクトリ$'
for _ in $(seq 50); do [ -f "$FILES/again/README.TXT" ] && break; sleep 0.1; done
sleep 0.5
no_message_box "after the 全解凍 that follows"
same_files "$FILES/again" "$WORK/reference" "全解凍 after a cancelled one"
end_program
finish
