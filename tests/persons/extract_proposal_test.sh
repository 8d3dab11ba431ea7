#!/bin/bash
# 解凍 as a new user does it: from an empty folder, the archive named at
# start-up, a click on the first row, Alt+F F and Enter on whatever the
# dialog proposes. The entry comes out into the folder the dialog shows (the
# folder the program started in), not into a folder named ":" or anywhere
# else. Then a typed ":x" confirmed in the same dialog does the same.
. "$(dirname "$0")/lib.sh"

archive="$FILES/arc/sample.lzh"
mkdir -p "$FILES/arc" "$FILES/start"
cp "$BUILD/sample.lzh" "$archive"
lhasa_extract "$archive" "$WORK/reference"
before="$(tree_of "$FILES")"

start_kobiki "$FILES/start" "$archive"
main_window >/dev/null
click_row 0

# The only file below start/ is lhasa's of the same name, straight in it.
one_file_in_start() {
  local files
  files="$(cd "$FILES/start" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')"
  [ "$(find "$FILES/start" -mindepth 1 | wc -l)" -eq 1 ] ||
    { fail "$1: start/ holds $files"; return 0; }
  local file="${files#./}"
  file="${file% }"
  cmp -s "$FILES/start/$file" "$WORK/reference/$file" || fail "$1: start/$file is not lhasa's"
}

menu f
dialog="$(wait_window '^作業ディレクトリ$')"
focus "$dialog"
shot extract-proposal
proposal="$(field_text)"
case "$proposal" in :*) fail "the dialog proposes '$proposal'" ;; esac
keys Return
wait_gone '^作業ディレクトリ$'
sleep 0.5
no_message_box "after 解凍 with the proposal"
one_file_in_start "the proposal"
find "$FILES" -name ':*' | grep -q . && fail "a file named ':...' appeared: $(find "$FILES" -name ':*')"

rm -rf "$FILES/start"/*
menu f
dialog="$(wait_window '^作業ディレクトリ$')"
focus "$dialog"
keys ctrl+a BackSpace
type_text ":x"
shot extract-typed-colon
keys Return
wait_gone '^作業ディレクトリ$'
sleep 0.5
no_message_box "after 解凍 with a typed :x"
one_file_in_start "a typed :x"
find "$FILES" -name ':*' | grep -q . && fail "a file named ':...' appeared: $(find "$FILES" -name ':*')"

after="$(tree_of "$FILES" | grep -v ' ./start/')"
before="$(echo "$before" | grep -v ' ./start/')"
[ "$after" = "$before" ] || fail "files changed outside start/: $(diff <(echo "$before") <(echo "$after"))"
end_program
finish
