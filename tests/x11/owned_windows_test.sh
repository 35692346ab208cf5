#!/usr/bin/env bash
# Runs tarvelo on a virtual X screen under openbox with a program that shows
# the Console and the Display, and checks what the window manager makes of
# the windows: each shown tool window names window 0 in WM_TRANSIENT_FOR,
# the Console and the Display stay above window 0 after a click in it and
# after F5 there, and window 0 lies whole on the screen with its status bar.
# Skips (77) where Xvfb, openbox, xdotool or xprop are missing. With SHOTS,
# leaves screenshots of the screen in that folder.
#
#   owned_windows_test.sh TARVELO WIDTH HEIGHT [SHOTS]
set -euo pipefail
tarvelo=$1
width=$2
height=$3
shots=${4:-}

for tool in xvfb-run Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

if [ -z "${OWNED_WINDOWS_INNER:-}" ]; then
  export OWNED_WINDOWS_INNER=1
  exec xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-x11-test.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A settings folder of its own: nothing saved elsewhere is read or written.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb

openbox >/dev/null 2>&1 &
pids+=($!)
# A loaded machine (the sanitizer suite in parallel) can take seconds.
wm_up=0
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { wm_up=1; break; }
  sleep 0.1
done
[ "$wm_up" -eq 1 ] || { echo "FAIL: openbox did not start"; exit 1; }

# TEXT makes the module scan open the Display; the run never reaches it.
printf 'PRINT "hello"\nIF 0 THEN TEXT 0, 0, "hi"\nDO\n  PAUSE 50\nLOOP\n' >"$work/shows.bas"
"$tarvelo" "$work/shows.bas" >"$work/tarvelo.log" 2>&1 &
pids+=($!)

window_of() {
  xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1
}
wait_for() {
  for _ in $(seq 100); do
    [ -n "$(window_of "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_for 'Tarvelo \(Ver' || { cat "$work/tarvelo.log"; echo "FAIL: window 0 never showed"; exit 1; }
wait_for 'Tarvelo - Console' || fail "the Console did not show"
wait_for 'Tarvelo - Display' || fail "the Display did not show"
sleep 1
main=$(window_of 'Tarvelo \(Ver')
console=$(window_of 'Tarvelo - Console')
display=$(window_of 'Tarvelo - Display')

shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  import -window root "$shots/${width}x${height}-$1.png" 2>/dev/null || true
}

# Every shown tool window is owned by window 0.
for id in $(xdotool search --onlyvisible --name '^Tarvelo - '); do
  name=$(xdotool getwindowname "$id")
  owner=$(xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
  if [ -z "$owner" ] || [ $((owner)) -ne "$main" ]; then fail "$name names no owner (WM_TRANSIENT_FOR '$owner')"; fi
done

# Bottom to top, as the window manager stacks its clients.
stacking() {
  xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-fA-F]*' || true
}
is_above_main() {
  local id=$1 seen_main=0
  for w in $(stacking); do
    [ $((w)) -eq "$main" ] && seen_main=1
    [ $((w)) -eq "$id" ] && { [ "$seen_main" -eq 1 ]; return; }
  done
  return 1
}
# A slow machine's window manager may take a while to restack: each check
# waits up to 15 s for what it expects.
wait_until() {
  for _ in $(seq 150); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
above_main() {
  wait_until is_above_main "$2" || fail "$1 is not stacked above window 0 $3"
}
main_is_active() {
  [ $(($(xdotool getactivewindow 2>/dev/null || echo 0))) -eq "$main" ]
}

# Window 0 whole on the screen, its status bar too.
# xwininfo gives the place on the screen; xdotool's counts the frame twice.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print "X=" x " Y=" y " WIDTH=" w " HEIGHT=" h}'
}
eval "$(geometry "$main")"
if [ $((X + WIDTH)) -gt "$width" ] || [ $((Y + HEIGHT)) -gt "$height" ] || [ "$X" -lt 0 ] || [ "$Y" -lt 0 ]; then
  fail "window 0 at ${X},${Y} ${WIDTH}x${HEIGHT} leaves the ${width}x${height} screen"
fi
shot start

# A click in window 0, near its middle, then F5 there.
# Left of the tool windows, which open centred on it.
# A slow application may miss the window manager's first focus offer, so
# the click is repeated every 3 s, up to five times, until window 0 is active.
click_main() {
  main_is_active && return 0
  xdotool mousemove --window "$main" $((WIDTH / 10)) $((HEIGHT / 2)) click 1
  for _ in $(seq 30); do
    main_is_active && return 0
    sleep 0.1
  done
  return 1
}
for _ in 1 2 3 4 5; do click_main && break; done
main_is_active || fail "the click did not activate window 0"
above_main Console "$console" "after a click in window 0"
above_main Display "$display" "after a click in window 0"
shot click
xdotool key --window "$main" F5
sleep 1
above_main Console "$console" "after F5"
above_main Display "$display" "after F5"
shot run

[ "$failures" -eq 0 ] || exit 1
echo "ok: ${width}x${height}"
