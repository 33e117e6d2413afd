#!/usr/bin/env bash
# The program as a user gets it, checked from outside the build folder:
#   installed_program_test.sh install BUILD_DIR
#     installs into a temporary prefix, moves the tree and works from it;
#   installed_program_test.sh package BUILD_DIR VERSION
#     makes the Debian package, unpacks it into a scratch root and works from it.
# Needs no display: the preview starts a virtual one of its own.
set -euo pipefail
mode=$1 build=$(realpath "$2")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every file the install promises, under PREFIX.
check_files() {
  local prefix=$1 size
  for file in bin/adorio-host lib/adorio/adorio.pwx lib/adorio/adorio.pdf share/man/man1/adorio-host.1.gz \
      share/bash-completion/completions/adorio-host share/applications/adorio.desktop \
      share/metainfo/org.example.adorio.metainfo.xml share/mime/packages/adorio.xml share/icons/hicolor/scalable/apps/adorio.svg \
      share/doc/adorio/LICENSE share/doc/adorio/copyright share/doc/adorio/changelog.gz share/doc/adorio/adorio.pdf \
      share/doc-base/adorio \
      share/adorio/fontlib/fontawesome/fontawesome-webfont.ttf; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
  done
  for size in 16 32 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x$size/apps/adorio.png" | grep -q "PNG image data, $size x $size" ||
      fail "no ${size}x$size icon"
  done
  [ "$(head -c 4 "$prefix/lib/adorio/adorio.pdf")" = "%PDF" ] || fail "the guide is no PDF"
  desktop-file-validate "$prefix/share/applications/adorio.desktop" || fail "the desktop entry is not valid"
  grep -qx 'Exec=adorio-host design %f' "$prefix/share/applications/adorio.desktop" || fail "the desktop entry's Exec"
  # The designer's windows are of the class GTK names after the program: a dock shows them under the entry.
  grep -qx 'StartupWMClass=adorio-host' "$prefix/share/applications/adorio.desktop" || fail "the desktop entry's window class"
  # The metainfo, its file name and the desktop entry it launches, as a software centre reads them.
  appstreamcli validate-tree --no-net --pedantic "$prefix" >&2 ||
    fail "the AppStream metainfo is not valid"
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -l "$prefix/share/man/man1/adorio-host.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page: $warnings"
  # Each font once: a font Debian has is a link to Debian's file.
  local twice
  twice=$(find "$prefix/share/adorio/fontlib" -type f -name '*.ttf' -exec sha256sum {} + | sort | uniq -D -w64)
  [ -z "$twice" ] || fail "a font is installed twice: $twice"
  local library
  for library in "Font Awesome" "Material Icons" "Glyphicons Halflings" Ionicons "Foundation Icons" "Open Iconic"; do
    [ -s "$prefix/share/adorio/fontlib/libraries/$library/"*.ttf ] || fail "no font for $library"
    ls "$prefix/share/adorio/fontlib/licences/$library/"* >/dev/null 2>&1 || fail "no licence text for $library"
  done
}

# The host of the tree under PREFIX finds its own files, publishes and draws.
check_program() {
  local prefix=$1 host=$1/bin/adorio-host
  local work=$scratch/work
  mkdir -p "$work"
  info=$(cd "$work" && "$host" info) || fail "info failed"
  grep -qx "library: $prefix/lib/adorio/adorio.pwx" <<<"$info" || fail "info names another library: $info"
  grep -qx "font library: $prefix/share/adorio/fontlib" <<<"$info" || fail "info names another font library: $info"
  (
    cd "$work"
    "$host" new site.prj
    [ "$("$host" add site.prj IconName=thumbs-up LikesText=Likes)" = Adorio1 ]
    "$host" publish site.prj out --folders 'js|js'
  ) || fail "publishing failed"
  grep -q 'id="Adorio1"' "$work/out/index.html" || fail "the page has no button"
  # The icon comes from the installed font library.
  grep -q '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024">' "$work/out/index.html" ||
    fail "the page has no icon"
  for file in js/adorio.min.js adorio_update.php; do
    [ -s "$work/out/$file" ] || fail "publishing wrote no $file"
  done
}

check_preview() {
  local prefix=$1 work=$scratch/work
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/adorio-host" preview site.prj page.png) ||
    fail "the preview failed"
  file "$work/page.png" | grep -q "PNG image data" || fail "the preview wrote no PNG"
}

case $mode in
  install)
    cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
    check_files "$scratch/prefix"
    mv "$scratch/prefix" "$scratch/moved"
    check_program "$scratch/moved"
    ;;
  package)
    version=$3
    deb=$scratch/adorio_${version}_$(dpkg --print-architecture).deb
    (cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
    [ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$scratch")"
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libwxgtk3.2 libcurl4 libfontconfig1 libfreetype6 libc6; do
      grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
    done
    for library in fonts-font-awesome fonts-glyphicons-halflings fonts-material-design-icons-iconfont; do
      grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
    done
    grep -q php-cli <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "php-cli is not recommended"
    # Debian's rules, as lintian checks them: no error, no warning.
    lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1 ||
      { cat "$scratch/lintian.log" >&2; fail "lintian finds fault with the package"; }
    dpkg-deb -x "$deb" "$scratch/root"
    # The font packages it depends on, installed beside it as dpkg would.
    for library in fonts-font-awesome fonts-glyphicons-halflings fonts-material-design-icons-iconfont; do
      dpkg -L "$library" | while read -r file; do
        if [ -f "$file" ]; then mkdir -p "$scratch/root$(dirname "$file")" && ln -sf "$file" "$scratch/root$file"; fi
      done
    done
    check_files "$scratch/root/usr"
    check_program "$scratch/root/usr"
    check_preview "$scratch/root/usr"
    ;;
  *) fail "usage: installed_program_test.sh install|package BUILD_DIR [VERSION]" ;;
esac
echo "ok: $mode"
