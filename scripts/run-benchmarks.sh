#!/bin/sh
# Runs every benchmark executable of the build folder given as $1.
set -eu
BUILD="${1:-build}"
found=0
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $b"
  "$b"
done
[ "$found" -eq 1 ] || echo "no benchmarks built"
