#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to cmake).
# With --program first, builds only the program and its installer, not the
# test suites and benchmarks: what the first start needs.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
if [ "${1:-}" = "--program" ]; then
  shift
  targets=(--target control-operaciones control-operaciones-instalar)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build --parallel "$(nproc)" "${targets[@]}"
