#!/usr/bin/env bash
# adorio-host design without a project, as a desktop menu starts it, driven
# by real key presses on a virtual display: an untitled page, whose Save asks
# for a name, and File > Close. Usage: design_command_test.sh ADORIO_HOST ADORIO_LIBRARY
set -euo pipefail
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

fail() { echo "design_command_test: $*" >&2; exit 1; }

cd "$work"
"$host" --library "$2" design 2>"$work/err" &
designer=$!
timeout 20 xdotool search --sync --name '^untitled - Adorio designer$' >/dev/null || fail "no untitled page: $(cat "$work/err")"
sleep 0.5
[ -n "${ADORIO_SCREENSHOTS:-}" ] && import -window root "$ADORIO_SCREENSHOTS/designer-untitled.png"
xdotool key ctrl+shift+b
timeout 30 xdotool search --sync --name '^untitled \* - Adorio designer$' >/dev/null || fail "no button was placed"
xdotool key ctrl+s
chooser=$(timeout 30 xdotool search --sync --name '^Save project as$' | head -1) || fail "Save asked for no name"
sleep 1  # the chooser takes the keys once it has drawn
xdotool windowfocus --sync "$chooser"
xdotool key --window "$chooser" ctrl+a
xdotool type --window "$chooser" --delay 40 "$work/named.prj"
sleep 0.5
xdotool key --window "$chooser" Return
for _ in $(seq 150); do [ -e "$work/named.prj" ] && break; sleep 0.1; done
[ -e "$work/named.prj" ] || fail "Save wrote no project"
timeout 30 xdotool search --sync --name '^named\.prj - Adorio designer$' >/dev/null || fail "the title does not name the project: $(xdotool search --name 'Adorio designer' getwindowname %@ 2>&1)"
xdotool key ctrl+w
timeout 30 tail --pid="$designer" -f /dev/null || fail "File > Close did not close the window"
wait "$designer" || fail "design exited with $?: $(cat "$work/err")"
[ "$("$host" --library "$2" show "$work/named.prj" | grep -c '^\[Adorio')" = 1 ] || fail "the saved project does not hold the button"
echo "design_command_test: passed"
