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

# The tests reach the server through a session pooler: a test opens and
# closes connections by the hundred, and a server process started for each
# costs far more than what the test does with it. The pooler keeps them
# started (reset between clients) and knows the role by its SCRAM secret.
pooler_dir=/var/lib/postgresql/co-pgbouncer
pooler_port=6432
mkdir -p "$pooler_dir"
cat >"$pooler_dir/pgbouncer.ini" <<EOF
[databases]
* = host=127.0.0.1 port=$port

[pgbouncer]
listen_addr = 127.0.0.1
listen_port = $pooler_port
unix_socket_dir =
auth_type = scram-sha-256
auth_file = $pooler_dir/userlist.txt
pool_mode = session
server_reset_query = DISCARD ALL
max_client_conn = 2000
default_pool_size = 100
max_user_connections = 90
server_idle_timeout = 20
logfile = $pooler_dir/pgbouncer.log
pidfile = $pooler_dir/pgbouncer.pid
EOF
su postgres -c "psql -p $port -v ON_ERROR_STOP=1 -qtA" >"$pooler_dir/userlist.txt" <<'EOF'
select format('"%s" "%s"', rolname, rolpassword) from pg_authid where rolname = 'co_test'
EOF
chown -R postgres "$pooler_dir"
chmod 600 "$pooler_dir/userlist.txt"
if [ -f "$pooler_dir/pgbouncer.pid" ] && kill -0 "$(cat "$pooler_dir/pgbouncer.pid")" 2>/dev/null; then
  kill -HUP "$(cat "$pooler_dir/pgbouncer.pid")" # reads the settings and the secret again
else
  su postgres -c "/usr/sbin/pgbouncer -d -q $pooler_dir/pgbouncer.ini" || true # see below
fi
for _ in $(seq 1 10); do
  if PGCONNECT_TIMEOUT=2 PGPASSWORD=co_test psql -h 127.0.0.1 -p "$pooler_port" -U co_test -qtA -c 'select 1' co_test >/dev/null 2>&1; then
    echo "Provider=QPSQL;Host=127.0.0.1;Port=$pooler_port;Database=co_test;User ID=co_test;Password=co_test"
    exit 0
  fi
  sleep 1
done
# Without the pooler (its port taken by another one, say) the tests still
# run, straight on the server, only slower.
echo "PgBouncer did not answer on port $pooler_port (see $pooler_dir/pgbouncer.log): the tests connect to the server itself" >&2
echo "Provider=QPSQL;Host=127.0.0.1;Port=$port;Database=co_test;User ID=co_test;Password=co_test"
