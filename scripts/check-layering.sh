#!/bin/sh
# Fails when a source file includes a folder above its own.
#
#   scripts/check-layering.sh [root]    checks every .cpp and .h below root
#                                       (default: this project)
#   scripts/check-layering.sh --layers  prints the layer folders, lowest first
#
# The layers, lowest first: a file of one may include its own folder and
# the folders before it. cmake/KobikiLayers.cmake reads the same list to
# check which targets link which.
LAYERS="lha text archiver commands app"
#
# Around them:
#   <layer>/.../tests/, <layer>/.../testing/   also the shared test kit testing/
#   testing/   only itself and the engine's public headers (lha/<name>.h)
#   fuzz/      itself, testing/ and every layer below the window
#   tests/     (tests of the whole, such as tests/hostile) the same as fuzz/,
#              and fuzz/ too, whose entry points they share
#   bench/     itself, testing/ and every layer: bench/window measures the
#              window itself
# An include that climbs with "..", and a .cpp or .h in a folder that is
# none of these, fail too, so nothing escapes the rules unnoticed.
set -eu

if [ "${1:-}" = "--layers" ]; then
  echo "$LAYERS"
  exit 0
fi
ROOT="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$ROOT"

# The project's own folders; an include naming anything else ("gtest/...")
# is not ours to judge. Build folders and hidden ones are left out.
FOLDERS="$(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name 'build*' |
  sed 's|^\./||' | tr '\n' ' ')"

find . \( -name '.*' ! -name . -o -path './build*' \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort |
  awk -v layers="$LAYERS" -v folders="$FOLDERS" '
BEGIN {
  layerCount = split(layers, layer, " ")
  for (i = 1; i <= layerCount; ++i) rank[layer[i]] = i
  split(folders, f, " ")
  for (i in f) ours[f[i]] = 1
  failures = 0
}

function fail(file, line, message) {
  printf "%s:%d: %s\n", file, line, message
  ++failures
}

# The folders below `upTo` (its rank), joined for messages and lookups.
function below(upTo,   i, s) {
  s = ""
  for (i = 1; i <= upTo; ++i) s = s " " layer[i]
  return s
}

# The folders a file in `file` may include, as " a b c ", or "" when the
# file lies outside every rule.
function allowedFor(file,   top, isTest) {
  top = file
  sub(/\/.*/, "", top)
  if (top == file) return ""
  isTest = (file ~ /\/tests\// || file ~ /\/testing\//)
  if (top in rank) return below(rank[top]) (isTest ? " testing" : "") " "
  if (top == "testing") return " testing lha "
  if (top == "fuzz") return below(layerCount - 1) " testing fuzz "
  if (top == "tests") return below(layerCount - 1) " testing fuzz tests "
  if (top == "bench") return below(layerCount) " testing bench "
  return ""
}

{ file = $0; sub(/^\.\//, "", file) }
allowedFor(file) == "" {
  fail(file, 1, "lies in a folder the layering knows nothing of; add a rule to scripts/check-layering.sh")
  next
}
{
  allowed = allowedFor(file)
  top = file
  sub(/\/.*/, "", top)
  lineNumber = 0
  while ((getline text < file) > 0) {
    ++lineNumber
    if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
    included = text
    sub(/^[^"]*"/, "", included)
    sub(/".*/, "", included)
    if (included !~ /\//) continue  # beside the file itself
    if (included ~ /(^|\/)\.\.(\/|$)/) {
      fail(file, lineNumber, "includes \"" included "\", which climbs out with \"..\"; name the folder")
      continue
    }
    target = included
    sub(/\/.*/, "", target)
    if (!(target in ours)) continue
    if (index(allowed, " " target " ") == 0) {
      shown = allowed
      gsub(/^ +| +$/, "", shown)
      gsub(/ +/, "/, ", shown)
      fail(file, lineNumber, "includes \"" included "\", above its layer: " top "/ may include only " shown "/")
      continue
    }
    # The test kit sees only the public face of the engine.
    if (top == "testing" && target == "lha" && included ~ /^lha\/.*\//) {
      fail(file, lineNumber, "includes \"" included "\": testing/ may include only lha/<name>.h")
    }
  }
  close(file)
}

END {
  if (failures > 0) {
    printf "%d include(s) break the layering\n", failures
    exit 1
  }
}
'
