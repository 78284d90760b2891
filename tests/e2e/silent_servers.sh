#!/usr/bin/env bash
# Servers that take the game's requests and never answer: the request times out and the game
# shows the failure the player would see for any failed call, instead of waiting for ever.
# 1. The content server never answers: the title shows its failure pop-up.
# 2. The backend never answers: the sign-in spinner ends in the failure pop-up.
# 3. The backend signs the guest up and then falls silent: onGetAll times out, a failed sign-in,
#    so the spinner ends in the sign-in panel again, whose buttons still answer.
# 4. The backend answers the sign-in and onGetAll and falls silent at the first update, made
#    right after the sign-in: its failure pop-up shows over the title, and once it is closed the
#    touch to start still opens the name input.
# Screenshots land in GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/lib.sh"
server=${GLIMMERHAVEN_SERVER:?}
silent=${GLIMMERHAVEN_SILENT_SERVER:?}
cdn=${GLIMMERHAVEN_CDN:?}
shots=${GLIMMERHAVEN_SHOTS:-$work/shots}
[[ -d $cdn/AOS ]] || fail "no packed content in $cdn (build the target content_pack)"
mkdir -p "$shots"

start_server "$cdn"
silent_pids=()
trap 'kill ${silent_pids[@]+"${silent_pids[@]}"} 2>/dev/null; stop_server' EXIT
# start_silent NAME [OPTION...]: a silent server (a relay with the options); sets silent_address.
start_silent() {
  local name=$1
  "$silent" "${@:2}" >"$work/$name.out" &
  silent_pids+=($!)
  silent_address=
  for _ in $(seq 100); do
    silent_address=$(sed -n 's/^listening on //p' "$work/$name.out" | head -1)
    [[ -n $silent_address ]] && return 0
    sleep 0.1
  done
  fail "the silent server $name did not say where it listens"
}
start_silent silent
silent_all=$silent_address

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

run silent_content "$address" "http://$silent_all/silverorchid/cdn/" <<'SCRIPT'
until UITitle/m_ObjectTitleGUI visible 30
shot silent-content-01-title
until UIPopUp/m_LabelText visible 60
shot silent-content-02-failure
quit
SCRIPT
grep -q "Timeout" "$work/silent_content.log" || fail "silent content: no request timed out"

run silent_backend "$silent_all" "http://$address/silverorchid/cdn/" <<'SCRIPT'
until UITitle/m_ObjectTitleGUI visible 30
shot silent-backend-01-title
until UIPopUp/m_LabelText visible 60
shot silent-backend-02-failure
quit
SCRIPT
grep -q "Timeout" "$work/silent_backend.log" || fail "silent backend: no call timed out"

start_silent after_sign_up --forward-to "$address" --silent-from /functions/onGetAll
run silent_after_sign_up "$silent_address" "http://$address/silverorchid/cdn/" <<'SCRIPT'
until UIPopUp/m_LabelText visible 30
tap UIPopUp/OnTouchButton#2
until UITitle/m_RootOfButtons visible 60
shot silent-after-sign-up-01-sign-in
tap UITitle/OnTouchLoginWithGeust
until UILoading/Block visible 10
shot silent-after-sign-up-02-waiting
until UILoading/Block hidden 60
until UITitle/m_RootOfButtons visible 10
shot silent-after-sign-up-03-sign-in-again
tap UITitle/OnTouchLoginWithGeust
until UILoading/Block visible 10
shot silent-after-sign-up-04-trying-again
quit
SCRIPT
grep -q "Timeout" "$work/silent_after_sign_up.log" || fail "silent after sign-up: no call timed out"

start_silent at_update --forward-to "$address" --silent-from /functions/onUpdateUserData
run silent_at_update "$silent_address" "http://$address/silverorchid/cdn/" <<'SCRIPT'
until UIPopUp/m_LabelText visible 30
tap UIPopUp/OnTouchButton#2
until UITitle/m_RootOfButtons visible 60
tap UITitle/OnTouchLoginWithGeust
until UITitle/m_ObjectTouchStart visible 30
until UIPopUp/m_LabelText visible 60
shot silent-at-update-01-failure
tap UIPopUp/OnTouchButton#1
until UIPopUp/m_LabelText hidden 10
until UILoading/Block hidden 20
shot silent-at-update-02-touch-to-start
tap UITitle/m_ObjectTouchStart
until UIInputPlayerName/Field visible 10
shot silent-at-update-03-name-input
quit
SCRIPT
grep -q "Timeout" "$work/silent_at_update.log" || fail "silent at the first update: no call timed out"

echo "ok: every silent call ended where a failed call ends: a failure pop-up or the sign-in panel"
