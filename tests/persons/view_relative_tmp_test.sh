#!/bin/bash
# ﾃｷｽﾄ読込 twice with a relative TMP (TMP=tmp): both views extract into the
# same folder, tmp below the folder the program started in, and start the
# editor on the same file there; no tmp/tmp appears.
. "$(dirname "$0")/lib.sh"

archive="$FILES/arc/sample.lzh"
mkdir -p "$FILES/arc" "$FILES/start/tmp"
cp "$BUILD/sample.lzh" "$archive"
lhasa_extract "$archive" "$WORK/reference"
export TMP=tmp

start_kobiki "$FILES/start" "$archive"
main_window >/dev/null
click_row 0
for round in 1 2; do
  menu r
  sleep 1
  no_message_box "after ﾃｷｽﾄ読込 number $round"
done
shot view-relative-tmp
lines="$(wc -l <"$RECORD/x-terminal-emulator" 2>/dev/null || echo 0)"
[ "$lines" -eq 2 ] || fail "the editor was started $lines times, not twice"
first="$(sed -n 1p "$RECORD/x-terminal-emulator" 2>/dev/null)"
second="$(sed -n 2p "$RECORD/x-terminal-emulator" 2>/dev/null)"
[ "$first" = "$second" ] || fail "the two views opened '$first' and '$second'"
case "$first" in
  "<-e><sensible-editor><$FILES/start/tmp/"*">") ;;
  *) fail "the editor was started as '$first', not on a file in $FILES/start/tmp" ;;
esac
[ -e "$FILES/start/tmp/tmp" ] && fail "the second view nested into tmp/tmp"
[ "$(find "$FILES/start/tmp" -type f | wc -l)" -eq 1 ] ||
  fail "tmp holds: $(cd "$FILES/start/tmp" && find . -type f)"
end_program
finish
