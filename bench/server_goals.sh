#!/usr/bin/env bash
# The server's speed goals in one run, each printed with its figure and its ratio to the goal:
#   SQLite durable (synchronous=FULL) against synchronous=OFF at 1, 16 and 64 connections;
#   PostgreSQL (a throwaway cluster, fsync on) against pgbench's single-row update at 16 and 64;
#   the server's CPU time per durable update on SQLite at 64 connections (from /proc over the run);
#   p99 latency at 64 connections on both stores, and errors.
# usage: server_goals.sh BIN_DIR [ROUNDS] [SECONDS]
# BIN_DIR holds glimmerhaven-server and glimmerhaven-load (a Release build). Each round runs
# every pair once, the two sides of a pair one after the other, so that both see the same machine
# load; the figures are the medians over the rounds. Prints one line a run, then the goals.
# The databases live under $TMPDIR: TMPDIR=/dev/shm takes the disk out of the figures (the syncs
# are still made, and cost next to nothing), which shows what the server itself adds.
set -euo pipefail
bin=${1:?BIN_DIR}
rounds=${2:-3}
seconds=${3:-5}
work=$(mktemp -d)
server_pid=
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() {
  if [[ -n $server_pid ]] && kill -0 "$server_pid" 2>/dev/null; then kill "$server_pid"; fi
  stop_cluster
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../tests/e2e/pg_cluster.sh
source "$(dirname "$0")/../tests/e2e/pg_cluster.sh"
priority=()
[[ $(id -u) -eq 0 ]] && priority=(nice -n -10)
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
declare -A figures
# keep NAME VALUE: one run's figure; median NAME prints the median of the runs.
keep() { figures[$1]+="$2 "; }
median_of() { tr ' ' '\n' <<<"${figures[$1]}" | sed '/^$/d' | median; }

# serve DB CONNECTIONS NAME: one load run against a fresh server on DB; keeps the rate, p50, p99,
# errors and the server's CPU microseconds per update under NAME.
serve() {
  local data=$work/server-$RANDOM
  mkdir -p "$data"
  # Every update credits one offerwall ruby: the daily cap is lifted so that a fast run is not
  # refused part-way and counted as errors.
  "${priority[@]}" "$bin/glimmerhaven-server" --listen 127.0.0.1:0 --db "$1" --data-dir "$data" \
    --log-level warn --free-charge-daily-cap 1000000000 >"$data/out" 2>"$data/log" &
  server_pid=$!
  for _ in $(seq 100); do grep -q listening "$data/out" 2>/dev/null && break; sleep 0.1; done
  local port before after line updates cpu
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$data/out")
  [[ -n $port ]] || fail "the server did not start: $(cat "$data/log")"
  before=$(cpu_ticks "$server_pid")
  line=$("${priority[@]}" "$bin/glimmerhaven-load" --server "http://127.0.0.1:$port" \
    --connections "$2" --seconds "$seconds" --report-key "$data/ads-report.key")
  after=$(cpu_ticks "$server_pid")
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=
  updates=$(field updates <<<"$line")
  cpu=$(awk -v t=$((after - before)) -v k="$ticks" -v u="$updates" 'BEGIN {printf "%.1f", u ? t / k * 1e6 / u : 0}')
  echo "$3 $line cpu_us_per_update=$cpu"
  keep "$3.rate" "$(field updates_per_s <<<"$line")"
  keep "$3.p50" "$(field p50_ms <<<"$line")"
  keep "$3.p99" "$(field p99_ms <<<"$line")"
  keep "$3.errors" "$(field errors <<<"$line")"
  keep "$3.cpu" "$cpu"
  rm -rf "$data"
}

sqlite_run() {
  local db="sqlite:$work/db-$RANDOM.sqlite"
  [[ $1 == off ]] && db+="?synchronous=OFF"
  serve "$db" "$2" "sqlite-$1-$2"
  rm -f "$work"/db-*.sqlite*
}

# pgbench_run CONNECTIONS: pgbench's single-row update (autocommit) on the same cluster.
pgbench_run() {
  local line
  "${priority[@]}" "$pg_bin/pgbench" -h "$pg_socket" -p "$pg_port" -U postgres -n \
    -f "$work/update.sql" -c "$1" -j "$(( $1 < 8 ? $1 : 8 ))" -T "$seconds" bench >"$work/pgbench" 2>&1 ||
    fail "pgbench: $(tail -5 "$work/pgbench")"
  line=$(sed -n 's/^tps = \([0-9.]*\) .*/\1/p' "$work/pgbench")
  echo "pgbench-$1 tps=$line"
  keep "pgbench-$1.rate" "$line"
}

# The disk's cost of one fdatasync, from writes that each wait for the disk.
dd if=/dev/zero of="$work/sync" bs=4k count=200 oflag=dsync 2>"$work/dd" >/dev/null
fdatasync_ms=$(awk '/copied/ {for (i = 1; i <= NF; i++) if ($i ~ /^s,?$/) print $(i-1) * 1000 / 200}' "$work/dd")
echo "one fdatasync: $fdatasync_ms ms (200 synced 4 KB writes)"

start_cluster -c max_connections=200
as_pg "$pg_bin/createdb" -h "$pg_socket" -p "$pg_port" -U postgres bench
"$pg_bin/pgbench" -h "$pg_socket" -p "$pg_port" -U postgres -i -q -s 10 bench >/dev/null 2>&1
echo '\set aid random(1, 1000000)
UPDATE pgbench_accounts SET abalance = abalance + 1 WHERE aid = :aid;' >"$work/update.sql"

for round in $(seq "$rounds"); do
  echo "round $round, load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  for connections in 1 16 64; do
    sqlite_run full "$connections"
    sqlite_run off "$connections"
  done
  for connections in 16 64; do
    database=game$RANDOM
    serve "$(new_database "$database")" "$connections" "postgresql-$connections"
    pgbench_run "$connections"
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# goal NAME FIGURE GOAL DIRECTION: prints the goal, its figure and the figure's ratio to it
# (above 1 is met for "at least", below 1 for "at most").
goal() {
  awk -v n="$1" -v f="$2" -v g="$3" -v d="$4" 'BEGIN {
    met = (d == "min") ? f >= g : f <= g
    printf "%-58s figure %10.3f  goal %s %8.3f  figure/goal %6.3f  %s\n", n, f, (d == "min" ? ">=" : "<="), g,
      (g ? f / g : 0), (met ? "met" : "NOT met")
  }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.4f", b ? a / b : 0}'; }
m() { median_of "$1"; }

echo "medians over $rounds round(s) of $seconds s each:"
goal "SQLite durable / OFF updates/s at 64 connections" "$(ratio "$(m sqlite-full-64.rate)" "$(m sqlite-off-64.rate)")" 0.9 min
goal "SQLite durable / OFF updates/s at 16 connections" "$(ratio "$(m sqlite-full-16.rate)" "$(m sqlite-off-16.rate)")" 0.8 min
goal "SQLite durable p50 at 1 connection (ms)" "$(m sqlite-full-1.p50)" \
  "$(awk -v o="$(m sqlite-off-1.p50)" -v s="$fdatasync_ms" 'BEGIN {print o + 1.5 * s}')" max
goal "PostgreSQL / pgbench single-row update at 16 connections" "$(ratio "$(m postgresql-16.rate)" "$(m pgbench-16.rate)")" 0.5 min
goal "PostgreSQL / pgbench single-row update at 64 connections" "$(ratio "$(m postgresql-64.rate)" "$(m pgbench-64.rate)")" 0.5 min
goal "server CPU per durable update, SQLite, 64 connections (us)" "$(m sqlite-full-64.cpu)" 40 max
goal "p99 at 64 connections, SQLite durable (ms)" "$(m sqlite-full-64.p99)" 10 max
goal "p99 at 64 connections, PostgreSQL (ms)" "$(m postgresql-64.p99)" 10 max
goal "errors, most in one run (every store and connection count)" \
  "$(for key in "${!figures[@]}"; do [[ $key == *.errors ]] && tr ' ' '\n' <<<"${figures[$key]}"; done | sort -n | tail -1)" 0 max
for name in sqlite-full-1 sqlite-off-1 sqlite-full-16 sqlite-off-16 sqlite-full-64 sqlite-off-64 postgresql-16 postgresql-64; do
  echo "$name: $(m "$name.rate") updates/s, p50 $(m "$name.p50") ms, p99 $(m "$name.p99") ms, CPU $(m "$name.cpu") us/update"
done
for name in pgbench-16 pgbench-64; do echo "$name: $(m "$name.rate") tps"; done
