#!/usr/bin/env bash
# Sets everything up and runs the whole test suite on SQLite and PostgreSQL.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export CO_TEST_PG
CO_TEST_PG=$(bash scripts/postgres.sh | tail -1)
bash scripts/build.sh -DCO_TEST_POSTGRES=ON

cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
