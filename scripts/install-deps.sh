#!/usr/bin/env bash
# Installs what the demo needs (scripts/install-deps.sh demo) or what the
# tests and benchmarks need as well (scripts/install-deps.sh test, the
# default): Debian packages with apt-get, through sudo when not root, and the
# npm packages of package.json. Quick when everything is there already.
set -euo pipefail
cd "$(dirname "$0")/.."

# Building adorio-host, the extension, its font library and user guide, and serving a site with PHP.
demo_packages=(
  cmake g++ make pkg-config libgtest-dev libcli11-dev
  libfreetype-dev libfontconfig-dev fontconfig python3-fonttools libcurl4-openssl-dev
  php-cli libwxgtk3.2-dev libgtk-3-dev xvfb xdg-utils
  chromium imagemagick xdotool
)
# The tests (browser, web servers, sanitizers, setpriv and flock, the Debian
# package and the installed files) and the benchmarks.
test_packages=(
  binutils clang libbenchmark-dev nlohmann-json3-dev
  php-fpm php-sqlite3 php-redis redis-server redis-sentinel nginx apache2 libapache2-mod-php openssl chromium util-linux
  dpkg-dev file desktop-file-utils bash-completion man-db clang-format lintian appstream
  fonts-font-awesome fonts-glyphicons-halflings fonts-material-design-icons-iconfont
)

case "${1:-test}" in
  demo) packages=("${demo_packages[@]}") ;;
  test) packages=("${demo_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [demo|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# Node.js may come from elsewhere than Debian, with its own npm.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing ${missing[*]} (apt-get${sudo:+ through sudo})"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --silent
fi
