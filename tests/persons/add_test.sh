#!/bin/bash
# Start-up with files to add, as a person does it: kobiki <files>, then the
# new archive's name typed into the save dialog that comes up before the
# window (Japanese and a blank in it, no extension), Enter. The archive,
# named with the dialog's extension, holds each file byte for byte as lhasa
# reads it; nothing else appears; the window then opens with an empty list.
. "$(dirname "$0")/lib.sh"

mkdir -p "$FILES/in"
echo "plain text" >"$FILES/in/a.txt"
seq 1 5000 >"$FILES/in/空白 のある.txt"
before="$(tree_of "$FILES")"

start_kobiki "$FILES/in" a.txt "空白 のある.txt"
dialog="$(wait_window '^Lhaﾌｧｲﾙに書込み$')"
xdotool search --onlyvisible --name "$MAIN_TITLE" >/dev/null 2>&1 &&
  fail "the main window is up before the save dialog is answered"
focus "$dialog"
shot add-dialog
keys ctrl+a BackSpace
type_text "新しい 書庫"
typed="$(field_text)"
[ "$typed" = "新しい 書庫" ] || fail "the file name field holds '$typed', typed '新しい 書庫'"
shot add-typed
keys Return
wait_gone '^Lhaﾌｧｲﾙに書込み$'
main_window >/dev/null
no_message_box "after adding"
shot add-window

archive="$(find "$FILES/in" -maxdepth 1 -iname '新しい 書庫.lzh' | head -n1)"
[ -n "$archive" ] || die "no archive 新しい 書庫.LZH in the dialog's folder: $(ls "$FILES/in")"
lhasa_extract "$archive" "$WORK/out"
names="$(cd "$WORK/out" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"
[ "$names" = "./a.txt ./空白 のある.txt " ] || fail "lhasa extracts '$names'"
cmp -s "$WORK/out/a.txt" "$FILES/in/a.txt" || fail "a.txt differs in the archive"
cmp -s "$WORK/out/空白 のある.txt" "$FILES/in/空白 のある.txt" ||
  fail "空白 のある.txt differs in the archive"
after="$(tree_of "$FILES" | grep -v -F " ./in/${archive##*/}")"
[ "$after" = "$before" ] || fail "other files changed: $(diff <(echo "$before") <(echo "$after"))"
end_program
finish
