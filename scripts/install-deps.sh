#!/bin/sh
# Installs the Debian 12 packages that building, running and testing need,
# and only those that are missing. Runs apt-get as root (through sudo when
# not root already).
set -eu

PACKAGES="
  cmake make g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n
  fonts-ipafont-gothic
  xvfb xauth xdotool
  xdg-utils libglib2.0-bin
  clang libclang-rt-dev
  lhasa 7zip libarchive-tools jlha-utils
  gzip time
  hyperfine libdeflate-tools linux-perf
  clang-format gcovr
  librsvg2-bin dpkg-dev
  desktop-file-utils appstream shared-mime-info groff man-db bsdextrautils lintian
  xclip imagemagick
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
