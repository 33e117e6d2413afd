#!/bin/sh
# The update endpoint as the build puts it together, from the sources of another revision, for
# the benchmarks to compare: bench/site/endpoint_at.sh REV OUT.php
set -eu
rev=$1
out=$2
# A revision from before the endpoint had sources by concern holds it whole.
if ! git show "$rev:site/CMakeLists.txt" | grep -q '^set(endpoint_parts'; then
  git show "$rev:site/adorio_update.php" > "$out"
  exit 0
fi
parts_dir=$(mktemp -d)
trap 'rm -rf "$parts_dir"' EXIT
# The parts in the order that revision's site/CMakeLists.txt lists them.
parts=$(git show "$rev:site/CMakeLists.txt" | sed -n '/^set(endpoint_parts/,/)/p' | tr -s ' ()\n' ' ' |
  sed 's/^ *set endpoint_parts //')
list=""
for part in $parts; do
  git show "$rev:site/endpoint/$part" > "$parts_dir/$part"
  list="$list${list:+,}$parts_dir/$part"
done
cmake "-DPARTS=$list" "-DOUTPUT=$out" -P "$(git rev-parse --show-toplevel)/site/assemble_endpoint.cmake"
