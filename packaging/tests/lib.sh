# Shared by the packaging checks: each runs as
#   <check>.sh <build folder> <source folder> <version>
# in a private folder of its own ($WORK), removed afterwards.
set -eu
BUILD="$(cd "$1" && pwd)"
SOURCE="$(cd "$2" && pwd)"
VERSION="$3"
APP_ID=io.github.kobiki.Kobiki
WORK="$(mktemp -d "${TMPDIR:-/tmp}/kobiki-packaging-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# Installs the build under $1 (the prefix), as `make install` does.
install_to() {
  cmake --install "$BUILD" --prefix "$1" >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log" >&2; exit 1; }
}

# Every file and link below $1, relative to it, sorted.
tree_of() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
}

# The files an installation under a prefix holds, relative to that prefix.
expected_tree() {
  LC_ALL=C sort <<EOT
bin/kobiki
bin/kobiki-lha
share/applications/$APP_ID.desktop
share/doc/kobiki/changelog.gz
share/doc/kobiki/copyright
share/icons/hicolor/128x128/apps/$APP_ID.png
share/icons/hicolor/16x16/apps/$APP_ID.png
share/icons/hicolor/256x256/apps/$APP_ID.png
share/icons/hicolor/32x32/apps/$APP_ID.png
share/icons/hicolor/48x48/apps/$APP_ID.png
share/icons/hicolor/64x64/apps/$APP_ID.png
share/icons/hicolor/scalable/apps/$APP_ID.svg
share/man/man1/kobiki-lha.1.gz
share/man/man1/kobiki.1.gz
share/metainfo/$APP_ID.metainfo.xml
share/mime/packages/$APP_ID.xml
EOT
}

# "W H" of a PNG, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }'
}
