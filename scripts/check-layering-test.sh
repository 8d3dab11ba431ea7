#!/bin/sh
# Tests of the layering checks on small made-up trees: that
# check-layering.sh lets the allowed includes through and names the file
# and line of each upward one, and that cmake/KobikiLayers.cmake stops a
# configuration whose target links a layer above its own.
#
#   scripts/check-layering-test.sh [cmake]
set -u
HERE="$(cd "$(dirname "$0")/.." && pwd)"
CHECK="$HERE/scripts/check-layering.sh"
CMAKE="${1:-cmake}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

complain() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# include <file> <included path> <pass|fail> [line]: a tree holding only
# <file>, whose third line includes <included path>, passes or fails the
# check; a failure names the file and the line (3 unless given).
include() {
  tree="$WORK/include"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$1")"
  printf '// a file\n\n#include "%s"\n' "$2" > "$tree/$1"
  # Folders the include may name, as in the project.
  for folder in lha text archiver commands app testing fuzz tests bench; do
    mkdir -p "$tree/$folder"
  done
  if output="$(sh "$CHECK" "$tree" 2>&1)"; then outcome=pass; else outcome=fail; fi
  if [ "$outcome" != "$3" ]; then
    complain "$1 including \"$2\" should $3 the check; it did not: $output"
  elif [ "$3" = fail ] && ! printf '%s\n' "$output" | grep -q "^$1:${4:-3}: "; then
    complain "$1 including \"$2\": the failure does not name $1:${4:-3}: $output"
  fi
}

include lha/read/reader.cpp        lha/format/crc16.h        pass
include lha/read/reader.cpp        text/split_words.h        fail
include text/split_words.cpp       lha/unlha.h               pass
include text/split_words.cpp       archiver/ports.h          fail
include archiver/run.cpp           text/path_pieces.h        pass
include archiver/run.cpp           commands/extract.h        fail
include commands/extract.h         archiver/ports.h          pass
include commands/extract.h         app/form1.h               fail
include app/form1.cpp              commands/extract.h        pass
include app/tests/form1_test.cpp   testing/temp_folder.h     pass
include lha/tests/extract_test.cpp testing/temp_folder.h     pass
include lha/tests/extract_test.cpp archiver/ports.h          fail
include archiver/failure.cpp       testing/temp_folder.h     fail
include testing/temp_folder.h      lha/unlha.h               pass
include testing/temp_folder.h      lha/read/archive_reader.h fail
include testing/temp_folder.h      archiver/ports.h          fail
include fuzz/entries/entry.cpp     commands/extract.h        pass
include fuzz/entries/entry.cpp     app/form1.h               fail
include tests/hostile/limits.cpp   testing/temp_folder.h     pass
include tests/hostile/limits.cpp   app/form1.h               fail
include bench/window/bench.cpp     app/form1.h               pass
include lha/unlha.cpp              ../app/form1.h            fail
include lha/unlha.cpp              gtest/gtest.h             pass
# A file in a folder without a rule fails on its first line, whatever it includes.
include tools/generate.cpp         lha/unlha.h               fail 1

# links <from folder> <to folder> <pass|fail>: a project whose library in
# <from folder> links the one in <to folder> configures, or does not.
links() {
  tree="$WORK/links"
  rm -rf "$tree"
  mkdir -p "$tree/$1" "$tree/$2"
  echo "add_library($1_library INTERFACE)" > "$tree/$1/CMakeLists.txt"
  echo "add_library($2_library INTERFACE)" > "$tree/$2/CMakeLists.txt"
  cat > "$tree/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(Layers NONE)
include($HERE/cmake/KobikiLayers.cmake)
add_subdirectory($1)
add_subdirectory($2)
target_link_libraries($1_library INTERFACE $2_library)
kobiki_check_layer_links($(sh "$CHECK" --layers))
EOF
  if output="$("$CMAKE" -S "$tree" -B "$tree/build" 2>&1)"; then outcome=pass; else outcome=fail; fi
  if [ "$outcome" != "$3" ]; then
    complain "$1 linking $2 should $3 the configuration; it did not: $output"
  elif [ "$3" = fail ] && ! printf '%s\n' "$output" | grep -q "$1_library ($1/) links $2_library ($2/)"; then
    complain "$1 linking $2: the failure does not name both: $output"
  fi
}

links commands archiver pass
links app lha pass
links archiver commands fail
links lha text fail

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case behaved"
