#!/usr/bin/env bash
# Runs a window test and fails it on any Gtk-CRITICAL or Gtk-WARNING on its
# stderr, which GTK prints for a widget laid out at a negative size and the
# test itself cannot see. Usage: no_gtk_complaints.sh COMMAND [ARGUMENTS...]
set -uo pipefail
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$@" 2> >(tee "$errors" >&2)
status=$?
wait
if grep -E 'Gtk-(CRITICAL|WARNING)' "$errors" >/dev/null; then
  echo "no_gtk_complaints: GTK complained on stderr:" >&2
  grep -E 'Gtk-(CRITICAL|WARNING)' "$errors" >&2
  exit 1
fi
exit "$status"
