#!/usr/bin/env bash
# Kills the server with SIGKILL while the load tool drives updates, starts it again on the same
# database, and checks that every acknowledged update is stored and none is half applied: each
# player's stored count and item ledger agree. Ends with a graceful stop (SIGTERM).
# GLIMMERHAVEN_CRASH_STORE=postgresql runs the same test on a throwaway PostgreSQL cluster;
# GLIMMERHAVEN_CRASH_NODES=2 runs two servers on that one database, the players spread over
# both, and kills and stops only the first while the second goes on serving.
set -euo pipefail
server=${GLIMMERHAVEN_SERVER:?}
load=${GLIMMERHAVEN_LOAD:?}
store=${GLIMMERHAVEN_CRASH_STORE:-sqlite}
nodes=${GLIMMERHAVEN_CRASH_NODES:-1}
work=$(mktemp -d)
pids=()
ports=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fi
  done
  stop_cluster
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -f $work/log0 ]] && tail -20 "$work"/log* >&2; exit 1; }
# shellcheck source=pg_cluster.sh
source "$(dirname "$0")/pg_cluster.sh"

db_args=()
if [[ $store == postgresql ]]; then
  start_cluster
  db_args=(--db "$(new_database crash)")
  query() { psql -h "$pg_socket" -p "$pg_port" -U postgres -d crash -At -F ' ' -c "$1"; }
  stored_sql="SELECT coalesce((doc::json->'ITEM_DATA'->>'304')::bigint, 0) FROM users WHERE uid = '%s'"
else
  ((nodes == 1)) || fail "several servers share a PostgreSQL database only"
  command -v sqlite3 >/dev/null || { echo "skip: the sqlite3 program is not installed"; exit 77; }
  query() { sqlite3 -separator ' ' "$work/data0/glimmerhaven.sqlite" "$1"; }
  stored_sql="SELECT coalesce(json_extract(doc, '\$.ITEM_DATA.\"304\"'), 0) FROM users WHERE uid = '%s'"
fi

# start_server N: node N, with its own data folder and the signing and report keys every node
# shares.
start_server() {
  local out=$work/out$1
  : >"$out"
  "$server" --listen 127.0.0.1:0 --data-dir "$work/data$1" --signing-key-file "$work/signing.key" \
    --ads-report-key-file "$work/ads-report.key" "${db_args[@]}" --free-charge-daily-cap 1000000000 \
    >"$out" 2>>"$work/log$1" &
  pids[$1]=$!
  for _ in $(seq 200); do
    [[ -s $out ]] && break
    sleep 0.1
  done
  ports[$1]=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
  [[ -n ${ports[$1]} ]] || fail "server $1 did not say where it listens"
}
# drive SECONDS FILE: the load tool against every node, in the background ($load_pid).
drive() {
  local servers=() port
  for port in "${ports[@]}"; do servers+=(--server "http://127.0.0.1:$port"); done
  "$load" "${servers[@]}" --connections 8 --seconds "$1" --acknowledged "$2" --report-key "$work/ads-report.key" \
    >"$2.json" &
  load_pid=$!
}

for ((node = 0; node < nodes; node++)); do start_server "$node"; done
drive 4 "$work/acknowledged"
sleep 2
kill -9 "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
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

start_server 0
# One update may have been stored but not yet answered when the server died.
killed_total=$(check_players "$work/acknowledged" 1)

# A graceful stop under load answers every call it took: nothing stored goes unacknowledged.
drive 3 "$work/acknowledged-stop"
sleep 1.5
kill -TERM "${pids[0]}"
wait "${pids[0]}" || fail "the server did not stop cleanly on SIGTERM"
wait "$load_pid" || fail "the load tool failed"
grep -q "stopped" "$work/log0" || fail "the server did not report its stop"
stopped_total=$(check_players "$work/acknowledged-stop" 0)
echo "server crash ($store, $nodes node(s)): ok ($killed_total updates acknowledged before SIGKILL, $stopped_total before SIGTERM, all stored)"
