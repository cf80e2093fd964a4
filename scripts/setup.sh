#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its benchmarks need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  qt6-translations-l10n libgl-dev
  libcurl4-openssl-dev libsodium-dev libsqlite3-dev libpq-dev openssl ca-certificates
  tdsodbc unixodbc
  libbenchmark-dev
  libzint-dev poppler-utils xdg-utils
  postgresql pgbouncer python3-aiosmtpd
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
