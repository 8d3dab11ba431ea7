#!/bin/bash
# A person without a mouse: the list has the keyboard when the window
# opens; Down moves to the second row and Enter views it as a double-click
# does (the desktop's text editor, here a recording stand-in).
. "$(dirname "$0")/lib.sh"

archive="$FILES/arc/sample.lzh"
mkdir -p "$FILES/arc" "$FILES/start" "$FILES/tmp"
cp "$BUILD/sample.lzh" "$archive"
lhasa_extract "$archive" "$WORK/reference"
export TMP="$FILES/tmp"

start_kobiki "$FILES/start" "$archive"
focus "$(main_window)"
keys Home Down Return
for _ in $(seq 50); do [ -s "$RECORD/gio" ] && break; sleep 0.1; done
no_message_box "after Enter on the list"
shot view-enter
viewed_by_gio "Enter on the list"
# The second row, not the first: the first row's entry is not there.
[ "$(find "$FILES/tmp" -type f | wc -l)" -eq 1 ] || fail "TMP holds $(ls "$FILES/tmp")"
end_program
finish
