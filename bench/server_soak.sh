#!/usr/bin/env bash
# A bounded soak of glimmerhaven-server on loopback, on SQLite and on PostgreSQL (a throwaway
# cluster), each for SECONDS while, all at once:
#   - 64 players drive updates with glimmerhaven-load;
#   - the server is SIGKILLed every KILL_EVERY seconds and started again on the same port;
#   - a second client holds FLOOD half-open sockets (request heads never finished) from 127.0.0.2,
#     opening a new one for each the server closes;
#   - the database's disk, a size-capped tmpfs (needs root; without it this part is left out), is
#     filled to the last byte every DISK_EVERY seconds and freed again DISK_HOLD seconds later; a
#     database server that stopped for the full disk is started again once it is freed, as its
#     service manager would;
#   - a normal player makes one call every 100 ms (glimmerhaven-load --every-ms 100).
# At the end a fresh server must start and say /healthz ok; every acknowledged update is stored
# (at most the unanswered ones more) and each player's ledger agrees with its stored count. Prints
# per store the normal player's calls, the p99 and worst latency of its answered calls, its failed
# calls and how many of them got no answer at all (the server was down).
# usage: server_soak.sh BIN_DIR [SECONDS] [STORES]
# BIN_DIR holds glimmerhaven-server and glimmerhaven-load (a Release build); STORES is
# "sqlite postgresql" unless given. Settings: KILL_EVERY (3), FLOOD (1000), DISK_EVERY (10),
# DISK_HOLD (3); LOGS=DIR keeps the server's and the database's logs there. Needs python3 for the flood, sqlite3 and the PostgreSQL server programs.
set -euo pipefail
bin=${1:?BIN_DIR}
seconds=${2:-60}
stores=${3:-sqlite postgresql}
kill_every=${KILL_EVERY:-3}
flood=${FLOOD:-1000}
disk_every=${DISK_EVERY:-10}
disk_hold=${DISK_HOLD:-3}
work=$(mktemp -d)
chmod 755 "$work"
background=()
mounted=()
fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$work/server.log" "$work/pg/server.log"; do
    [[ -f $log ]] && { echo "--- $log" >&2; tail -15 "$log" >&2; }
  done
  exit 1
}
cleanup() {
  local pid point
  touch "$work/stop" 2>/dev/null || true
  for pid in ${background[@]+"${background[@]}"}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  stop_cluster || true  # a database server that is down already fails to stop
  for point in ${mounted[@]+"${mounted[@]}"}; do umount "$point" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../tests/e2e/pg_cluster.sh
source "$(dirname "$0")/../tests/e2e/pg_cluster.sh"
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# pause SECONDS: sleeps that long, or less once $work/stop exists.
pause() {
  local steps
  steps=$(awk -v s="$1" 'BEGIN { print int(s * 5 + 0.5) }')
  for ((step = 0; step < steps; step++)); do
    [[ -e $work/stop ]] && return 0
    sleep 0.2
  done
}

# disk FOLDER MEGABYTES: a tmpfs of that size at FOLDER when we may mount one.
disk() {
  mkdir -p "$1"
  [[ $(id -u) -eq 0 ]] || return 1
  mount -t tmpfs -o "size=${2}m" tmpfs "$1" || return 1
  mounted+=("$1")
}

# supervise: starts the server, kills it every kill_every seconds and starts it again, until
# $work/stop exists; counts the kills in $work/kills.
supervise() {
  local pid kills=0
  while [[ ! -e $work/stop ]]; do
    "$bin/glimmerhaven-server" --listen "127.0.0.1:$port" "${db_args[@]}" --data-dir "$work/data" \
      --free-charge-daily-cap 1000000000 --log-level warn >>"$work/server.out" 2>>"$work/server.log" &
    pid=$!
    pause "$kill_every"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    kills=$((kills + 1))
    echo "$kills" >"$work/kills"
  done
}

# half_open: holds $flood sockets from 127.0.0.2, each with an unfinished request head.
half_open() {
  python3 - "$port" "$flood" "$work/stop" <<'PY'
import os, resource, selectors, socket, sys, time
port, count, stop = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
watch = selectors.DefaultSelector()
def open_one():
    s = socket.socket()
    s.bind(("127.0.0.2", 0))
    s.settimeout(0.2)
    try:
        s.connect(("127.0.0.1", port))
        s.sendall(b"POST /functions/onGetAll HTTP/1.1\r\nHost: soak\r\n")
        s.setblocking(False)
        watch.register(s, selectors.EVENT_READ)
    except OSError:
        s.close()
while not os.path.exists(stop):
    while len(watch.get_map()) < count and not os.path.exists(stop):
        before = len(watch.get_map())
        open_one()
        if len(watch.get_map()) == before:
            time.sleep(0.05)  # the server is down or refuses: try again soon
            break
    for key, _ in watch.select(timeout=0.1):
        try:
            data = key.fileobj.recv(4096)
        except OSError:
            data = b""
        if not data:
            watch.unregister(key.fileobj)
            key.fileobj.close()
PY
}

# The journal stays well inside the small disk, so that freeing the ballast frees the disk.
pg_options=(-c max_wal_size=48MB -c min_wal_size=32MB)

# ensure_cluster: starts the database server again when it stopped (for a full disk it cannot
# recover on); a few tries, since one that is still going down leaves its lock file a moment.
# Fails when it does not come up.
ensure_cluster() {
  [[ -n $pg_ctl ]] || return 0
  as_pg "$pg_ctl" -D "$work/pg/data" status >/dev/null 2>&1 && return 0
  for _ in $(seq 20); do
    as_pg "$pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w -o "-p $pg_port -k $pg_socket -c listen_addresses='' ${pg_options[*]}" \
      start >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  return 1
}

# fill_and_free FOLDER: fills the disk at FOLDER, holds it full, frees it, and again; counts the
# fills in $work/fills and the database server's restarts in $work/cluster_starts.
fill_and_free() {
  local fills=0 starts=0
  while [[ ! -e $work/stop ]]; do
    pause "$disk_every"
    [[ -e $work/stop ]] && break
    dd if=/dev/zero of="$1/ballast" bs=64k >/dev/null 2>&1 || true
    fills=$((fills + 1))
    echo "$fills" >"$work/fills"
    pause "$disk_hold"
    rm -f "$1/ballast"
    if [[ -n $pg_ctl ]] && ! as_pg "$pg_ctl" -D "$work/pg/data" status >/dev/null 2>&1; then
      ensure_cluster || true
      starts=$((starts + 1))
      echo "$starts" >"$work/cluster_starts"
    fi
  done
}

# check_players ACKNOWLEDGED UNCERTAIN: every player has its acknowledged updates stored, at most
# its unanswered ones more, and a ledger that agrees with the stored count; prints the total.
check_players() {
  local total=0 uid acknowledged uncertain stored rows last
  while read -r uid acknowledged && read -r _ uncertain <&3; do
    [[ $uid =~ ^[0-9a-f]{32}$ ]] || fail "odd user id $uid"
    # shellcheck disable=SC2059
    stored=$(query "$(printf "$stored_sql" "$uid")")
    read -r rows last < <(query "SELECT count(*), coalesce(max(qty_after), 0) FROM item_ledger WHERE uid = '$uid'")
    ((stored >= acknowledged && stored <= acknowledged + uncertain)) ||
      fail "$store: $uid: $acknowledged acknowledged, $uncertain unanswered, but $stored stored"
    ((rows == stored && last == stored)) || fail "$store: $uid: count $stored but ledger $rows rows up to $last"
    total=$((total + acknowledged))
  done <"$1" 3<"$2"
  echo "$total"
}

soak() {
  store=$1
  rm -f "$work/stop" "$work/kills" "$work/fills" "$work/cluster_starts" "$work"/server.*
  rm -rf "$work/data"
  mkdir -p "$work/data"
  port=$(free_port)
  local disk_note="disk filled and freed"
  if [[ $store == postgresql ]]; then
    # Room for a minute of a release build's updates and their ledger rows (over 1 million), so
    # that the database is full only while the ballast lies there.
    disk "$work/pg" 1024 || disk_note="disk left alone (not root)"
    start_cluster "${pg_options[@]}"
    db_args=(--db "$(new_database soak)")
    disk_folder=$work/pg
    query() { psql -h "$pg_socket" -p "$pg_port" -U postgres -d soak -At -F ' ' -c "$1"; }
    stored_sql="SELECT coalesce((doc::json->'ITEM_DATA'->>'304')::bigint, 0) FROM users WHERE uid = '%s'"
  else
    command -v sqlite3 >/dev/null || fail "the sqlite3 program is not installed"
    # Room for the store's journal, which is rewound at 64 MB, and its database beside it.
    disk "$work/disk" 512 || disk_note="disk left alone (not root)"
    db_args=(--db "sqlite:$work/disk/store.sqlite")
    disk_folder=$work/disk
    query() { sqlite3 -separator ' ' "$work/disk/store.sqlite" "$1"; }
    stored_sql="SELECT coalesce(json_extract(doc, '\$.ITEM_DATA.\"304\"'), 0) FROM users WHERE uid = '%s'"
  fi

  supervise &
  background+=($!)
  for _ in $(seq 100); do
    curl -fs -m 1 "http://127.0.0.1:$port/healthz" >/dev/null && break
    sleep 0.1
  done
  half_open &
  background+=($!)
  if [[ $disk_note == "disk filled and freed" ]]; then
    fill_and_free "$disk_folder" &
    background+=($!)
  fi
  # The players report their offerwall rubies with the key the server made at its first start,
  # as the server credits only reported offers.
  [[ -s $work/data/ads-report.key ]] || fail "$store: the server made no report key"
  "$bin/glimmerhaven-load" --server "http://127.0.0.1:$port" --connections 64 --seconds "$seconds" \
    --report-key "$work/data/ads-report.key" \
    --acknowledged "$work/load.ack" --uncertain "$work/load.unanswered" >"$work/load.json" &
  local load_pid=$!
  "$bin/glimmerhaven-load" --server "http://127.0.0.1:$port" --connections 1 --every-ms 100 --seconds "$seconds" \
    --report-key "$work/data/ads-report.key" --acknowledged "$work/normal.ack" --uncertain "$work/normal.unanswered" >"$work/normal.json" ||
    fail "$store: the normal player's load tool failed"
  wait "$load_pid" || fail "$store: the load tool failed"
  touch "$work/stop"
  wait
  background=()
  rm -f "$disk_folder/ballast"
  ensure_cluster || fail "$store: the database server does not start again"

  # A fresh server starts on what is left and says it is healthy; then the database is checked.
  "$bin/glimmerhaven-server" --listen "127.0.0.1:$port" "${db_args[@]}" --data-dir "$work/data" \
    --log-level warn >>"$work/server.out" 2>>"$work/server.log" &
  local final=$!
  local healthy=
  for _ in $(seq 300); do
    curl -fs -m 1 "http://127.0.0.1:$port/healthz" >/dev/null && healthy=1 && break
    sleep 0.1
  done
  kill -TERM "$final" 2>/dev/null || true  # it may have stopped by itself: the check below says so
  wait "$final" || true
  [[ -n $healthy ]] || { tail -5 "$work/server.log" >&2; fail "$store: the server is not healthy after the soak"; }
  local load_total normal_total
  load_total=$(check_players "$work/load.ack" "$work/load.unanswered")
  normal_total=$(check_players "$work/normal.ack" "$work/normal.unanswered")
  ((load_total > 0)) || fail "$store: no update was acknowledged"

  local normal calls
  normal=$(cat "$work/normal.json")
  calls=$(($(field updates <<<"$normal" | cut -d. -f1) + $(field unanswered <<<"$normal")))
  echo "$store: ${seconds}s, $(cat "$work/kills" 2>/dev/null || echo 0) kills, $(cat "$work/fills" 2>/dev/null || echo 0) disk fills ($disk_note), $(cat "$work/cluster_starts" 2>/dev/null || echo 0) database restarts, $flood half-open sockets"
  echo "  server log: $(grep -c "degraded" "$work/server.log" || true) lines saying it is degraded, the commonest:"
  grep -o "degraded: .*" "$work/server.log" | cut -c1-150 | sort | uniq -c | sort -rn | head -3 || true
  echo "  load: $load_total updates acknowledged by 64 players, all stored, ledgers agree ($(cat "$work/load.json"))"
  echo "  normal player: $calls calls, $normal_total updates acknowledged and stored; answered calls p99 $(field p99_ms <<<"$normal") ms, worst $(field worst_ms <<<"$normal") ms; failed $(field errors <<<"$normal"), of which unanswered $(field unanswered <<<"$normal"); longest unserved $(field longest_unserved_ms <<<"$normal") ms"
  if [[ -n ${LOGS:-} ]]; then
    mkdir -p "$LOGS"
    cp "$work/server.log" "$LOGS/$store-server.log"
    [[ -f $work/pg/server.log ]] && cp "$work/pg/server.log" "$LOGS/$store-database.log"
  fi
  stop_cluster || true
  for point in ${mounted[@]+"${mounted[@]}"}; do umount "$point" 2>/dev/null || true; done
  mounted=()
}

for store in $stores; do soak "$store"; done
