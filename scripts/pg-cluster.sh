#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests and benchmarks, on a private
# socket folder and port so that it never meets a cluster of the machine.
#   scripts/pg-cluster.sh start DIR [PORT]   prints the connection setting
#   scripts/pg-cluster.sh stop DIR
# The cluster belongs to the calling user; as root it runs as "postgres"
# (initdb refuses root).
set -euo pipefail
cmd=${1:?start|stop}; root=${2:?folder}; port=${3:-54329}
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$pgbin" ] || { echo "PostgreSQL server not installed (scripts/install-deps.sh)" >&2; exit 1; }
as=()
[ "$(id -u)" = 0 ] && as=(runuser -u postgres --)
case "$cmd" in
start)
  mkdir -p "$root/sock"
  root=$(cd "$root" && pwd)
  [ "$(id -u)" = 0 ] && chown -R postgres "$root"
  if [ ! -f "$root/data/PG_VERSION" ]; then
    "${as[@]}" "$pgbin/initdb" -D "$root/data" -U riviziv -A trust -E UTF8 --no-locale >"$root/initdb.log" 2>&1 \
      || { cat "$root/initdb.log" >&2; exit 1; }
  fi
  # Durability is not what the tests measure, except the crash run, which
  # kills clients, never the server.
  "${as[@]}" "$pgbin/pg_ctl" -D "$root/data" -l "$root/server.log" -w -o \
    "-k $root/sock -c listen_addresses='' -p $port -c max_connections=300 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c shared_buffers=256MB" \
    start >/dev/null
  "${as[@]}" "$pgbin/psql" -h "$root/sock" -p "$port" -U riviziv -d postgres -qAtc \
    "SELECT 1 FROM pg_database WHERE datname='riviziv'" | grep -q 1 \
    || "${as[@]}" "$pgbin/createdb" -h "$root/sock" -p "$port" -U riviziv riviziv
  echo "host=$root/sock port=$port dbname=riviziv user=riviziv"
  ;;
stop)
  root=$(cd "$root" && pwd)
  [ -f "$root/data/postmaster.pid" ] && "${as[@]}" "$pgbin/pg_ctl" -D "$root/data" -m immediate stop >/dev/null 2>&1 || true
  ;;
*) echo "start|stop" >&2; exit 2 ;;
esac
