#!/usr/bin/env bash
# Installs what building, testing and the demo need: Debian packages and the
# npm packages of package.json. Quick when everything is there already.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ make pkg-config binutils libgtest-dev libbenchmark-dev clang
  libfreetype-dev libfontconfig-dev fontconfig nlohmann-json3-dev python3-fonttools
  php-cli php-fpm php-sqlite3 nginx chromium util-linux
  libwxgtk3.2-dev libgtk-3-dev xvfb xauth xdg-utils imagemagick xdotool
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# Node.js may come from elsewhere than Debian, with its own npm.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
