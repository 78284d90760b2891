# Shared by the end-to-end scripts: a temporary folder, the game binary, small checks.
set -euo pipefail
game=${GLIMMERHAVEN_BIN:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height of a PNG, from its header.
png_size() {
  local hex
  hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
  echo "$((16#${hex:0:8})) $((16#${hex:8:8}))"
}

# Runs the game headless against the started server on the shared data folder $work/game with
# the automation script on stdin, screenshots into $shots, for at most $play_max_seconds of game
# time; fails with the end of its log. $work/NAME.log keeps the log.
play_max_seconds=120
play() {
  local name=$1
  cat >"$work/$name.txt"
  "$game" --headless --server "http://$address" --data-dir "$work/game" --language English --seed 1 \
    --ads-report-key "$work/server/ads-report.key" --input "$work/$name.txt" --screenshot-dir "$shots" --max-seconds "$play_max_seconds" >"$work/$name.log" 2>&1 || {
    local status=$?
    tail -30 "$work/$name.log" >&2
    fail "$name: the game stopped with status $status"
  }
}

# The lines of an input script that close what the lobby brings up when the player arrives: the
# shop, then with "board" the day's attendance board, or with "reward" the board once its reward
# pop-up is taken. A script takes them in an unquoted heredoc: $(lobby_arrival reward).
lobby_arrival() {
  printf '%s\n' "until UIShop/m_LabelOfAd visible 10" "key back" "until UIShop/m_LabelOfAd hidden 5"
  case ${1:-} in
    reward) printf '%s\n' "until UIAttendance/Window visible 10" "until UIItemPopUp/Window visible 20" \
      "until UILoading/Block hidden 20" "tap UIItemPopUp/Window/Confirm" "wait 0.5" "key back" "wait 0.5" \
      "expect UIAttendance/Window hidden" ;;
    board) printf '%s\n' "until UIAttendance/Window visible 10" "key back" "wait 0.5" "expect UIAttendance/Window hidden" ;;
    "") ;;
    *) fail "lobby_arrival: expected nothing, board or reward, not '$1'" ;;
  esac
}

# The player id the game signed in as, from the log of the run named $1.
signed_in_as() { sed -n 's/.*signed in as \([0-9a-f]*\).*/\1/p' "$work/$1.log" | head -1; }

# The lines of an input script that sign a new guest up: the download accepted, the guest button,
# up to the touch to start.
guest_sign_up_lines() {
  printf '%s\n' "until UIPopUp/m_LabelText visible 20" "tap UIPopUp/OnTouchButton#2" "until UITitle/m_RootOfButtons visible 60" \
    "tap UITitle/OnTouchLoginWithGeust" "until UITitle/m_ObjectTouchStart visible 30"
}

# The lines of a new player's first start, up to the prologue's first line: the guest's sign-up,
# the touch to start, the name $1 and its confirmation.
new_player_lines() {
  guest_sign_up_lines
  printf '%s\n' "wait 0.5" "until UILoading/Block hidden 20" "tap UITitle/m_ObjectTouchStart" \
    "until UIInputPlayerName/Field visible 10" "type $1" "tap UIInputPlayerName/OnClickConfirm" \
    "until UIPopUp/m_LabelText visible 5" "tap UIPopUp/OnTouchButton#2"
}

# The lines of an input script that start a later session of a signed-in player: the title's
# touch to start once the loading is done, up to the lobby.
returning_player_lines() {
  printf '%s\n' "until UITitle/m_ObjectTouchStart visible 30" "until UILoading/Block hidden 20" \
    "tap UITitle/m_ObjectTouchStart" "until UILobby/m_LabelPlayerName visible 20"
}

# Signs a new guest up on the started server and sets $user to the new player's id. The run's log
# is $work/sign_up.log.
sign_up_guest() {
  play sign_up <<SCRIPT
$(guest_sign_up_lines)
quit
SCRIPT
  user=$(signed_in_as sign_up)
  [[ -n $user ]] || fail "sign-up: nobody signed in"
}

# The opening of a run of the game against the built server (GLIMMERHAVEN_SERVER) on the packed
# content (GLIMMERHAVEN_CDN): sets $server, $cdn and $shots (GLIMMERHAVEN_SHOTS, by default a
# folder of $work) and empties the shots folder, so that only this run's shots are compared.
prepare_game_run() {
  server=${GLIMMERHAVEN_SERVER:?}
  cdn=${GLIMMERHAVEN_CDN:?}
  shots=${GLIMMERHAVEN_SHOTS:-$work/shots}
  [[ -d $cdn/AOS ]] || fail "no packed content in $cdn (build the target content_pack)"
  command -v sqlite3 >/dev/null || fail "the sqlite3 command is missing (tools/setup.sh installs it)"
  mkdir -p "$shots" "$work/server" "$work/game"
  rm -rf "$shots"/*.png "$shots/differences"
}

# Starts the built server ($server) on a free loopback port with the SQLite file in $work/server
# (fresh at the first start), serving the packed content of folder $1; sets $address (HOST:PORT)
# and stops the server (and removes $work) when the script ends. $work/server/log gathers the log
# of every start. Further options for the server come from the
# array server_args and from the arguments after the folder.
server_pid=
stop_server() { [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; rm -rf "$work"; }
start_server() {
  mkdir -p "$work/server"
  trap stop_server EXIT
  "$server" --listen 127.0.0.1:0 --db "sqlite:$work/server/store.sqlite" --content "$1" --data-dir "$work/server" \
    --log-level warn ${server_args[@]+"${server_args[@]}"} "${@:2}" >"$work/server/out" 2>>"$work/server/log" &
  server_pid=$!
  address=
  for _ in $(seq 600); do  # a minute: a sanitized build starts slowly on a busy machine
    address=$(sed -n 's/^listening on //p' "$work/server/out" | head -1)
    [[ -n $address ]] && return 0
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/server/log" >&2; fail "the server did not start"; }
    sleep 0.1
  done
  fail "the server did not say where it listens"
}

# The server's copy of the player $1 (by default $user), and one field of it by its JSON path $1.
document() { sqlite3 "$work/server/store.sqlite" "SELECT doc FROM users WHERE uid = '${1:-$user}'"; }
stored_field() { sqlite3 "$work/server/store.sqlite" "SELECT json_extract(doc, '$1') FROM users WHERE uid = '$user'"; }
# The tutorial kinds the server holds as done for $user, in order, joined by commas.
tutorials() {
  sqlite3 "$work/server/store.sqlite" "SELECT group_concat(value) FROM (SELECT value FROM users,
    json_each(doc, '$.TUTORIAL_DATA') WHERE uid = '$user' ORDER BY value)"
}

# Stops the server, changes its copy of the player $user with json_set's paths and values (the SQL
# text $1) and starts it again on the packed content, with the server options after $1.
restart_with_player() {
  kill "$server_pid" && wait "$server_pid" 2>/dev/null || true
  sqlite3 "$work/server/store.sqlite" "UPDATE users SET doc = json_set(doc, $1) WHERE uid = '$user'" ||
    fail "the player could not be changed"
  start_server "$cdn" "${@:2}"
}

# The honest game never has a packet refused by the server's rules.
expect_no_refusals() {
  if grep -q "refused as" "$work/server/log"; then
    grep "refused as" "$work/server/log" >&2
    fail "the server refused packets of the game"
  fi
}

# Compares the screenshots in folder $1 with the run's reference pictures in
# GLIMMERHAVEN_SHOT_REFERENCES (with GLIMMERHAVEN_UPDATE_SHOTS=1: writes them); without that
# folder there is nothing to compare with.
compare_shots() {
  [[ -n ${GLIMMERHAVEN_SHOT_REFERENCES:-} ]] || return 0
  "${GLIMMERHAVEN_SHOT_COMPARE:?}" "$GLIMMERHAVEN_SHOT_REFERENCES" "$1" || fail "the screenshots in $1 do not match their references"
}
