#!/bin/bash
# After an installation, the desktop takes Kobiki as the default for LHA
# archives, and `gio open` (a file manager's double-click) opens the
# installed program's window on the archive: on a file named *.lzh, and on
# one the desktop recognises by its content only. Runs its own X server
# (xvfb-run -a) and a private XDG world: the prefix's data first, then
# /usr/share for the base MIME data.
. "$(dirname "$0")/lib.sh"

prefix="$WORK/prefix"
install_to "$prefix"

mkdir -p "$WORK/data" "$WORK/config" "$WORK/config-dirs" "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export XDG_DATA_DIRS="$prefix/share:/usr/share"
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_CONFIG_DIRS="$WORK/config-dirs"
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" TMPDIR="$WORK/runtime"
export PATH="$prefix/bin:$PATH"
# No desktop of its own: xdg-mime and gio follow the XDG rules alone.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION XDG_SESSION_DESKTOP
unset DBUS_SESSION_BUS_ADDRESS TMP
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"

# The desktop database alone makes Kobiki the default: no mimeapps.list.
for type in application/x-lzh-compressed application/x-lha; do
  default="$(xdg-mime query default "$type")"
  [ "$default" = "$APP_ID.desktop" ] || fail "xdg-mime's default for $type is '$default'"
done
[ -e "$WORK/config/mimeapps.list" ] && fail "something wrote a mimeapps.list"

echo "read me" >"$WORK/readme.txt"
mkdir "$WORK/archives"
"$prefix/bin/kobiki-lha" a "$WORK/archives/some.lzh" "$WORK/readme.txt" >/dev/null
cp "$WORK/archives/some.lzh" "$WORK/archives/by-content"
for file in some.lzh by-content; do
  type="$(gio info -a standard::content-type "$WORK/archives/$file" | sed -n 's/^ *standard::content-type: //p')"
  [ "$type" = application/x-lha ] || fail "gio takes $file for '$type'"
done

# Inside the X server: open each archive as a file manager would, find the
# window that came up, check whose it is and what it shows, end it.
cat >"$WORK/open.sh" <<'EOS'
set -u
prefix="$1" archive="$2" shot="$3"
export QT_QPA_PLATFORM=xcb
gio open "$archive" || { echo "gio open failed" >&2; exit 1; }
window=""
# Generous: a loaded machine can take many seconds to start a Qt program.
for _ in $(seq 600); do
  window="$(xdotool search --onlyvisible --name '^Kobiki Ver\.97\.04$' 2>/dev/null | head -n1)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no Kobiki window came up" >&2; exit 1; }
pid="$(xdotool getwindowpid "$window")"
status=0
exe="$(readlink "/proc/$pid/exe")"
[ "$exe" = "$prefix/bin/kobiki" ] || { echo "the window belongs to $exe" >&2; status=1; }
arguments="$(tr '\0' ' ' <"/proc/$pid/cmdline")"
[ "$arguments" = "kobiki --open $archive " ] || { echo "started as: $arguments" >&2; status=1; }
# The listing goes to the clipboard as the archive opens.
listing=""
for _ in $(seq 50); do
  listing="$(xclip -o -selection clipboard 2>/dev/null)" && [ -n "$listing" ] && break
  sleep 0.1
done
echo "$listing" | grep -q " readme.txt$" || { echo "the clipboard holds: $listing" >&2; status=1; }
if command -v import >/dev/null; then import -window root "$shot" 2>/dev/null || true; fi
kill "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { echo "kobiki $pid did not end" >&2; kill -9 "$pid"; status=1; }
exit $status
EOS
for file in some.lzh by-content; do
  # Away from the display numbers the other X tests start from.
  xvfb-run -a -n $((100 + RANDOM % 400)) -s "-screen 0 800x600x24" \
    bash "$WORK/open.sh" "$prefix" "$WORK/archives/$file" "$BUILD/packaging/file-manager-open-$file.png" ||
    fail "gio open $file did not show the installed Kobiki on it"
done
finish
