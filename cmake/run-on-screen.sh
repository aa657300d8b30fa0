#!/bin/sh
# Runs a command on an X server of its own with one screen of the given
# geometry and resolution: run-on-screen.sh 1024x768 96 command...
# The server picks a free display number itself, so tests started at the same
# time never take the same one.
screen="$1"; dpi="$2"; shift 2
fifo=$(mktemp -u /tmp/xfd.XXXXXX)
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 "${screen}x24" -dpi "$dpi" -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
read -r display <"$fifo"
rm -f "$fifo"
if [ -z "$display" ]; then
    echo "run-on-screen: the X server did not start" >&2
    exit 1
fi
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
DISPLAY=":$display" "$@"
