#!/usr/bin/env bash
# adorio-host design zoomed to 200 %, the page larger than the window: its
# scrollbars show beside the page while the pointer is elsewhere, instead of
# GTK's overlay scrollbars that fade away until one scrolls.
# Usage: design_scrollbars_test.sh ADORIO_HOST
set -euo pipefail
host=$1
work=$(mktemp -d)
designer=""
trap '[ -n "$designer" ] && kill "$designer" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "design_scrollbars_test: $*" >&2; exit 1; }

"$host" new "$work/site.prj"
"$host" add "$work/site.prj" >/dev/null
"$host" design "$work/site.prj" &
designer=$!
window=$(timeout 20 xdotool search --sync --name 'Adorio designer' | head -1) || fail "no designer window appeared"
sleep 0.5
xdotool mousemove --window "$window" 400 300 click 1
xdotool key ctrl+equal ctrl+equal
# Away from the window, and past the second after which overlay scrollbars fade.
xdotool mousemove 0 1000
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window "$window" "$work/window.png"
# A strip just inside the right edge, halfway down the page: the vertical
# scrollbar's slider, not the page's white.
mean=$(convert "$work/window.png" -crop "8x200+$((WIDTH - 12))+150" +repage -colorspace Gray -format '%[fx:mean]' info:)
awk -v mean="$mean" 'BEGIN { exit !(mean < 0.9) }' || fail "no scrollbar shows at 200 % (the strip's mean grey is $mean)"
echo "ok: design_scrollbars"
