#!/bin/sh
# Runs every test of the build folder given as $1. Window tests run under
# Qt's offscreen platform; none needs a display.
set -eu
BUILD="${1:-build}"

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 900
