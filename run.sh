#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and opens it. Options go to the game;
# --data-dir DIR keeps the game's data in DIR/game. Exits with the game's status.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

args=()
data_dir=""
while (($#)); do
  case "$1" in
    --data-dir) data_dir="$2"; shift 2 ;;
    --data-dir=*) data_dir="${1#*=}"; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
if [[ -n $data_dir ]]; then
  mkdir -p "$data_dir/game"
  args+=(--data-dir "$data_dir/game")
fi
status=0
./build/release/bin/glimmerhaven "${args[@]}" || status=$?
exit "$status"
