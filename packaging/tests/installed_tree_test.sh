#!/bin/bash
# `cmake --install` (and so `make install`) puts exactly the expected files
# under the prefix, below DESTDIR when that is set, and the programs run
# from there.
. "$(dirname "$0")/lib.sh"

install_to "$WORK/prefix"
if ! diff -u <(expected_tree) <(tree_of "$WORK/prefix") >&2; then
  fail "the installed tree under the prefix differs from the expected one (above)"
fi
for program in kobiki kobiki-lha; do
  [ -x "$WORK/prefix/bin/$program" ] || fail "bin/$program is not executable"
done
[ "$("$WORK/prefix/bin/kobiki-lha" --version)" = "kobiki-lha $VERSION" ] ||
  fail "kobiki-lha --version does not say $VERSION"
[ "$(QT_QPA_PLATFORM=offscreen "$WORK/prefix/bin/kobiki" --version)" = "Kobiki $VERSION" ] ||
  fail "kobiki --version does not say $VERSION"

# DESTDIR stages the same tree below itself, the prefix kept inside.
DESTDIR="$WORK/stage" cmake --install "$BUILD" --prefix /usr/local >/dev/null
if ! diff -u <(expected_tree | sed 's|^|usr/local/|') <(tree_of "$WORK/stage") >&2; then
  fail "DESTDIR=.../stage with prefix /usr/local does not give stage/usr/local/..."
fi

# Icons: one per size, each of that size, all from the one SVG.
for size in 16 32 48 64 128 256; do
  png="$WORK/prefix/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  [ "$(png_size "$png")" = "$size $size" ] || fail "$png is $(png_size "$png"), not ${size}x${size}"
done
cmp -s "$SOURCE/packaging/icons/$APP_ID.svg" \
  "$WORK/prefix/share/icons/hicolor/scalable/apps/$APP_ID.svg" || fail "the scalable icon is not the source SVG"

# Compressed as Debian wants: gzip -9 without a time stamp in the header.
for gz in share/man/man1/kobiki.1.gz share/man/man1/kobiki-lha.1.gz share/doc/kobiki/changelog.gz; do
  gzip -t "$WORK/prefix/$gz" || fail "$gz is not a whole gzip file"
  [ "$(od -An -tu1 -j3 -N5 "$WORK/prefix/$gz" | tr -s ' ')" = " 0 0 0 0 0" ] ||
    fail "$gz holds a name or a time stamp"
done
finish
