#!/bin/sh
# Runs one test executable with a fresh, private HOME and XDG folders.
# The runtime folder is short-pathed: local socket paths are limited to 108 bytes.
home="$1"; shift
runtime=$(mktemp -d /tmp/rt.XXXXXX)
trap 'rm -rf "$runtime" "$runtime.out" "$runtime.rc"' EXIT

# The output goes on to ctest as it comes, and to a file for the check below.
run() {
    rm -rf "$home" "$runtime"/*
    mkdir -p "$home/config" "$home/data" "$home/cache"
    { (export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
              XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$runtime"
       cd "$home" && "$@"); echo $? > "$runtime.rc"; } 2>&1 | tee "$runtime.out"
    return "$(cat "$runtime.rc")"
}

run "$@"
rc=$?
# The leak checker's own tracer can crash while a thread of the process is
# still leaving (Qt's threads are detached: waiting for one does not wait for
# its exit). That is the checker failing after the test passed, not the test:
# it runs once more.
if [ $rc -ne 0 ] && grep -q '^Tracer caught signal' "$runtime.out" \
   && grep -q 'LeakSanitizer has encountered a fatal error' "$runtime.out" \
   && grep -q '^Totals: .* 0 failed' "$runtime.out" && ! grep -q '^FAIL!' "$runtime.out"; then
    echo "The leak checker crashed after the test had passed; running the test again."
    run "$@"
    rc=$?
fi
exit $rc
