#!/bin/bash
# ｵｰﾌﾟﾝ as a person does it: Alt+F O, the path of an archive typed into the
# open dialog (a folder with a blank and Japanese in its name), Enter. The
# typed text stands in the dialog's field as typed; the listing comes to the
# clipboard; opening writes nothing.
. "$(dirname "$0")/lib.sh"

folder="$FILES/書庫 の 棚"
archive="$folder/日本語 アーカイブ.lzh"
mkdir -p "$folder" "$FILES/start"
cp "$BUILD/sample.lzh" "$archive"
before="$(tree_of "$FILES")"

start_kobiki "$FILES/start"
main_window >/dev/null
menu o
dialog="$(wait_window '^Lhaﾌｧｲﾙを読込み$')"
focus "$dialog"
shot open-dialog
keys ctrl+a BackSpace
type_text "$archive"
typed="$(field_text)"
[ "$typed" = "$archive" ] || fail "the file name field holds '$typed', typed '$archive'"
shot open-typed
keys Return
wait_gone '^Lhaﾌｧｲﾙを読込み$'

listing="$(clipboard_matching 'README.TXT')" || fail "no listing on the clipboard: $listing"
for name in README.TXT 説明書.txt HISTORY.TXT 使い方.txt; do
  printf '%s\n' "$listing" | grep -q -- "$name" || fail "the listing lacks $name"
done
shot open-listed
no_message_box "after opening"
[ "$(tree_of "$FILES")" = "$before" ] || fail "opening changed files: $(diff <(echo "$before") <(tree_of "$FILES"))"
end_program
finish
