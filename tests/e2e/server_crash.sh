#!/usr/bin/env bash
# Kills the server with SIGKILL while the load tool drives updates, starts it again on the same
# database, and checks that every acknowledged update is stored and none is half applied: each
# player's stored count and item ledger agree. Ends with a graceful stop (SIGTERM).
# GLIMMERHAVEN_CRASH_STORE=postgresql runs the same test on a throwaway PostgreSQL cluster.
set -euo pipefail
server=${GLIMMERHAVEN_SERVER:?}
load=${GLIMMERHAVEN_LOAD:?}
store=${GLIMMERHAVEN_CRASH_STORE:-sqlite}
work=$(mktemp -d)
server_pid=
pg_ctl=
cleanup() {
  if [[ -n $server_pid ]] && kill -0 "$server_pid" 2>/dev/null; then kill -9 "$server_pid"; fi
  [[ -n $pg_ctl ]] && as_pg "$pg_ctl" -D "$work/pg/data" -m immediate -w stop >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -f $work/log ]] && tail -20 "$work/log" >&2; exit 1; }
# PostgreSQL refuses to run as root: the cluster belongs to the postgres account then.
as_pg() { if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi; }

db_args=()
if [[ $store == postgresql ]]; then
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [[ -x $bin/initdb && -x $bin/pg_ctl ]] || { echo "skip: no PostgreSQL server programs"; exit 77; }
  command -v psql >/dev/null || { echo "skip: no psql"; exit 77; }
  mkdir -p "$work/pg"
  chmod 755 "$work"
  [[ $(id -u) -eq 0 ]] && chown postgres "$work/pg"
  pg_port=$((20000 + RANDOM % 20000))
  as_pg "$bin/initdb" -D "$work/pg/data" -A trust -U postgres --no-sync >"$work/pg/initdb.log" 2>&1 ||
    fail "initdb failed"
  as_pg "$bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w \
    -o "-p $pg_port -k $work/pg -c listen_addresses=''" start >/dev/null || fail "the cluster did not start"
  pg_ctl=$bin/pg_ctl
  as_pg "$bin/createdb" -h "$work/pg" -p "$pg_port" -U postgres crash
  db_args=(--db "postgresql:///crash?host=$work/pg&port=$pg_port&user=postgres")
  query() { psql -h "$work/pg" -p "$pg_port" -U postgres -d crash -At -F ' ' -c "$1"; }
  stored_sql="SELECT coalesce((doc::json->'ITEM_DATA'->>'304')::bigint, 0) FROM users WHERE uid = '%s'"
else
  command -v sqlite3 >/dev/null || { echo "skip: the sqlite3 program is not installed"; exit 77; }
  query() { sqlite3 -separator ' ' "$work/data/glimmerhaven.sqlite" "$1"; }
  stored_sql="SELECT coalesce(json_extract(doc, '\$.ITEM_DATA.\"304\"'), 0) FROM users WHERE uid = '%s'"
fi

start_server() {
  : >"$work/out"
  "$server" --listen 127.0.0.1:0 --data-dir "$work/data" "${db_args[@]}" --free-charge-daily-cap 1000000000 \
    >"$work/out" 2>>"$work/log" &
  server_pid=$!
  for _ in $(seq 200); do
    [[ -s $work/out ]] && break
    sleep 0.1
  done
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/out")
  [[ -n $port ]] || fail "the server did not say where it listens"
}

start_server
"$load" --server "http://127.0.0.1:$port" --connections 8 --seconds 4 \
  --acknowledged "$work/acknowledged" >"$work/load.json" &
load_pid=$!
sleep 2
kill -9 "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=
wait "$load_pid" || fail "the load tool failed"
[[ -s $work/acknowledged ]] || fail "no player was acknowledged before the kill"

# check_players FILE SLACK: every player of FILE has its acknowledged updates stored, at most
# SLACK more, and a ledger that agrees with the stored count.
check_players() {
  local total=0 uid acknowledged stored rows last
  while read -r uid acknowledged; do
    [[ $uid =~ ^[0-9a-f]{32}$ ]] || fail "odd user id $uid"
    # shellcheck disable=SC2059
    stored=$(query "$(printf "$stored_sql" "$uid")")
    read -r rows last < <(query "SELECT count(*), coalesce(max(qty_after), 0) FROM item_ledger WHERE uid = '$uid'")
    ((stored >= acknowledged && stored <= acknowledged + $2)) ||
      fail "$uid: $acknowledged acknowledged but $stored stored"
    ((rows == stored && last == stored)) || fail "$uid: count $stored but ledger $rows rows up to $last"
    total=$((total + acknowledged))
  done <"$1"
  ((total > 0)) || fail "no update was acknowledged"
  echo "$total"
}

start_server
# One update may have been stored but not yet answered when the server died.
killed_total=$(check_players "$work/acknowledged" 1)

# A graceful stop under load answers every call it took: nothing stored goes unacknowledged.
"$load" --server "http://127.0.0.1:$port" --connections 8 --seconds 3 \
  --acknowledged "$work/acknowledged-stop" >"$work/load-stop.json" &
load_pid=$!
sleep 1.5
kill -TERM "$server_pid"
wait "$server_pid" || fail "the server did not stop cleanly on SIGTERM"
server_pid=
wait "$load_pid" || fail "the load tool failed"
grep -q "stopped" "$work/log" || fail "the server did not report its stop"
stopped_total=$(check_players "$work/acknowledged-stop" 0)
echo "server crash ($store): ok ($killed_total updates acknowledged before SIGKILL, $stopped_total before SIGTERM, all stored)"
