#!/bin/sh
# The engine side by side with its peers, in one run, on inputs the build's
# bench_make_inputs writes from fixed seeds (kept between runs in
# $BUILD/bench-peers). Prints each goal as a ratio:
#   1 decode:  `kobiki-lha t` of a 20 MiB text packed -lh5-/-lh6-/-lh7- against
#              `libdeflate-gunzip -t` of the same text packed by gzip -6
#              (throughput ratio of hyperfine medians), goal >= 0.9;
#   2 extract: 5,000 small files, `kobiki-lha x` against `bsdtar -xf` into
#              the same file system (memory, see below) as the same user,
#              goal >= 2;
#   3 add:     -lh5-/-lh7- of the 20 MiB text and of a 40 MB mixed tree against
#              `jlha c2o5`/`c2o7` (wall clock), goal >= 3, size <= jlha's;
#   4 memory:  peak resident set extracting a 100 MB entry, goal < 8 MB.
# Usage: run-peers.sh <build folder>
set -eu
BUILD="$(cd "${1:-build}" && pwd)"
TOOL="$BUILD/kobiki-lha"
WORK="$BUILD/bench-peers"
RUNS="${BENCH_RUNS:-10}"
mkdir -p "$WORK"
cd "$WORK"

for t in hyperfine libdeflate-gunzip jlha bsdtar gzip /usr/bin/time; do
  command -v "$t" >/dev/null || { echo "missing: $t (scripts/install-deps.sh)"; exit 1; }
done

echo "== inputs (fixed seeds) in $WORK"
"$BUILD/bench/bench_make_inputs" "$WORK"

# The median of the one command in hyperfine's CSV export, in seconds, and
# its mean CPU time (user + system): on a busy machine the CPU ratio is the
# steadier of the two.
median() { awk -F, 'NR == 2 { print $4 }' "$1"; }
cpu() { awk -F, 'NR == 2 { print $5 + $6 }' "$1"; }
# hyperfine quietly, keeping its CSV.
measure() {
  csv="$1"; shift
  hyperfine -N --style none "$@" --export-csv "$csv" >/dev/null 2>&1 ||
    hyperfine --style none "$@" --export-csv "$csv" >/dev/null
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
meets() { awk -v r="$1" -v g="$2" -v less="${3:-0}" \
  'BEGIN { ok = less ? r < g : r >= g; print ok ? "met" : "NOT met" }'; }
size() { stat -c %s "$1"; }

# Archives to read, made once (the 20 MiB text in each method, the small
# files, the 100 MB entry) and the gzip -6 stream libdeflate reads.
for m in 5 6 7; do
  [ -s "text-lh$m.lzh" ] || "$TOOL" a "-lh$m" "text-lh$m.lzh" text.txt >/dev/null
done
[ -s text.txt.gz ] || gzip -6 -c text.txt >text.txt.gz
[ -s small.lzh ] || (cd small && "$TOOL" a -lh5 ../small.lzh $(ls) >/dev/null)
[ -s big.lzh ] || "$TOOL" a -lh5 big.lzh big.txt >/dev/null
TEXT=$(size text.txt)

echo
echo "== 1 decode: 20 MiB text ($TEXT bytes), hyperfine median of $RUNS after 3 warm-up runs"
measure gunzip.csv --warmup 3 --runs "$RUNS" "libdeflate-gunzip -t text.txt.gz"
g=$(median gunzip.csv)
printf '  %-28s %8.1f ms %7.0f MB/s  (%s bytes)\n' "libdeflate-gunzip -t (gzip -6)" \
  "$(awk -v s="$g" 'BEGIN{print s*1000}')" "$(awk -v s="$g" -v n="$TEXT" 'BEGIN{print n/s/1e6}')" \
  "$(size text.txt.gz)"
for m in 5 6 7; do
  measure "t$m.csv" --warmup 3 --runs "$RUNS" "$TOOL t text-lh$m.lzh"
  k=$(median "t$m.csv")
  r=$(ratio "$g" "$k")
  printf '  %-28s %8.1f ms %7.0f MB/s  (%s bytes)  ratio %s  goal >= 0.9 %s  (CPU ratio %s)\n' \
    "kobiki-lha t -lh$m-" "$(awk -v s="$k" 'BEGIN{print s*1000}')" \
    "$(awk -v s="$k" -v n="$TEXT" 'BEGIN{print n/s/1e6}')" "$(size "text-lh$m.lzh")" \
    "$r" "$(meets "$r" 0.9)" "$(ratio "$(cpu gunzip.csv)" "$(cpu "t$m.csv")")"
done

echo
# Both write into the same memory file system: on this machine's shared disk
# the journal's state made the same run vary threefold, which measured the
# disk, not the programs. BENCH_SMALL_DIR chooses another place.
SMALL="${BENCH_SMALL_DIR:-/dev/shm/kobiki-bench-small}"
mkdir -p "$SMALL" && cp small.lzh "$SMALL/"
echo "== 2 extract: 5,000 small files ($(du -sb small | cut -f1) bytes), -lh5-," \
  "into $SMALL ($(stat -f -c %T "$SMALL"))"
measure bsdtar.csv --warmup 2 --runs "$RUNS" --prepare "rm -rf $SMALL/out-b && mkdir $SMALL/out-b" \
  "bsdtar -xf $SMALL/small.lzh -C $SMALL/out-b"
measure x.csv --warmup 2 --runs "$RUNS" --prepare "rm -rf $SMALL/out-k && mkdir $SMALL/out-k" \
  "$TOOL x $SMALL/small.lzh $SMALL/out-k/ '*.*'"
b=$(median bsdtar.csv); k=$(median x.csv); r=$(ratio "$b" "$k")
[ "$(find "$SMALL/out-k" -type f | wc -l)" -eq 5000 ] || echo "  kobiki-lha x left the wrong count of files"
printf '  %-28s %8.1f ms\n' "bsdtar -xf" "$(awk -v s="$b" 'BEGIN{print s*1000}')"
printf '  %-28s %8.1f ms  ratio %s  goal >= 2 %s  (CPU ratio %s)\n' "kobiki-lha x" \
  "$(awk -v s="$k" 'BEGIN{print s*1000}')" "$r" "$(meets "$r" 2)" \
  "$(ratio "$(cpu bsdtar.csv)" "$(cpu x.csv)")"
rm -rf "$SMALL"

echo
echo "== 3 add: wall clock, hyperfine median of 3 after 1 warm-up run"
add_case() {  # <label> <method digit> <jlha command> <what to pack...>
  label="$1"; m="$2"; j="$3"; shift 3
  measure "a$m-$label.csv" --warmup 1 --runs 3 --prepare "rm -f k.lzh" "$TOOL a -lh$m k.lzh $*"
  measure "j$m-$label.csv" --warmup 1 --runs 3 --prepare "rm -f j.lzh" "jlha $j j.lzh $*"
  k=$(median "a$m-$label.csv"); jt=$(median "j$m-$label.csv"); r=$(ratio "$jt" "$k")
  ks=$(size k.lzh); js=$(size j.lzh)
  sizeok=$([ "$ks" -le "$js" ] && echo "size met" || echo "size NOT met")
  printf '  %-6s -lh%s- kobiki %7.0f ms %10s B | jlha %-4s %7.0f ms %10s B | ratio %s goal >= 3 %s, %s (CPU ratio %s)\n' \
    "$label" "$m" "$(awk -v s="$k" 'BEGIN{print s*1000}')" "$ks" "$j" \
    "$(awk -v s="$jt" 'BEGIN{print s*1000}')" "$js" "$r" "$(meets "$r" 3)" "$sizeok" \
    "$(ratio "$(cpu "j$m-$label.csv")" "$(cpu "a$m-$label.csv")")"
  rm -f k.lzh j.lzh
}
add_case text 5 c2o5 text.txt
add_case mixed 5 c2o5 mixed
add_case text 7 c2o7 text.txt
add_case mixed 7 c2o7 mixed

echo
echo "== 4 memory: extracting a 100 MB entry ($(size big.txt) bytes, -lh5-)"
rm -rf out-m && mkdir out-m
kb=$(/usr/bin/time -f %M "$TOOL" x big.lzh out-m/ "*.*" 2>&1 >/dev/null | tail -1)
cmp -s out-m/big.txt big.txt || echo "  the extracted entry differs"
rm -rf out-m
printf '  %-28s %8s KB  goal < 8192 KB %s\n' "kobiki-lha x peak RSS" "$kb" "$(meets "$kb" 8192 1)"
