#!/usr/bin/env bash
# adorio-host edit, driven by real key presses on a virtual display:
# OK saves what was typed, Escape saves nothing, Help opens the guide beside
# the library, or says that nothing could. Usage: edit_command_test.sh ADORIO_HOST ADORIO_LIBRARY
set -euo pipefail
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A library named as the 64-bit designer names it, its guide beside it.
cp "$2" "$work/adorio.pwx64"
echo '%PDF-1.4' >"$work/adorio.pdf"
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s" "$1" >"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
run() { "$host" --library "$work/adorio.pwx64" "$@"; }

fail() { echo "edit_command_test: $*" >&2; exit 1; }

# Opens the sheet on Adorio1, runs the given keys (a command line), waits for it to close.
edit_with_keys() {
  run edit "$work/site.prj" Adorio1 &
  local editor=$!
  timeout 20 xdotool search --sync --name '^Adorio$' >/dev/null || fail "no sheet appeared"
  sleep 0.5
  eval "$1"
  wait "$editor" || fail "edit failed"
}

run new "$work/site.prj"
run add "$work/site.prj" >/dev/null
cp "$work/site.prj" "$work/before.prj"

edit_with_keys "xdotool type --delay 20 Hearts; xdotool key Escape"
cmp -s "$work/site.prj" "$work/before.prj" || fail "Cancel changed the project"

edit_with_keys "xdotool key alt+h; sleep 1; xdotool key Escape"
for _ in $(seq 50); do [ -e "$work/opened" ] && break; sleep 0.1; done
[ "$(cat "$work/opened" 2>/dev/null)" = "$work/adorio.pdf" ] || fail "Help did not open $work/adorio.pdf"

# Without a program to open it, the host says so and shows the path to copy.
printf '#!/bin/sh\nexit 3\n' >"$work/bin/xdg-open"
edit_with_keys "xdotool key alt+h; timeout 10 xdotool search --sync --name '^Cannot open the user guide$' >/dev/null || fail 'no message said that the guide cannot be opened'; xdotool key Return; sleep 0.5; xdotool key Escape"
printf '#!/bin/sh\nprintf "%%s" "$1" >"%s/opened"\n' "$work" >"$work/bin/xdg-open"

edit_with_keys "xdotool type --delay 20 Hearts; xdotool key Return"
run show "$work/site.prj" Adorio1 | grep -qx 'LikesText=Hearts' || fail "OK did not save the typed label"

# An edit of another button made while the sheet is open is kept.
run add "$work/site.prj" >/dev/null
edit_with_keys "run set '$work/site.prj' Adorio2 LikesText=Stars; xdotool type --delay 20 Red; xdotool key Return"
run show "$work/site.prj" Adorio1 | grep -qx 'LikesText=Red' || fail "OK did not save the second label"
run show "$work/site.prj" Adorio2 | grep -qx 'LikesText=Stars' || fail "the edit made while the sheet was open was lost"
echo "edit_command_test: passed"
