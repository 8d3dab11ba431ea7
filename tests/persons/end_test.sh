#!/bin/bash
# 終了 ends the program at once and well, with nothing open and with an
# archive open, and leaves every file as it was.
. "$(dirname "$0")/lib.sh"

mkdir -p "$FILES/start"
cp "$BUILD/sample.lzh" "$FILES/sample.lzh"
before="$(tree_of "$FILES")"

start_kobiki "$FILES/start"
main_window >/dev/null
shot end-empty
end_program

start_kobiki "$FILES/start" "$FILES/sample.lzh"
main_window >/dev/null
end_program
[ "$(tree_of "$FILES")" = "$before" ] || fail "files changed: $(diff <(echo "$before") <(tree_of "$FILES"))"
finish
