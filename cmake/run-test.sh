#!/bin/sh
# Runs one test executable with a fresh, private HOME and XDG folders.
# The runtime folder is short-pathed: local socket paths are limited to 108 bytes.
home="$1"; shift
rm -rf "$home"
mkdir -p "$home/config" "$home/data" "$home/cache"
runtime=$(mktemp -d /tmp/rt.XXXXXX)
trap 'rm -rf "$runtime"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
       XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$runtime"
cd "$home" && "$@"
