#!/bin/bash
# 全解凍 as a person does it, on the archive named at start-up: Alt+F A and
# Enter on the dialog's proposal (the first entry's name, in the archive's
# folder), then again with another folder's path typed. All entries come
# out as lhasa extracts them, and nothing appears anywhere else.
. "$(dirname "$0")/lib.sh"

archive="$FILES/arc/sample.lzh"
mkdir -p "$FILES/arc" "$FILES/start" "$FILES/全部 ここ"
cp "$BUILD/sample.lzh" "$archive"
lhasa_extract "$archive" "$WORK/reference"
cp "$archive" "$WORK/reference/"
before="$(tree_of "$FILES")"

start_kobiki "$FILES/start" "$archive"
main_window >/dev/null

menu a
dialog="$(wait_window '^作業ディレクトリ$')"
focus "$dialog"
shot extract-all-dialog
keys Return
wait_gone '^作業ディレクトリ$'
sleep 0.5
no_message_box "after 全解凍 with the proposal"
same_files "$FILES/arc" "$WORK/reference" "全解凍 into the archive's folder"

rm "$WORK/reference/sample.lzh"
menu a
dialog="$(wait_window '^作業ディレクトリ$')"
focus "$dialog"
keys ctrl+a BackSpace
type_text "$FILES/全部 ここ/x"
shot extract-all-typed
keys Return
wait_gone '^作業ディレクトリ$'
sleep 0.5
no_message_box "after 全解凍 into a typed folder"
same_files "$FILES/全部 ここ" "$WORK/reference" "全解凍 into a typed folder"

after="$(tree_of "$FILES" | grep -v -e ' ./全部 ここ/' -e ' ./arc/')"
before="$(echo "$before" | grep -v ' ./arc/')"
[ "$after" = "$before" ] || fail "files changed outside the chosen folders: $(diff <(echo "$before") <(echo "$after"))"
end_program
finish
