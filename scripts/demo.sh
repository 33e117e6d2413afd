#!/usr/bin/env bash
# Builds everything, publishes the demo project and serves it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
exec build/adorio-host demo "$@"
