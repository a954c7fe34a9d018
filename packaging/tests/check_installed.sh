#!/bin/sh
# check_installed.sh install|deb BUILD_DIR
# Installs the build into a temporary prefix (cmake --install), or makes the Debian package
# (cpack -G DEB) and unpacks it (dpkg-deb -x); then validates the desktop entry and the
# AppStream metainfo, checks the programs' names and man pages, and runs the installed game
# headless from a folder with no checkout, no content variable and a home of its own.
set -eu
mode=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case "$mode" in
  install)
    cmake --install "$build" --prefix "$work/root/usr" >/dev/null
    ;;
  deb)
    cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null
    deb=$(ls "$work"/package/vandrell_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libsdl2 libbullet libopenal libsqlite3 libcurl libgl1; do
      case "$depends" in
        *"$library"*) ;;
        *) echo "the package does not depend on $library: $depends"; exit 1 ;;
      esac
    done
    dpkg-deb -x "$deb" "$work/root"
    ;;
  *)
    echo "usage: check_installed.sh install|deb BUILD_DIR"
    exit 2
    ;;
esac

prefix="$work/root/usr"
app=com.vandrell.policebike
desktop-file-validate "$prefix/share/applications/$app.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app.metainfo.xml" >"$work/appstream.txt" 2>&1 || {
  cat "$work/appstream.txt"
  exit 1
}
for size in 16 22 24 32 48 64 128 256 512; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png" || { echo "no ${size}px icon"; exit 1; }
done
test -s "$prefix/share/vandrell/session.json" || { echo "no content in share/vandrell"; exit 1; }

# Only our own names in the shared bin/, each with a man page that renders without a warning.
programs=0
for program in "$prefix"/bin/*; do
  name=$(basename "$program")
  case "$name" in
    vandrell | vandrell-*) ;;
    *) echo "bin/$name is not one of our names (vandrell, vandrell-...)"; exit 1 ;;
  esac
  page="$prefix/share/man/man1/$name.1.gz"
  test -s "$page" || { echo "no man page for $name at share/man/man1/$name.1.gz"; exit 1; }
  gzip -dc "$page" >"$work/page.roff"
  warnings=$(groff -man -Tutf8 -ww -z "$work/page.roff" 2>&1)
  test -z "$warnings" || { echo "the man page of $name renders with warnings:"; echo "$warnings"; exit 1; }
  groff -man -Tutf8 -P-cbou "$work/page.roff" 2>/dev/null >"$work/page.txt"
  grep -q "^NAME" "$work/page.txt" && grep -q -- "--version" "$work/page.txt" ||
    { echo "the man page of $name has no NAME or no --version:"; cat "$work/page.txt"; exit 1; }
  programs=$((programs + 1))
done
test "$programs" -eq 8 || { echo "$programs programs in bin/, not the game and its seven tools"; exit 1; }

mkdir -p "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
"$prefix/bin/vandrell" --version | grep -q "^vandrell "
env -u VANDRELL_CONTENT_DIR -u VANDRELL_DATA_DIR -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
  -u XDG_CONFIG_HOME HOME="$work/home" "$prefix/bin/vandrell" --headless --frames 120 >"$work/run.txt" 2>&1 || {
  echo "the installed game failed:"
  cat "$work/run.txt"
  exit 1
}
test -s "$work/home/.local/share/vandrell/prefs.sqlite" || { echo "the installed game saved nothing"; exit 1; }
log="$work/home/.local/state/vandrell/vandrell.log"
head -1 "$log" | grep -q "^vandrell [0-9.]* .*started" || { echo "no log file naming the version at $log"; exit 1; }
echo "installed game ran from $mode"
