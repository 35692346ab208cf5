#!/usr/bin/env bash
# Installs a build tree into a temporary prefix, checks what landed there,
# moves the prefix and runs the moved tarvelo-run with a board from another
# folder: the board's command lists must come from the moved
# share/tarvelo/commands. Then uninstalls and checks that nothing of the
# install is left. Needs no root; removes everything it made.
#
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1
build=$2
source=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! "$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
cp "$build/install_manifest.txt" "$work/manifest.txt"

for file in bin/tarvelo bin/tarvelo-run \
    share/tarvelo/commands/hardware.lst share/tarvelo/commands/common.txt share/tarvelo/commands/picomite.txt \
    share/applications/tarvelo.desktop share/mime/packages/tarvelo.xml share/doc/tarvelo/README.md; do
  [ -f "$work/prefix/$file" ] || fail "$file not installed"
done
for program in tarvelo tarvelo-run; do
  [ -x "$work/prefix/bin/$program" ] || fail "bin/$program is not executable"
done
# Every command file of the source tree, byte for byte.
for file in "$source"/commands/*; do
  cmp -s "$file" "$work/prefix/share/tarvelo/commands/$(basename "$file")" ||
    fail "share/tarvelo/commands/$(basename "$file") differs from the source"
done
# Each icon is a PNG of the size its folder names.
for size in 48 128 256; do
  icon="$work/prefix/share/icons/hicolor/${size}x${size}/apps/tarvelo.png"
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  read -r -a header <<<"$(od -An -tu1 -w24 -N24 "$icon")"
  signature="${header[*]:0:8}"
  width=$(( (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19] ))
  height=$(( (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23] ))
  [ "$signature" = "137 80 78 71 13 10 26 10" ] || fail "${size}x${size} icon is not a PNG"
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "${size}x${size} icon is ${width}x${height}"
done
desktop="$work/prefix/share/applications/tarvelo.desktop"
grep -qx 'Icon=tarvelo' "$desktop" || fail "the desktop entry names another icon"
grep -qx 'MimeType=text/x-basic;' "$desktop" || fail "the desktop entry does not open .bas files"
grep -q '^Categories=Development;' "$desktop" || fail "the desktop entry is not under Development"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
fi
if command -v update-mime-database >/dev/null; then
  grep -qx 'text/x-basic:\*\.bas' <(cut -d: -f2- "$work/prefix/share/mime/globs2") ||
    fail "the prefix's MIME database has no *.bas"
fi

mv "$work/prefix" "$work/moved"
mkdir "$work/elsewhere"
printf 'PRINT "start"\nWEB NTP\nPRINT "after"\n' >"$work/elsewhere/web.bas"
refusal='Problem: Line 2: Unknown command WEB (not a PicoMiteRP2040 command)'
run_moved() {
  (cd "$work/elsewhere" &&
    "$work/moved/bin/tarvelo-run" --board PicoMiteRP2040 --check-answer no web.bas >"$work/out" 2>"$work/err")
}
code=0
run_moved || code=$?
if [ "$code" != 1 ] || ! grep -qxF "$refusal" "$work/err" || [ -s "$work/out" ]; then
  fail "the moved install did not refuse WEB on PicoMiteRP2040 (exit $code)"
  cat "$work/out" "$work/err"
fi
# Without the moved share/tarvelo/commands the board has no lists: those
# above came from there and from nowhere else.
mv "$work/moved/share/tarvelo/commands" "$work/moved/share/tarvelo/aside"
code=0
run_moved || code=$?
if [ "$code" != 64 ] || ! grep -qxF "tarvelo-run: no such board with command lists" "$work/err"; then
  fail "without its commands folder the moved install still read board lists (exit $code)"
  cat "$work/out" "$work/err"
fi
mv "$work/moved/share/tarvelo/aside" "$work/moved/share/tarvelo/commands"

"$cmake" -DPREFIX="$work/moved" -P "$source/cmake/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log"; fail "uninstall"; }
while read -r installed; do
  left="$work/moved${installed#"$work/prefix"}"
  if [ -e "$left" ]; then fail "uninstall left ${installed#"$work/prefix/"}"; fi
done <"$work/manifest.txt"
if [ -f "$work/moved/share/mime/globs2" ] && grep -q 'text/x-basic' "$work/moved/share/mime/globs2"; then
  fail "uninstall left text/x-basic in the MIME database"
fi

[ "$failures" = 0 ] || exit 1
echo "installed, moved, ran and uninstalled"
