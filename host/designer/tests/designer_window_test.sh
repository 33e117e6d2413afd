#!/usr/bin/env bash
# adorio-host design, driven by real key presses on a virtual display:
# zoomed to 200 %, the page larger than the window, its scrollbars show while
# the pointer is elsewhere (GTK's overlay scrollbars would have faded away);
# Enter on the question about a file changed meanwhile cancels, overwriting
# nothing. Usage: designer_window_test.sh ADORIO_HOST
set -euo pipefail
host=$1
work=$(mktemp -d)
designer=""
trap '[ -n "$designer" ] && kill "$designer" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "designer_window_test: $*" >&2; exit 1; }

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

# A second button placed here, the file changed meanwhile: Save asks, and Enter answers.
# (The keys go where the pointer is: no window manager hands out the keyboard.)
xdotool mousemove --window "$window" 400 300
xdotool key ctrl+0 ctrl+shift+b
"$host" set "$work/site.prj" Adorio1 LikesText=Elsewhere
xdotool key ctrl+s
sleep 1.5
question=$(xdotool search --onlyvisible --name 'Adorio designer' | grep -vx "$window" | tail -1) ||
  fail "no question appeared"
xdotool windowfocus --sync "$question"
xdotool key --window "$question" Return
sleep 1
xdotool search --onlyvisible --name 'Adorio designer' | grep -qx "$question" && fail "Enter left the question open"
[ "$("$host" show "$work/site.prj" Adorio1 | grep '^LikesText=')" = LikesText=Elsewhere ] ||
  fail "Enter overwrote the change made meanwhile"
[ "$(grep -c '^button ' "$work/site.prj")" -eq 1 ] || fail "Enter saved the page shown over the file"
echo "ok: designer_window"
