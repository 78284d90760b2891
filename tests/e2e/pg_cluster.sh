# shellcheck shell=bash
# Shared by the server scripts: a throwaway PostgreSQL cluster in $work/pg on a free port,
# reached over its Unix socket. Needs $work and fail(). start_cluster [OPTION...] (server options
# such as -c max_connections=200) exits 77 (skip) when the server programs are missing and sets
# $pg_bin, $pg_port and $pg_socket; stop_cluster stops it at once (call it from the cleanup).
pg_ctl=
# PostgreSQL refuses to run as root: the cluster belongs to the postgres account then.
as_pg() { if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi; }
start_cluster() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [[ -x $pg_bin/initdb && -x $pg_bin/pg_ctl ]] || { echo "skip: no PostgreSQL server programs"; exit 77; }
  command -v psql >/dev/null || { echo "skip: no psql"; exit 77; }
  pg_socket=$work/pg
  mkdir -p "$pg_socket"
  chmod 755 "$work"
  [[ $(id -u) -eq 0 ]] && chown postgres "$pg_socket"
  pg_port=$((20000 + RANDOM % 20000))
  as_pg "$pg_bin/initdb" -D "$pg_socket/data" -A trust -U postgres --no-sync >"$pg_socket/initdb.log" 2>&1 ||
    fail "initdb failed"
  as_pg "$pg_bin/pg_ctl" -D "$pg_socket/data" -l "$pg_socket/server.log" -w \
    -o "-p $pg_port -k $pg_socket -c listen_addresses='' $*" start >/dev/null || fail "the cluster did not start"
  pg_ctl=$pg_bin/pg_ctl
}
stop_cluster() {
  [[ -n $pg_ctl ]] && as_pg "$pg_ctl" -D "$work/pg/data" -m immediate -w stop >/dev/null 2>&1
  pg_ctl=
}
# new_database NAME: a new empty database; prints its address for --db.
new_database() {
  as_pg "$pg_bin/createdb" -h "$pg_socket" -p "$pg_port" -U postgres "$1"
  echo "postgresql:///$1?host=$pg_socket&port=$pg_port&user=postgres"
}
