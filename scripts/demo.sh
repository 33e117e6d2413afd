#!/usr/bin/env bash
# Builds the extension and the stand-in host, publishes the demo project and
# serves it on 127.0.0.1; the address is the last line before the request log.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh demo
mkdir -p build
log=build/demo-build.log
echo "Building (log: $log)"
if ! { cmake --preset default && cmake --build --preset default --target adorio-host; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "The build failed; the whole log is $log" >&2
  exit 1
fi
exec build/adorio-host demo "$@"
