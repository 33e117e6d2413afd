#!/usr/bin/env bash
# Builds the extension and the stand-in host, publishes the demo project and
# serves it on 127.0.0.1; the address is the last line before the request log.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh demo
mkdir -p build
log=build/demo-build.log
echo "Building (log: $log)"
if ! { cmake --preset default && cmake --build --preset default --target adorio-host user_guide; } >"$log" 2>&1; then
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
build/adorio-host demo "$@" &
site=$!
trap 'kill "$site" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -f "$dir/site/index.html" ] && break
  kill -0 "$site" 2>/dev/null || break
  sleep 0.1
done
[ -f "$dir/demo.prj" ] && build/adorio-host design "$dir/demo.prj" >/dev/null 2>&1 &
wait "$site"
