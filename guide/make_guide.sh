#!/usr/bin/env bash
# Prints the user guide to PDF with headless Chromium.
# Usage: make_guide.sh GUIDE.html PICTURES_FOLDER OUTPUT.pdf
set -euo pipefail
html=$1 pictures=$2 pdf=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$html" "$work/guide.html"
cp -r "$pictures" "$work/pictures"

chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || { echo "make_guide: chromium is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
       --disable-sync --user-data-dir="$work/profile" --no-pdf-header-footer --print-to-pdf="$work/guide.pdf")
# Chromium refuses to start as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
timeout 120 "$chromium" "${flags[@]}" "file://$work/guide.html" >"$work/chromium.log" 2>&1 ||
  { cat "$work/chromium.log" >&2; exit 1; }
[ -s "$work/guide.pdf" ] || { echo "make_guide: chromium wrote no PDF" >&2; exit 1; }
mv "$work/guide.pdf" "$pdf"
