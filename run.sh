#!/usr/bin/env bash
# Installs what is missing, builds the game (Release), generates its art, packs the content,
# starts the backend on 127.0.0.1 with SQLite, and opens the game; the backend stops when the
# game exits. --data-dir DIR keeps the game's data in DIR/game and the server's in DIR/server;
# --server URL plays against that server and starts none (its content under URL's
# /silverorchid/cdn/ unless --content says otherwise); every other option goes to the game.
# Exits with the game's status.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
cmake --build --preset release --target content_pack >/dev/null

bin=build/release/bin
args=()
data_dir=""
server=""
content=""
while (($#)); do
  case "$1" in
    --data-dir) data_dir="$2"; shift 2 ;;
    --data-dir=*) data_dir="${1#*=}"; shift ;;
    --server) server="$2"; shift 2 ;;
    --server=*) server="${1#*=}"; shift ;;
    --content) content="$2"; shift 2 ;;
    --content=*) content="${1#*=}"; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
if [[ -n $data_dir ]]; then
  game_dir="$data_dir/game"
  server_dir="$data_dir/server"
  args+=(--data-dir "$game_dir")
else
  server_dir="${XDG_DATA_HOME:-$HOME/.local/share}/glimmerhaven-server"
fi

status=0
if [[ -n $server ]]; then
  [[ -n $content ]] || content="${server%/}/silverorchid/cdn/"
  "$bin/glimmerhaven" --server "$server" --content "$content" "${args[@]}" || status=$?
  exit "$status"
fi
mkdir -p "$server_dir"

# 8787 when it is free, any free port otherwise.
port=8787
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then port=0; fi
server_log="$server_dir/server.log"
"$bin/glimmerhaven-server" --listen "127.0.0.1:$port" --db "sqlite:$server_dir/glimmerhaven.db" \
  --content build/release/cdn --data-dir "$server_dir" >"$server_log.out" 2>"$server_log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
address=""
for _ in $(seq 100); do
  address=$(sed -n 's/^listening on //p' "$server_log.out" | head -1)
  [[ -n $address ]] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$server_log" >&2; echo "run.sh: the server did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -n $address ]] || { echo "run.sh: the server did not say where it listens" >&2; exit 1; }

[[ -n $content ]] || content="http://$address/silverorchid/cdn/"
"$bin/glimmerhaven" --server "http://$address" --content "$content" \
  --ads-report-key "$server_dir/ads-report.key" "${args[@]}" || status=$?
exit "$status"
