#!/bin/bash
# 解凍 as a person does it: rows chosen with a click and a Shift+click, then
# with a click and a Ctrl+click, Alt+F F, another folder's path typed into
# the dialog (a blank and Japanese in it), Enter. Each chosen entry comes out
# there byte for byte as lhasa extracts it, and nothing else changes.
. "$(dirname "$0")/lib.sh"

archive="$FILES/arc/sample.lzh"
mkdir -p "$FILES/arc" "$FILES/start" "$FILES/出力 先" "$FILES/二つ目"
cp "$BUILD/sample.lzh" "$archive"
lhasa_extract "$archive" "$WORK/reference"

# Folder $1 holds $2 files, each the same as lhasa's of that path.
extracted_as_lhasa() {
  local folder="$1" count
  count="$(find "$folder" -type f | wc -l)"
  [ "$count" -eq "$2" ] || fail "$folder holds $count files, not $2: $(cd "$folder" && find . -type f)"
  while IFS= read -r file; do
    cmp -s "$folder/$file" "$WORK/reference/$file" ||
      fail "$file in $folder differs from lhasa's"
  done < <(cd "$folder" && find . -type f)
}

# Extracts the selected rows into folder $1, typed as "$1/x"; $2 names the shot.
extract_into() {
  menu f
  dialog="$(wait_window '^作業ディレクトリ$')"
  focus "$dialog"
  shot "$2"
  keys ctrl+a BackSpace
  type_text "$1/x"
  typed="$(field_text)"
  [ "$typed" = "$1/x" ] || fail "the file name field holds '$typed', typed '$1/x'"
  keys Return
  wait_gone '^作業ディレクトリ$'
  sleep 0.5
  no_message_box "after 解凍 into $1"
}

start_kobiki "$FILES/start" "$archive"
main_window >/dev/null
before="$(tree_of "$FILES")"

click_row 0
click_row 1 shift
shot extract-shift-selected
extract_into "$FILES/出力 先" extract-dialog
extracted_as_lhasa "$FILES/出力 先" 2

click_row 0
click_row 2 ctrl
shot extract-ctrl-selected
extract_into "$FILES/二つ目" extract-dialog-again
extracted_as_lhasa "$FILES/二つ目" 2
# Rows 0 and 2 are not rows 0 and 1.
diff -rq "$FILES/出力 先" "$FILES/二つ目" >/dev/null 2>&1 &&
  fail "Ctrl+click chose the same rows as Shift+click"

# Nothing but the two folders' contents is new.
after="$(tree_of "$FILES" | grep -v -e ' ./出力 先/' -e ' ./二つ目/')"
[ "$after" = "$before" ] || fail "files changed outside the chosen folders: $(diff <(echo "$before") <(echo "$after"))"
end_program
finish
