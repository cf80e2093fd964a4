#!/usr/bin/env bash
# Sets everything up and starts the program on the embedded SQLite database
# with the demo company (created on the first run only).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh --program
config="${XDG_CONFIG_HOME:-$HOME/.config}"
if [ ! -e "$config/vazuzod/vazuzod.txt" ] && [ ! -e "$config/rivuzo/vazidozo.txt" ]; then
  ./build/src/app/control-operaciones-instalar --demo
fi
exec ./build/src/app/control-operaciones
