#!/usr/bin/env bash
# Runs the README's two commands in a minimal Debian 12 root, as a container
# image or a fresh server holds it: the test command must pass, and the run
# command must build the program and keep it running under xvfb-run for a few
# seconds. Checks the committed state of this clone's branch. Needs root and
# debootstrap; not run by CI.
#
#   bash scripts/check-minimal-root.sh [BASE]
#
# BASE (default /var/tmp/editor-minimal-root) is made once with
# `debootstrap --variant=minbase bookworm` and never changed: every run works in
# a fresh copy of it, BASE.run. JOBS (default 6) caps the processors used.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
base="${1:-/var/tmp/editor-minimal-root}"
jobs="${JOBS:-6}"
work="$base.run"

if [ ! -e "$base/etc/debian_version" ]; then
  debootstrap --variant=minbase bookworm "$base" http://deb.debian.org/debian
fi

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" || true
  done
}
trap cleanup EXIT
mountin() {
  mount "$@"
  mounted+=("${!#}")
}

rm -rf "$work"
cp -a "$base" "$work"
cp /etc/resolv.conf "$work/etc/resolv.conf"
git clone -q --no-local "$repo" "$work/src"
mountin -t proc proc "$work/proc"
mountin -t sysfs sys "$work/sys"
mountin --bind /dev "$work/dev"
mountin -t devpts devpts "$work/dev/pts"
mountin -t tmpfs shm "$work/dev/shm"

inroot() {
  chroot "$work" /usr/bin/env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin \
    TERM=dumb taskset -c "0-$((jobs - 1))" /bin/bash -c "$1"
}

echo "== test command"
inroot 'cd /src && bash scripts/test.sh'

echo "== run command"
# run.sh ends by exec'ing the program in its own process: once that process
# is the program, it must still be there a few seconds later.
inroot 'cd /src && xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '\''
  bash scripts/run.sh & pid=$!
  until [ "$(readlink /proc/$pid/exe 2>/dev/null)" = /src/build/src/vorlin-photo-editor ]; do
    kill -0 $pid 2>/dev/null || { wait $pid; echo "run.sh ended before the program started"; exit 1; }
    sleep 1
  done
  sleep 5
  kill -0 $pid 2>/dev/null || { echo "the program ended within 5 seconds"; exit 1; }
  kill $pid; wait $pid || true
  echo "the program started and ran"
'\'''
echo "== both commands passed in a minimal root"
