#!/bin/sh
# Runs every fuzz target of a -DKOBIKI_FUZZ=ON build for a bounded time,
# one after the other (each uses one core).
#
#   scripts/run-fuzzers.sh <fuzz build folder> [seconds per target] [targets...]
#
# Seeds: the shared archive corpus beside the project, the inputs kept in
# fuzz/regressions/<target>, and for the listing parser the engine's own
# listings of the corpus. New inputs go to <build>/corpus/<target>, crash
# inputs to <build>/crashes/. Fails when any target found a problem.
set -eu
BUILD="$1"
SECONDS_EACH="${2:-20}"
shift $(( $# >= 2 ? 2 : $# ))
TARGETS="${*:-archive decoder listing command_line names headers}"

HERE="$(cd "$(dirname "$0")/.." && pwd)"
SHARED_CORPUS="$HERE/../shared/corpus"
LOGS="$BUILD/fuzz-logs"
mkdir -p "$LOGS" "$BUILD/crashes"

# Listings of the corpus archives, as the window's parser receives them.
seed_listings() {
  out="$BUILD/corpus/listing"
  [ -x "$BUILD/kobiki-lha" ] || return 0
  [ -n "$(ls -A "$out" 2>/dev/null)" ] && return 0
  for archive in "$SHARED_CORPUS"/*/*.lz? "$SHARED_CORPUS"/*/*.pma; do
    [ -f "$archive" ] || continue
    "$BUILD/kobiki-lha" l "$archive" > "$out/$(basename "$(dirname "$archive")")-$(basename "$archive").txt" 2>/dev/null || true
  done
}

seeds_for() {
  case "$1" in
    archive | headers) echo "$SHARED_CORPUS" ;;
    decoder) echo "$SHARED_CORPUS/compressed" ;;
    *) ;;
  esac
}

# Small inputs keep each run short: the archive target decodes and writes
# what it is given, and the header target needs no more than a few headers.
# Longer seeds are cut to this length.
max_len_for() {
  case "$1" in
    archive) echo 16384 ;;
    headers) echo 4096 ;;
    *) echo 65536 ;;
  esac
}

status=0
for target in $TARGETS; do
  binary="$BUILD/fuzz/fuzz_$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz_$target: not built" >&2
    status=1
    continue
  fi
  mkdir -p "$BUILD/corpus/$target"
  [ "$target" = listing ] && seed_listings
  # shellcheck disable=SC2046
  if "$binary" -max_total_time="$SECONDS_EACH" -max_len="$(max_len_for "$target")" -timeout=20 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$BUILD/crashes/$target-" \
       "$BUILD/corpus/$target" "$HERE/fuzz/regressions/$target" $(seeds_for "$target") \
       > "$LOGS/$target.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$LOGS/$target.log")
    echo "fuzz_$target: ${runs:-?} executions in ${SECONDS_EACH}s, no problem found"
  else
    echo "fuzz_$target: PROBLEM FOUND, see $LOGS/$target.log and $BUILD/crashes/" >&2
    tail -n 40 "$LOGS/$target.log" >&2
    status=1
  fi
done
exit $status
