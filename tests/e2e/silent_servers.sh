#!/usr/bin/env bash
# Servers that take the game's requests and never answer: the request times out and the game
# shows the failure the player would see for any failed call, instead of waiting for ever.
# 1. The content server never answers: the title shows its failure pop-up.
# 2. The backend never answers: the sign-in spinner ends in the failure pop-up.
# Screenshots land in GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/lib.sh"
server=${GLIMMERHAVEN_SERVER:?}
silent=${GLIMMERHAVEN_SILENT_SERVER:?}
cdn=${GLIMMERHAVEN_CDN:?}
shots=${GLIMMERHAVEN_SHOTS:-$work/shots}
[[ -d $cdn/AOS ]] || fail "no packed content in $cdn (build the target content_pack)"
mkdir -p "$shots"

start_server "$cdn"
"$silent" >"$work/silent.out" &
silent_pid=$!
trap 'kill $silent_pid 2>/dev/null; stop_server' EXIT
silent_address=
for _ in $(seq 100); do
  silent_address=$(sed -n 's/^listening on //p' "$work/silent.out" | head -1)
  [[ -n $silent_address ]] && break
  sleep 0.1
done
[[ -n $silent_address ]] || fail "the silent server did not say where it listens"

# Short timeouts, so that the runs end soon (the defaults are longer). Headless game time runs
# far ahead of the clock while the timeouts count real time: the "until" waits count both.
game_with_short_timeouts() {
  local data=$1
  mkdir -p "$data"
  echo '{"net.timeout_s": 20, "net.stall_timeout_s": 3}' >"$data/settings.json"
}

run() {
  local name=$1 backend=$2 content=$3
  cat >"$work/$name.txt"
  game_with_short_timeouts "$work/$name-game"
  "$game" --headless --server "http://$backend" --content "$content" --data-dir "$work/$name-game" \
    --language English --input "$work/$name.txt" --screenshot-dir "$shots" --max-seconds 100000 \
    >"$work/$name.log" 2>&1 || {
    local status=$?
    tail -30 "$work/$name.log" >&2
    fail "$name: the game stopped with status $status"
  }
}

run silent_content "$address" "http://$silent_address/silverorchid/cdn/" <<'SCRIPT'
until UITitle/m_ObjectTitleGUI visible 30
shot silent-content-01-title
until UIPopUp/m_LabelText visible 60
shot silent-content-02-failure
quit
SCRIPT
grep -q "Timeout" "$work/silent_content.log" || fail "silent content: no request timed out"

run silent_backend "$silent_address" "http://$address/silverorchid/cdn/" <<'SCRIPT'
until UITitle/m_ObjectTitleGUI visible 30
shot silent-backend-01-title
until UIPopUp/m_LabelText visible 60
shot silent-backend-02-failure
quit
SCRIPT
grep -q "Timeout" "$work/silent_backend.log" || fail "silent backend: no call timed out"
echo "ok: both silent servers ended in a failure pop-up"
