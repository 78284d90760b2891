#!/usr/bin/env bash
# Update throughput of glimmerhaven-server on SQLite, durable (synchronous=FULL, the default)
# against synchronous=OFF, in alternating runs so that both see the same machine load.
# usage: server_durability.sh BIN_DIR [PAIRS] [CONNECTIONS] [SECONDS]
# BIN_DIR holds glimmerhaven-server and glimmerhaven-load (a Release build). Prints one line a
# run, the machine load before each pair, and the median of each mode with their ratio.
set -euo pipefail
bin=${1:?BIN_DIR}
pairs=${2:-3}
connections=${3:-64}
seconds=${4:-5}
work=$(mktemp -d)
server_pid=
cleanup() {
  if [[ -n $server_pid ]] && kill -0 "$server_pid" 2>/dev/null; then kill "$server_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
priority=()
[[ $(id -u) -eq 0 ]] && priority=(nice -n -15)

# run MODE: one load run against a fresh server and database; prints the load tool's line.
run() {
  local data=$work/$1-$RANDOM db
  mkdir -p "$data"
  db="sqlite:$data/db.sqlite"
  [[ $1 == OFF ]] && db+="?synchronous=OFF"
  # Every update credits one offerwall ruby, reported to the server with its key first: the daily
  # cap is lifted so that no run is refused.
  "${priority[@]}" "$bin/glimmerhaven-server" --listen 127.0.0.1:0 --db "$db" --data-dir "$data" \
    --log-level warn --free-charge-daily-cap 1000000000 >"$data/out" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do grep -q listening "$data/out" 2>/dev/null && break; sleep 0.1; done
  local port
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$data/out")
  "${priority[@]}" "$bin/glimmerhaven-load" --server "http://127.0.0.1:$port" \
    --connections "$connections" --seconds "$seconds" --report-key "$data/ads-report.key"
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=
  rm -rf "$data"
}

rate() { sed -n 's/.*"updates_per_s":\([0-9.]*\).*/\1/p'; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

full=()
off=()
for _ in $(seq "$pairs"); do
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  line=$(run FULL); echo "FULL $line"; full+=("$(rate <<<"$line")")
  line=$(run OFF); echo "OFF  $line"; off+=("$(rate <<<"$line")")
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
full_median=$(printf '%s\n' "${full[@]}" | median)
off_median=$(printf '%s\n' "${off[@]}" | median)
ratio=$(awk -v f="$full_median" -v o="$off_median" 'BEGIN {printf "%.3f", f / o}')
echo "median FULL $full_median OFF $off_median ratio $ratio"
