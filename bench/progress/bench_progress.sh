#!/bin/bash
# Progress figures of a 1 GB extraction (全解凍) in the real window under
# Xvfb, driven as a person does it (Alt+F A, a folder typed, Enter):
#   - when the progress dialog appears after Enter (aim: 0.5 to 0.6 s);
#   - how often the bar moves (aim: 5 a second at least), sampled by
#     grabbing the dialog as fast as the X server allows;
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

# One whole 全解凍 with progress: when the dialog appears and how long the
# whole takes; with "grab", also how often the bar moves. Sets $run.
window_round() {
  local grab="$1" dialog t0 t_dialog t_gone samples running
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
  rm -rf "$WORK/grabs" && mkdir -p "$WORK/grabs"
  samples=0
  if [ "$grab" = grab ]; then
    shot progress-dialog
    # Grabs of the dialog, kept for afterwards so that looking at them does
    # not slow the grabbing.
    while true; do
      # A grab of a window that goes away meanwhile may never return.
      timeout 1 import -window "$dialog" "ppm:$WORK/grabs/$samples.ppm" 2>/dev/null || true
      [ -n "$(progress_window)" ] || break
      if [ -s "$WORK/grabs/$samples.ppm" ]; then samples=$((samples + 1)); fi
    done
  else
    while [ -n "$(progress_window)" ]; do sleep 0.02; done
  fi
  t_gone="$(now)"
  local size
  size="$(find "$FILES/out" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')"
  [ "$size" -eq "$total" ] || fail "the window extracted $size bytes, not $total"
  run="$(elapsed "$t0" "$t_gone")"
  running="$(elapsed "$t_dialog" "$t_gone")"
  echo "window ($grab): dialog after $(elapsed "$t0" "$t_dialog") s;" \
    "whole extraction $run s, $(echo "$total $run" | awk '{ printf "%.0f", $1 / $2 / 1048576 }') MiB/s"
  rm -rf "$FILES/out"
  [ "$grab" = grab ] || return 0
  # The bar's filled length in each grab: the highlight-coloured pixels of
  # the line through the bar (the line with most of them in the last grab).
  bar_lengths() {
    convert "$1" ${2:+-crop "10000x1+0+$2" +repage} txt:- 2>/dev/null | awk -F'[,:() ]+' '
      /^[0-9]/ { if ($5 + 0 > 150 && $5 + 0 > $3 + 60) n[$2]++ }
      END { for (y in n) print y, n[y] }'
  }
  local bar_y moves=0 last="" length i
  bar_y="$(bar_lengths "$WORK/grabs/$((samples - 1)).ppm" | sort -k2 -n | tail -n1 | cut -d' ' -f1)"
  for i in $(seq 0 $((samples - 1))); do
    length="$(bar_lengths "$WORK/grabs/$i.ppm" "$bar_y" | cut -d' ' -f2)"
    if [ -n "$last" ] && [ "$length" != "$last" ]; then moves=$((moves + 1)); fi
    last="$length"
  done
  echo "  the bar moved $moves times in $samples grabs over $running s" \
    "($(echo "$moves $running" | awk '{ printf "%.1f", $1 / $2 }') a second," \
    "grabbed $(echo "$samples $running" | awk '{ printf "%.1f", $1 / $2 }') times a second)"
}

# 1. When the dialog appears and how often the bar moves.
window_round grab

# 2. Throughput: the window with progress against the same engine in the
# shell tool without (standard error not a terminal), alternately, with
# nothing grabbing the screen meanwhile.
best_window="" best_tool=""
for _ in 1 2; do
  window_round plain
  if [ -z "$best_window" ] || awk "BEGIN { exit !($run < $best_window) }"; then best_window="$run"; fi
  run="$(tool_seconds)"
  echo "kobiki-lha: $run s"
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
