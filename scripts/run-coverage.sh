#!/bin/sh
# Line coverage of the engine (lha/) by the engine's own tests, per folder.
# A separate build with gcc's --coverage, without the window; not part of
# `make test`.
#
#   scripts/run-coverage.sh [build folder] [source folder]
#
# Defaults: build-coverage beside the sources, the sources of this script.
# Prints one line per engine folder (lines covered / lines, percent) and
# writes an HTML report to <build>/coverage/index.html.
set -eu
HERE="$(cd "$(dirname "$0")/.." && pwd)"
SOURCE="$(cd "${2:-$HERE}" && pwd)"
BUILD="${1:-$SOURCE/build-coverage}"
JOBS="${JOBS:-$(nproc)}"
TESTS="lha_tests lha_read_tests lha_decode_tests lha_encode_tests lha_format_tests lha_write_tests
       kobiki_lha_tests hostile_tests fuzz_regression_tests"

mkdir -p "$BUILD"
cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOBIKI_GUI=OFF \
  -DCMAKE_CXX_FLAGS="--coverage" \
  -DCMAKE_EXE_LINKER_FLAGS="--coverage" > "$BUILD/configure.log"
# shellcheck disable=SC2086
cmake --build "$BUILD" -j"$JOBS" --target $TESTS kobiki-lha
find "$BUILD" -name '*.gcda' -delete

status=0
for test in $TESTS; do
  binary="$(find "$BUILD" -name "$test" -type f -perm -u+x | head -n 1)"
  if [ -z "$binary" ]; then
    echo "$test: not built" >&2
    status=1
    continue
  fi
  if ! (cd "$(dirname "$binary")" && "$binary" --gtest_brief=1 > "$BUILD/$test.log" 2>&1); then
    echo "$test: FAILED, see $BUILD/$test.log" >&2
    status=1
  fi
done

mkdir -p "$BUILD/coverage"
gcovr --root "$SOURCE" --object-directory "$BUILD" --filter "$SOURCE/lha/" \
  --exclude-directories "$BUILD/CMakeFiles" \
  --exclude '.*/tests/.*' --json "$BUILD/coverage/lha.json" \
  --html-details "$BUILD/coverage/index.html" > /dev/null
python3 - "$BUILD/coverage/lha.json" <<'PY'
import collections, json, os, sys
lines = collections.defaultdict(lambda: [0, 0])
for f in json.load(open(sys.argv[1]))["files"]:
    folder = os.path.dirname(f["file"])
    if folder.startswith("lha/decode/common"):
        folder = "lha/decode"
    for line in f["lines"]:
        if line.get("gcovr/noncode"):
            continue
        lines[folder][1] += 1
        lines[folder][0] += line["count"] > 0
total = [sum(v[0] for v in lines.values()), sum(v[1] for v in lines.values())]
for folder, (hit, all_) in sorted(lines.items()) + [("all of lha/", total)]:
    print(f"{folder:14} {hit:5} / {all_:5}  {100.0 * hit / max(all_, 1):5.1f}%")
PY
exit $status
