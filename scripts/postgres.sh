#!/usr/bin/env bash
# Starts Debian's packaged PostgreSQL cluster on loopback and makes sure the
# test role and maintenance database exist. The server refuses to run as
# root, so it runs as the postgres user through Debian's cluster tools.
set -euo pipefail

version=$(ls /usr/lib/postgresql | sort -V | tail -1)
cluster=main

if ! pg_lsclusters -h | awk '{print $1" "$2}' | grep -q "^$version $cluster$"; then
  pg_createcluster "$version" "$cluster" >/dev/null
fi
# loopback only
sed -i "s/^#\?listen_addresses.*/listen_addresses = 'localhost'/" "/etc/postgresql/$version/$cluster/postgresql.conf"
if ! pg_lsclusters -h | grep -q "^$version *$cluster .* online"; then
  pg_ctlcluster "$version" "$cluster" start
fi

port=$(pg_lsclusters -h | awk -v v="$version" -v c="$cluster" '$1==v && $2==c {print $3}')
psql_admin() { su postgres -c "psql -p $port -v ON_ERROR_STOP=1 -qtA $*"; }

for _ in $(seq 1 30); do
  psql_admin "-c 'select 1'" >/dev/null 2>&1 && break
  sleep 1
done

if [ "$(psql_admin "-c \"select 1 from pg_roles where rolname = 'co_test'\"")" != "1" ]; then
  psql_admin "-c \"create role co_test login createdb password 'co_test'\""
fi
if [ "$(psql_admin "-c \"select 1 from pg_database where datname = 'co_test'\"")" != "1" ]; then
  psql_admin "-c \"create database co_test owner co_test\""
fi
# The test databases of earlier runs (test processes leave them to each other).
for db in $(psql_admin "-c \"select datname from pg_database where datname like 'co\\_t\\_%'\""); do
  psql_admin "-c \"drop database if exists $db with (force)\"" >/dev/null
done

echo "Provider=QPSQL;Host=127.0.0.1;Port=$port;Database=co_test;User ID=co_test;Password=co_test"
