#!/usr/bin/env bash
# Runs a test program on a private X server with a window manager (Xvfb and
# openbox). Exits 77 (skipped) when either is missing.
set -u
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
# The server picks a free display itself and writes its number to the pipe,
# so two runs at once never share one.
fifo=$(mktemp -u)
mkfifo "$fifo" || { echo "skipped: cannot make a pipe for Xvfb"; exit 77; }
exec 3<>"$fifo"
rm -f "$fifo"
# What the monitor shows: Xvfb keeps it in a file the tests read.
fbdir=$(mktemp -d) || { echo "skipped: cannot make a folder for the framebuffer"; exit 77; }
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -fbdir "$fbdir" >/dev/null 2>&1 &
xvfb=$!
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$fbdir"' EXIT
number=""
# A busy machine may take a while to start it.
read -r -t 60 number <&3
exec 3>&-
if [ -z "$number" ] || ! kill -0 "$xvfb" 2>/dev/null; then
  echo "skipped: Xvfb did not start"
  exit 77
fi
display=":$number"
DISPLAY="$display" openbox >/dev/null 2>&1 &
wm=$!
# The window manager is up once it has named its desktops on the root window.
if command -v xdotool >/dev/null 2>&1; then
  waited=0
  until DISPLAY="$display" xdotool get_num_desktops >/dev/null 2>&1; do
    if ! kill -0 "$wm" 2>/dev/null || [ "$waited" -ge 600 ]; then
      echo "openbox did not start"
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
else
  sleep 1  # without xdotool nothing here can ask it
fi
KORVAN_XVFB_FRAMEBUFFER="$fbdir/Xvfb_screen0" DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@"
