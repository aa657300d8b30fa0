#!/usr/bin/env bash
# Runs every fuzz target for ten minutes each (about 70 minutes in all); not
# part of CI, which keeps the short runs of scripts/fuzz.sh. FUZZ_SECONDS
# overrides the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS="${FUZZ_SECONDS:-600}" exec bash scripts/fuzz.sh
