#!/bin/sh
# Runs the side-by-side comparison with the peers (bench/peers/run-peers.sh,
# which prints each goal as a ratio), then every benchmark executable of the
# build folder given as $1.
set -eu
BUILD="${1:-build}"
HERE="$(cd "$(dirname "$0")/.." && pwd)"
"$HERE/bench/peers/run-peers.sh" "$BUILD"
found=0
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  [ "$(basename "$b")" = bench_make_inputs ] && continue
  found=1
  echo "== $b"
  "$b"
done
[ "$found" -eq 1 ] || echo "no benchmarks built"
