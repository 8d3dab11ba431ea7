#!/bin/bash
# The installed desktop entry passes desktop-file-validate without a word,
# starts the installed program with --open on the file, names an icon that
# is installed, and the MIME package adds *.lzs to application/x-lha.
. "$(dirname "$0")/lib.sh"

install_to "$WORK/prefix"
entry="$WORK/prefix/share/applications/$APP_ID.desktop"

messages="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate failed"
[ -z "$messages" ] || fail "desktop-file-validate says: $messages"

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = "kobiki --open %f" ] || fail "Exec is '$(value Exec)'"
[ "$(value Name)" = "Kobiki" ] || fail "Name is '$(value Name)'"
[ "$(value Type)" = "Application" ] || fail "Type is '$(value Type)'"
[ "$(value Categories)" = "Utility;Archiving;Compression;" ] || fail "Categories is '$(value Categories)'"
[ "$(value MimeType)" = "application/x-lha;application/x-lzh-compressed;" ] ||
  fail "MimeType is '$(value MimeType)'"
[ -n "$(value Comment)" ] || fail "no English comment"
[ -n "$(value 'Comment\[ja\]')" ] || fail "no Japanese comment"
[ -x "$WORK/prefix/bin/$(value Exec | cut -d' ' -f1)" ] || fail "Exec's program is not installed"
icon="$(value Icon)"
[ -f "$WORK/prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] &&
  [ -f "$WORK/prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "icon '$icon' is not installed"

# The MIME package, compiled as a desktop compiles it: *.lzs joins the
# globs that the shared data already gives application/x-lha.
cp -r /usr/share/mime "$WORK/mime"
cp "$WORK/prefix/share/mime/packages/$APP_ID.xml" "$WORK/mime/packages/"
XDG_DATA_DIRS="$WORK:/usr/share" update-mime-database "$WORK/mime" 2>&1 | grep . >&2 && fail "update-mime-database complained"
for glob in lzs lzh lha; do
  grep -qx "[0-9]*:application/x-lha:\*\.$glob" "$WORK/mime/globs2" ||
    fail "*.$glob is not application/x-lha"
done
grep -qx "application/x-lzh-compressed application/x-lha" "$WORK/mime/aliases" ||
  fail "application/x-lzh-compressed is no longer an alias of application/x-lha"
finish
