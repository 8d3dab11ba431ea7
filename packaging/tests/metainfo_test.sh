#!/bin/bash
# The installed AppStream metainfo passes appstreamcli validate --no-net
# with no error, warning or info, and describes the desktop entry it
# sits beside.
. "$(dirname "$0")/lib.sh"

install_to "$WORK/prefix"
metainfo="$WORK/prefix/share/metainfo/$APP_ID.metainfo.xml"

if ! report="$(appstreamcli validate --no-net "$metainfo" 2>&1)"; then
  fail "appstreamcli validate failed: $report"
fi
# Pedantic notes are not shown without --pedantic; the id's capitals are one.
echo "$report" | grep -E '^[EWI]:' >&2 && fail "appstreamcli reports the issues above"

tag() { sed -n "s|^ *<$1>\(.*\)</$1>$|\1|p" "$metainfo" | head -n1; }
[ "$(tag id)" = "$APP_ID" ] || fail "id is '$(tag id)'"
[ "$(tag metadata_license)" = "CC0-1.0" ] || fail "metadata_license is '$(tag metadata_license)'"
[ "$(tag project_license)" = "MIT" ] || fail "project_license is '$(tag project_license)'"
launchable="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
[ -f "$WORK/prefix/share/applications/$launchable" ] || fail "launchable '$launchable' is not installed"
grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "no release $VERSION"
grep -q "<screenshot" "$metainfo" && fail "a screenshot is listed"
finish
