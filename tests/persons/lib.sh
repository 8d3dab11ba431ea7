# shellcheck shell=bash
# Shared by the person-level tests: each runs as
#   <test>.sh <build folder>
# and drives build/kobiki as a person does, with keys and clicks sent by
# xdotool to the real window and the real Qt dialogs, on an X server of its
# own (so tests running side by side never type into each other's windows).
# Everything the program may touch lives in a private folder ($WORK); the
# program's own settings and the desktop's live apart from it ($ENVDIR), so
# a comparison of $FILES before and after shows exactly what a command
# wrote.
set -eu
BUILD="$(cd "$1" && pwd)"
KOBIKI="$BUILD/kobiki"
NAME="$(basename "$0" _test.sh)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/kobiki-person-XXXXXX")"
FILES="$WORK/files"
ENVDIR="$WORK/env"
FAKES="$WORK/fakes"
RECORD="$WORK/record"
mkdir -p "$FILES" "$ENVDIR/home" "$ENVDIR/data/applications" "$ENVDIR/config" \
  "$ENVDIR/runtime" "$FAKES" "$RECORD"
chmod 700 "$ENVDIR/runtime"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Sets VIEWED to the file the recording PROGRAM ($2) was asked to open,
# with the words PREFIX ($3) before it, after WHAT ($1), and checks it is
# in TMP and is lhasa's extraction of the same entry.
viewed_by() {
  started="$(cat "$RECORD/$2" 2>/dev/null)" || true
  case "$started" in
    "$3<$TMP/"*">") ;;
    *) fail "$1 started $2 as '$started'" ;;
  esac
  VIEWED="${started#"$3"<}"
  VIEWED="${VIEWED%>}"
  [ -f "$VIEWED" ] && cmp -s "$VIEWED" "$WORK/reference/${VIEWED##*/}" ||
    fail "the file viewed after $1, '$VIEWED', is not lhasa's"
}
# The same for the file handed to the desktop's editor through gio.
viewed_by_gio() {
  viewed_by "$1" gio "<launch><$ENVDIR/data/applications/recording-editor.desktop>"
}
# Stops the test at once: what follows depends on this step.
die() {
  echo "FAIL: $*" >&2
  shot "$NAME-failed"
  exit 1
}

KOBIKI_PID=""
XVFB_PID=""
cleanup() {
  if [ -n "$KOBIKI_PID" ] && kill -0 "$KOBIKI_PID" 2>/dev/null; then
    kill "$KOBIKI_PID" 2>/dev/null || true
    sleep 0.3
    kill -9 "$KOBIKI_PID" 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# An X server of our own: Xvfb picks a free display itself and tells which
# (-displayfd), so no two tests race for one number.
start_display() {
  exec 9>"$WORK/display"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 9>&-
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || { cat "$WORK/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(head -n1 "$WORK/display")"
  export DISPLAY
  for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "FAIL: display $DISPLAY does not answer" >&2
  exit 1
}

# A desktop of nobody's: no settings of the person running the tests, the
# editors replaced by stand-ins that record how they were started.
private_desktop() {
  export HOME="$ENVDIR/home" XDG_CONFIG_HOME="$ENVDIR/config" XDG_DATA_HOME="$ENVDIR/data"
  export XDG_RUNTIME_DIR="$ENVDIR/runtime" XDG_DATA_DIRS="$ENVDIR/data:/usr/share"
  unset XDG_CURRENT_DESKTOP DESKTOP_SESSION DBUS_SESSION_BUS_ADDRESS TMP TMPDIR
  export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
  # One line per start: the arguments, each in <>.
  for program in x-terminal-emulator gio; do
    cat >"$FAKES/$program" <<EOS
#!/bin/sh
line=""
for a in "\$@"; do line="\$line<\$a>"; done
echo "\$line" >>"$RECORD/$program"
EOS
    chmod +x "$FAKES/$program"
  done
  cat >"$FAKES/xdg-mime" <<EOS
#!/bin/sh
echo "\$*" >>"$RECORD/xdg-mime"
[ "\$*" = "query default text/plain" ] && echo recording-editor.desktop
exit 0
EOS
  chmod +x "$FAKES/xdg-mime"
  printf '[Desktop Entry]\nType=Application\nName=Recording editor\nExec=true %%f\n' \
    >"$ENVDIR/data/applications/recording-editor.desktop"
  export PATH="$FAKES:$PATH"
}

start_display
private_desktop

# The screen as a person sees it, into the build folder.
shot() {
  import -window root "$BUILD/person-$1.png" 2>/dev/null || true
}

# Starts kobiki in folder $1 with the remaining arguments.
start_kobiki() {
  local folder="$1"
  shift
  (cd "$folder" && exec "$KOBIKI" "$@") >"$WORK/kobiki.out" 2>&1 &
  KOBIKI_PID=$!
}

# The visible window whose title matches the regular expression $1.
wait_window() {
  local window=""
  for _ in $(seq 150); do
    window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1)" || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || die "no window titled '$1' came up"
  echo "$window"
}

# Until no visible window's title matches $1.
wait_gone() {
  for _ in $(seq 150); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  die "the window titled '$1' stayed"
}

# Gives the keyboard to window $1 (there is no window manager to do it),
# with the pointer over it, and waits until the server says it has it.
focus() {
  local window="$1"
  for _ in $(seq 20); do
    timeout 3 xdotool windowfocus --sync "$window" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && { sleep 0.2; return 0; }
    sleep 0.1
  done
  die "window $window does not take the keyboard"
}

keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 120 -- "$1"; sleep 0.3; }

MAIN_TITLE='^Kobiki Ver\.97\.04$'
main_window() { wait_window "$MAIN_TITLE"; }

# The main window's menu item with access letter $1 (Alt+F, then it).
menu() {
  focus "$(main_window)"
  keys alt+f
  sleep 0.3
  keys "$1"
}

# The text in the file name field of the dialog that has the keyboard: all
# of it selected and copied, as a person checks what they typed.
field_text() {
  keys ctrl+a ctrl+c
  xclip -o -selection clipboard 2>/dev/null || true
}

# What the program put on the clipboard, once it holds text matching $1.
clipboard_matching() {
  local text=""
  for _ in $(seq 50); do
    text="$(xclip -o -selection clipboard 2>/dev/null)" || true
    if printf '%s\n' "$text" | grep -q -- "$1"; then
      printf '%s\n' "$text"
      return 0
    fi
    sleep 0.1
  done
  printf '%s\n' "$text"
  return 1
}

# Clicks (with optional modifier $3) at x=$1 y=$2 of the main window.
click_at() {
  local window
  window="$(main_window)"
  if [ -n "${3:-}" ]; then xdotool keydown "$3"; fi
  timeout 5 xdotool mousemove --window "$window" --sync "$1" "$2" click 1
  if [ -n "${3:-}" ]; then xdotool keyup "$3"; fi
  sleep 0.3
}

# Row $1 (from 0) of the list: its centre, in the main window's coordinates.
# Rows are lines of the list's font, whatever fonts the machine has, so
# they are found on the screen once: the list's first line is the top of
# row 0; a click there selects it, and the band the highlight paints is
# one row's height.
ROW_TOP=""
ROW_HEIGHT=""
LIST_X=60
# "y inlist anyblue" for each line of a strip across the list: inlist when
# most of the line is the list's (white, or a highlight), not the window's
# grey or a frame.
strip_lines() {
  local window="$1"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "40x400+$((X + 40))+$Y" "$WORK/strip.txt" 2>/dev/null
  convert "$WORK/strip.txt" -depth 8 txt:- | awk -F'[,:() ]+' '
    /^[0-9]/ { y = $2; r = $3 + 0; g = $4 + 0; b = $5 + 0
      if (y > max) max = y
      isblue = (b > 150 && b > r + 60)
      bright = (r >= 225 && g >= 225 && b >= 225 && !(r == 239 && g == 239 && b == 239))
      if (isblue || bright) inlist[y]++
      if (isblue) blue[y] = 1
    }
    END { for (y = 0; y <= max; y++) print y, (inlist[y] >= 30 ? 1 : 0), (blue[y] ? 1 : 0) }'
}
measure_rows() {
  [ -n "$ROW_HEIGHT" ] && return 0
  local window top band
  window="$(main_window)"
  focus "$window"
  xdotool mousemove 1270 1010
  sleep 0.3
  top="$(strip_lines "$window" | awk '$1 > 20 && $2 == 1 { print $1; exit }')"
  [ -n "$top" ] || die "cannot find the list on the screen"
  timeout 5 xdotool mousemove --window "$window" --sync "$LIST_X" $((top + 3)) click 1
  sleep 0.4
  band="$(strip_lines "$window" | awk '
    $3 == 1 && start == "" { start = $1 }
    $3 == 0 && start != "" { print start, $1 - start; exit }')"
  [ -n "$band" ] || die "cannot find the selected first row on the screen"
  ROW_TOP="${band% *}"
  ROW_HEIGHT="${band#* }"
  [ "$ROW_HEIGHT" -ge 8 ] && [ "$ROW_HEIGHT" -le 60 ] || die "a row $ROW_HEIGHT pixels high?"
}
row_y() { echo $((ROW_TOP + ROW_HEIGHT * $1 + ROW_HEIGHT / 2)); }
click_row() {
  measure_rows
  click_at "$LIST_X" "$(row_y "$1")" "${2:-}"
}
double_click_row() {
  measure_rows
  timeout 5 xdotool mousemove --window "$(main_window)" --sync "$LIST_X" "$(row_y "$1")" \
    click --repeat 2 --delay 80 1
  sleep 0.5
}

# No message box "err" (or any other) is up.
no_message_box() {
  if xdotool search --onlyvisible --name '^Kobiki$' >/dev/null 2>&1; then
    shot "$NAME-message"
    fail "a message box is up: $1"
    keys Return
  fi
}

# Ends the program as a person does: ﾌｧｲﾙ, 終了. It must end, and end well.
end_program() {
  menu x
  for _ in $(seq 100); do
    kill -0 "$KOBIKI_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$KOBIKI_PID" 2>/dev/null; then
    fail "kobiki did not end after 終了"
    return 0
  fi
  local status=0
  wait "$KOBIKI_PID" || status=$?
  KOBIKI_PID=""
  [ "$status" -eq 0 ] || fail "kobiki ended with status $status"
}

# Every file, folder and link below $1, with the size of each file.
tree_of() {
  (cd "$1" && find . -printf '%y %s %p\n' | LC_ALL=C sort)
}

# What lhasa extracts from archive $1 (entries $3... or all) into folder $2.
lhasa_extract() {
  local archive="$1" folder="$2"
  shift 2
  mkdir -p "$folder"
  lhasa xfw="$folder" "$archive" "$@" >/dev/null 2>&1 || true
  # lhasa writes the stored Shift-JIS names as they are; in UTF-8 they
  # compare with what the program wrote.
  local path base name
  while IFS= read -r -d '' path; do
    base="${path##*/}"
    name="$(printf '%s' "$base" | iconv -f SHIFT_JIS -t UTF-8 2>/dev/null)" || continue
    [ "$name" = "$base" ] || mv "$path" "${path%/*}/$name"
  done < <(find "$folder" -mindepth 1 -depth -print0)
}

# The names lhasa lists in archive $1, one a line, sorted.
lhasa_names() {
  # The name column starts after the five fixed columns (51 characters).
  lhasa l "$1" | awk '/^-----/ { n++; next } n == 1' | cut -c52- | LC_ALL=C sort
}

# Folder $1 holds the same files with the same bytes as folder $2.
same_files() {
  diff -r "$1" "$2" >"$WORK/diff" 2>&1 || { fail "$3: $(head -c 600 "$WORK/diff")"; return 0; }
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
