#!/bin/bash
# ﾃｷｽﾄ読込 and the double-click as a person does them, with stand-ins for
# the editors that record how they were started: Alt+F R starts the
# terminal's editor (x-terminal-emulator -e sensible-editor <file>), a
# double-click the desktop's text editor (gio launch <desktop file> <file>),
# each on the entry extracted into TMP byte for byte as lhasa extracts it.
. "$(dirname "$0")/lib.sh"

archive="$FILES/arc/sample.lzh"
mkdir -p "$FILES/arc" "$FILES/start" "$FILES/一時 置き場"
cp "$BUILD/sample.lzh" "$archive"
lhasa_extract "$archive" "$WORK/reference"
export TMP="$FILES/一時 置き場"
before="$(tree_of "$FILES")"

start_kobiki "$FILES/start" "$archive"
main_window >/dev/null

click_row 0
menu r
sleep 1
no_message_box "after ﾃｷｽﾄ読込"
shot view-read
viewed_by "ﾃｷｽﾄ読込" x-terminal-emulator "<-e><sensible-editor>"
first="$VIEWED"

double_click_row 1
for _ in $(seq 50); do [ -s "$RECORD/gio" ] && break; sleep 0.1; done
no_message_box "after the double-click"
viewed_by_gio "the double-click"
second="$VIEWED"
[ "$second" != "$first" ] || fail "the double-click viewed row 0 again, not row 1"
[ "$(wc -l <"$RECORD/x-terminal-emulator")" -eq 1 ] || fail "the double-click also started the terminal"

after="$(tree_of "$FILES" | grep -v ' ./一時 置き場/')"
[ "$after" = "$before" ] || fail "files changed outside TMP: $(diff <(echo "$before") <(echo "$after"))"
end_program
finish
