#!/usr/bin/env bash
# Every tracked C++ file is as clang-format writes it under the project's .clang-format.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
