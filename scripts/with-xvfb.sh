#!/usr/bin/env bash
# Runs a command on a private virtual display of its own, so that window
# tests can run in parallel, in CI and from a terminal without a desktop.
set -euo pipefail

number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$number_file"' EXIT

for _ in $(seq 100); do
  [ -s "$number_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "with-xvfb: Xvfb did not start" >&2; exit 2; }
  sleep 0.05
done
[ -s "$number_file" ] || { echo "with-xvfb: Xvfb did not start within 5 s" >&2; exit 2; }

export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
unset WAYLAND_DISPLAY
"$@"
