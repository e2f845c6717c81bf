#!/bin/sh
# Runs a program on an Xvfb display of its own, which Xvfb picks itself among the free ones (so
# that several of these tests can run at once), under openbox where it is installed. Exit 77 (a
# skipped test) with the reason when no display can be had (or, after --need-wm, no window
# manager).
need() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "real-display tests skipped: $1 is not installed (scripts/install-deps installs it)"
    exit 77
  fi
}
need Xvfb
need xdotool
need xwininfo
# --need-wm: the test sizes the frame by the window manager (skipped without one).
if [ "$1" = "--need-wm" ]; then
  shift
  need openbox
  need wmctrl
fi
rm -f xvfb.display
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>xvfb.display >xvfb.log 2>&1 &
pid=$!
n=""
i=0
while [ $i -lt 100 ]; do
  n=$(cat xvfb.display 2>/dev/null)
  if [ -n "$n" ] && DISPLAY=:$n xwininfo -root >/dev/null 2>&1; then break; fi
  if ! kill -0 $pid 2>/dev/null; then n=""; break; fi
  n=""
  sleep 0.1
  i=$((i + 1))
done
if [ -z "$n" ]; then
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  echo "real-display tests skipped: Xvfb could not start a display (see xvfb.log)"
  exit 77
fi
# A window manager where one is installed: title bars, maximising and the frame's sizes as a
# person has them (the tests that need one say so and skip without it).
wm=""
if command -v openbox >/dev/null 2>&1; then
  DISPLAY=:$n openbox >openbox.log 2>&1 &
  wm=$!
  sleep 1
fi
trap 'kill $wm $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT INT TERM
DISPLAY=:$n QT_QPA_PLATFORM=xcb KORVID_REAL_DISPLAY_WM=${wm:+openbox} "$@"
status=$?
[ -n "$wm" ] && kill $wm 2>/dev/null
exit $status
