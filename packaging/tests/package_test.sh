#!/bin/bash
# `cpack` (what `make package` runs) builds kobiki_<version>_amd64.deb that
# installs the same files as `cmake --install`, under /usr, with stripped
# programs, the copyright and changelog Debian wants, dependencies from
# dpkg-shlibdeps plus the hand-typed ones, and no lintian error or warning
# beyond those DEVELOPERS.md lists. Unpacked, both programs run.
. "$(dirname "$0")/lib.sh"

deb="$WORK/kobiki_${VERSION}_amd64.deb"
(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK" >cpack.log 2>&1) ||
  { cat "$WORK/cpack.log" >&2; exit 1; }
[ -f "$deb" ] || { ls "$WORK" >&2; fail "no $(basename "$deb")"; finish; }

# The same files as an installation under /usr, with their folders.
dpkg-deb -x "$deb" "$WORK/root"
if ! diff -u <(expected_tree | sed 's|^|usr/|') <(tree_of "$WORK/root") >&2; then
  fail "the package's files differ from an installation under /usr (above)"
fi
dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print }' | grep . >&2 &&
  fail "folders above are not 0755"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kobiki ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is $(field Architecture)"
depends="$(field Depends)"
for package in qt6-translations-l10n fonts-ipafont-gothic xdg-utils libglib2.0-bin sensible-utils \
               libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" || fail "Depends lacks $package: $depends"
done

for program in kobiki kobiki-lha; do
  sections="$(readelf -S -W "$WORK/root/usr/bin/$program")"
  for section in .symtab .debug_info .comment; do
    echo "$sections" | grep -q " \\$section " && fail "usr/bin/$program keeps $section"
  done
done

copyright="$WORK/root/usr/share/doc/kobiki/copyright"
head -n1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not machine-readable"
grep -qx "License: MIT" "$copyright" || fail "the copyright file does not give the MIT licence"
grep -q "Copyright (c) 2026 Kobiki developers" "$SOURCE/LICENSE" || fail "LICENSE does not name the holders"
gzip -dc "$WORK/root/usr/share/doc/kobiki/changelog.gz" | head -n1 |
  grep -q "^kobiki ($VERSION) " || fail "the changelog's newest entry is not $VERSION"

# Lintian: errors and warnings fail, except the tags kept on purpose
# (listed, with their reasons, in DEVELOPERS.md; none today).
KEPT_TAGS=""
lintian --fail-on error,warning ${KEPT_TAGS:+--suppress-tags "$KEPT_TAGS"} "$deb" \
  >"$WORK/lintian.txt" 2>&1 || { cat "$WORK/lintian.txt" >&2; fail "lintian"; }
grep -E '^[EW]: ' "$WORK/lintian.txt" >&2 && fail "lintian reports the errors or warnings above"

# Both programs from the unpacked tree.
[ "$("$WORK/root/usr/bin/kobiki-lha" --version)" = "kobiki-lha $VERSION" ] ||
  fail "the unpacked kobiki-lha --version does not say $VERSION"
[ "$(QT_QPA_PLATFORM=offscreen "$WORK/root/usr/bin/kobiki" --version)" = "Kobiki $VERSION" ] ||
  fail "the unpacked kobiki --version does not say $VERSION"
echo "hello" >"$WORK/hello.txt"
(cd "$WORK" && root/usr/bin/kobiki-lha a test.lzh hello.txt >/dev/null &&
  root/usr/bin/kobiki-lha l test.lzh | grep -q " hello.txt$") || fail "the unpacked kobiki-lha cannot pack and list"
finish
