#!/usr/bin/env bash
# Builds the extension and the stand-in host, publishes the demo project and
# serves it on 127.0.0.1; the address is the last line before the request log.
# Usage: scripts/demo.sh [--port N] [--dir DIR] (port 8080 unless given).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh demo
mkdir -p build
log=build/demo-build.log
echo "Building (log: $log)"
# The build's percentages as they come, instead of a minute and more of
# silence: grep passes each line on at once, and the shell's own loop drops
# repeats without the buffering of uniq, sed or mawk in a pipe.
progress() {
  local line last=""
  { grep --line-buffered -oE '^\[ *[0-9]+%\]' || true; } | while IFS= read -r line; do
    [ "$line" = "$last" ] || echo "  $line"
    last=$line
  done
}
if ! { cmake --preset default && cmake --build --preset default --target adorio-host user_guide; } 2>&1 |
  tee "$log" | progress; then
  tail -n 40 "$log"
  echo "The build failed; the whole log is $log" >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ]; then
  exec build/adorio-host demo "$@"
fi

# With a desktop, the designer opens on the demo project beside the served site.
dir=build/demo
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
  [ "${args[i]}" = "--dir" ] && dir=${args[i + 1]}
done
said=$(mktemp)
build/adorio-host demo "$@" > >(tee "$said") &
site=$!
trap 'kill "$site" 2>/dev/null || true; rm -f "$said"' EXIT
# The designer opens only once the site answers: a port in use stops the demo.
url=
for _ in $(seq 200); do
  url=$(grep -m1 '^http://' "$said" || true)
  [ -n "$url" ] && break
  kill -0 "$site" 2>/dev/null || break
  sleep 0.1
done
[ -n "$url" ] || { wait "$site"; exit $?; }
port=${url#http://127.0.0.1:}
port=${port%/}
until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
  kill -0 "$site" 2>/dev/null || { wait "$site"; exit $?; }
  sleep 0.1
done
build/adorio-host design "$dir/demo.prj" >/dev/null 2>&1 &
wait "$site"
