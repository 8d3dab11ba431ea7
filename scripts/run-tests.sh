#!/bin/sh
# Runs every test, in three stages:
#   1. every test of the build folder given as $1 (window tests under Qt's
#      offscreen platform; none needs a display);
#   2. the engine's, the parser's and the hostile-input tests once more,
#      built with AddressSanitizer and UBSan in <build>-asan (no window);
#   3. every fuzz target, built with clang and libFuzzer in <build>-fuzz,
#      for FUZZ_SECONDS (default 20) each, seeded from the shared corpus
#      and fuzz/regressions.
# Each stage runs even when an earlier one failed; the exit status says
# whether all passed.
set -u
BUILD="${1:-build}"
JOBS="${JOBS:-$(nproc)}"
FUZZ_SECONDS="${FUZZ_SECONDS:-20}"
HERE="$(cd "$(dirname "$0")/.." && pwd)"

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

failed=""
stage() {
  echo "== $1 ($(date +%T))"
}

stage "tests in $BUILD"
(cd "$BUILD" && ctest --output-on-failure -j"$JOBS" --timeout 900) || failed="$failed tests"

stage "tests under AddressSanitizer and UBSan in $BUILD-asan"
# Every leak is ours here: the window, and with it Qt and fontconfig, is
# not part of this build, so no leak is suppressed.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if cmake -S "$HERE" -B "$BUILD-asan" -DKOBIKI_SANITIZE=ON -DKOBIKI_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
   cmake --build "$BUILD-asan" -j"$JOBS"; then
  (cd "$BUILD-asan" && ctest --output-on-failure -j"$JOBS" --timeout 1800) || failed="$failed sanitizers"
else
  failed="$failed sanitizer-build"
fi
unset ASAN_OPTIONS UBSAN_OPTIONS

stage "fuzz targets in $BUILD-fuzz, ${FUZZ_SECONDS}s each"
if CC=clang CXX=clang++ cmake -S "$HERE" -B "$BUILD-fuzz" -DKOBIKI_FUZZ=ON -DKOBIKI_GUI=OFF \
       -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
   cmake --build "$BUILD-fuzz" -j"$JOBS" --target fuzz_archive fuzz_decoder fuzz_listing \
       fuzz_command_line fuzz_names fuzz_headers kobiki-lha; then
  "$HERE/scripts/run-fuzzers.sh" "$BUILD-fuzz" "$FUZZ_SECONDS" || failed="$failed fuzzing"
else
  failed="$failed fuzz-build"
fi

stage "done"
if [ -n "$failed" ]; then
  echo "FAILED:$failed" >&2
  exit 1
fi
echo "All tests passed."
