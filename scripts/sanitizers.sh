#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the SQLite suites
# there: a read past a buffer, a use after free, a leak or an overflow fails
# the run. Extra arguments go to ctest (for example -R tst_dataset).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "${CO_JOBS:-$(nproc)}"
ctest --preset asan --parallel "${CO_JOBS:-$(nproc)}" "$@"
