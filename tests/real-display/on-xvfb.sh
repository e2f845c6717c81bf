#!/bin/sh
# Runs a program on an Xvfb display of its own: the first free display number from 91 on.
# Exit 77 (a skipped test) with the reason when no display can be had.
need() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "real-display tests skipped: $1 is not installed (scripts/install-deps installs it)"
    exit 77
  fi
}
need Xvfb
need xdotool
need xwininfo
n=91
while [ $n -lt 160 ]; do
  if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then
    Xvfb :$n -screen 0 1600x1000x24 -nolisten tcp >xvfb.log 2>&1 &
    pid=$!
    i=0
    while [ $i -lt 100 ]; do
      if DISPLAY=:$n xwininfo -root >/dev/null 2>&1; then break; fi
      if ! kill -0 $pid 2>/dev/null; then break; fi
      sleep 0.1
      i=$((i + 1))
    done
    if DISPLAY=:$n xwininfo -root >/dev/null 2>&1; then
      # A window manager where one is installed: title bars, maximising and the frame's
      # sizes as a person has them (the tests that need one say so and skip without it).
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
    fi
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
  fi
  n=$((n + 1))
done
echo "real-display tests skipped: Xvfb could not start a display (see xvfb.log)"
exit 77
