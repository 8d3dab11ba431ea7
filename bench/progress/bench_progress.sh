#!/bin/bash
# Progress figures of a 1 GB extraction (全解凍) in the real window under
# Xvfb, driven as a person does it (Alt+F A, a folder typed, Enter):
#   - when the progress dialog appears after Enter (aim: 0.5 to 0.6 s);
#   - how often its picture changes while the bar runs (aim: 5 a second at
#     least), sampled by grabbing the dialog as fast as the X server allows;
#   - how long a cancel (Escape on the dialog, as キャンセル) takes until the
#     dialog is gone and the entry being written is removed (aim: 0.2 s);
#   - throughput of the window's extraction against kobiki-lha's, which
#     shows no progress when its standard error is not a terminal (aim: 97 %).
# Usage: bench_progress.sh <build folder>. The 1 GB archive is packed once
# and kept as <build>/bench/progress-1g.lzh.
. "$(dirname "$0")/../../tests/persons/lib.sh"

archive="$BUILD/bench/progress-1g.lzh"
if [ ! -s "$archive" ]; then
  echo "packing $archive (4 entries of 256 MiB, once)"
  mkdir -p "$WORK/in"
  for n in 1 2 3 4; do
    base64 -w 76 /dev/urandom | head -c $((256 << 20)) >"$WORK/in/part$n.txt"
  done
  (cd "$WORK/in" && "$BUILD/kobiki-lha" a "$archive.new" part1.txt part2.txt part3.txt part4.txt \
    >/dev/null) && mv "$archive.new" "$archive"
  rm -rf "$WORK/in"
fi
total=$((1 << 30))

now() { date +%s.%N; }
elapsed() { echo "$1 $2" | awk '{ printf "%.3f", $2 - $1 }'; }

# Without progress: the shell tool, standard error not a terminal.
tool_seconds() {
  rm -rf "$WORK/tool" && mkdir -p "$WORK/tool"
  local t0 t1
  t0="$(now)"
  "$BUILD/kobiki-lha" x -c "$archive" "$WORK/tool/" '*.*' >/dev/null 2>"$WORK/tool.err"
  t1="$(now)"
  rm -rf "$WORK/tool"
  elapsed "$t0" "$t1"
}

# 全解凍 into folder $1, up to pressing Enter in the folder dialog.
start_extract_all() {
  rm -rf "$1" && mkdir -p "$1"
  menu a
  focus "$(wait_window '^作業ディレクトリ$')"
  keys ctrl+a BackSpace
  type_text "$1/x"
}

# The progress dialog's window, polled as fast as xdotool answers.
progress_window() {
  xdotool search --onlyvisible --name '^Kobiki$' 2>/dev/null | head -n1
}

start_kobiki "$FILES" "$archive"
main_window >/dev/null

# 1. A whole extraction with progress: when the dialog appears, how often
# its picture changes, how long the whole takes.
best_window=""
for round in 1 2; do
  start_extract_all "$FILES/out"
  t0="$(now)"
  xdotool key Return
  dialog=""
  while [ -z "$dialog" ]; do
    dialog="$(progress_window)"
    [ -n "$dialog" ] && break
    [ "$(elapsed "$t0" "$(now)" | cut -d. -f1)" -ge 30 ] && die "no progress dialog within 30 s"
  done
  t_dialog="$(now)"
  [ "$round" -eq 1 ] && shot progress-dialog
  samples=0 changes=0 last=""
  while true; do
    sum="$(import -window "$dialog" rgb:- 2>/dev/null | md5sum | cut -c1-32)" || break
    [ -n "$(progress_window)" ] || break
    samples=$((samples + 1))
    if [ -n "$last" ] && [ "$sum" != "$last" ]; then changes=$((changes + 1)); fi
    last="$sum"
  done
  t_gone="$(now)"
  for _ in $(seq 100); do [ -z "$(progress_window)" ] && break; sleep 0.05; done
  size="$(find "$FILES/out" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')"
  [ "$size" -eq "$total" ] || fail "the window extracted $size bytes, not $total"
  run="$(elapsed "$t0" "$t_gone")"
  running="$(elapsed "$t_dialog" "$t_gone")"
  echo "window round $round: dialog after $(elapsed "$t0" "$t_dialog") s;" \
    "$changes picture changes in $samples grabs over $running s" \
    "($(echo "$changes $running" | awk '{ printf "%.1f", $1 / $2 }') a second," \
    "$(echo "$samples $running" | awk '{ printf "%.1f", $1 / $2 }') grabs a second);" \
    "whole extraction $run s"
  if [ -z "$best_window" ] || awk "BEGIN { exit !($run < $best_window) }"; then best_window="$run"; fi
  rm -rf "$FILES/out"
done

# 2. Without progress, the same engine in the shell tool.
best_tool=""
for round in 1 2; do
  run="$(tool_seconds)"
  echo "kobiki-lha round $round: $run s"
  if [ -z "$best_tool" ] || awk "BEGIN { exit !($run < $best_tool) }"; then best_tool="$run"; fi
done
echo "throughput with progress / without: $(echo "$best_tool $best_window" |
  awk '{ printf "%.1f %%", 100 * $1 / $2 }') (best of two: window $best_window s," \
  "kobiki-lha $best_tool s, $((total >> 20)) MiB)"

# 3. Cancel in the middle (about 1.5 s into the run): Escape on the dialog.
for when in 0.7 1.5; do
  start_extract_all "$FILES/out"
  xdotool key Return
  dialog=""
  for _ in $(seq 600); do dialog="$(progress_window)"; [ -n "$dialog" ] && break; sleep 0.01; done
  [ -n "$dialog" ] || die "no progress dialog for the cancel"
  sleep "$when"
  focus "$dialog"
  t0="$(now)"
  xdotool key Escape
  while [ -n "$(progress_window)" ]; do :; done
  t1="$(now)"
  [ "$when" = 1.5 ] && shot progress-cancelled
  sleep 0.3
  no_message_box "after キャンセル"
  files="$(cd "$FILES/out" && find . -type f -printf '%p:%s ' | LC_ALL=C sort)"
  echo "cancel $when s after the dialog: gone $(elapsed "$t0" "$t1") s after Escape; left: $files"
  for f in "$FILES"/out/*; do
    [ -f "$f" ] || continue
    [ "$(stat -c %s "$f")" -eq $((256 << 20)) ] || fail "a partial entry stayed: $f"
  done
  rm -rf "$FILES/out"
done
end_program
finish
