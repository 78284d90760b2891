#!/usr/bin/env bash
# The mail box, the attendance board and the notices, headless against the built server with a
# fresh SQLite file and the packed content. The operator program mails a player past the
# prologue (two gold mails, one with a ruby, a choice box, a message) and publishes notices
# whose pictures the content server serves (one of them missing, one for another platform).
# The player takes the day's attendance reward with its stamp animation, opens a mail and
# takes it, takes all (the choice box first), empties the box, and reads the notices; a later
# start takes the seventh day (a choice box, which comes by mail) and shows the kept notice
# pictures with the pictures gone from the server; the start after that begins the next
# board. Every step is checked on screen and saved as a screenshot in GLIMMERHAVEN_SHOTS. A
# touch waits for the loading layer of the call before it, which swallows touches.
source "$(dirname "$0")/../lib.sh"
prepare_game_run
admin=${GLIMMERHAVEN_ADMIN:?}
items=${GLIMMERHAVEN_ITEMS:?}
pictures=${GLIMMERHAVEN_NOTICE_PICTURES:?}

# The content server also serves the notice pictures, as the operator's picture host would.
cp -r "$cdn" "$work/cdn"
mkdir -p "$work/cdn/notice"
cp "$pictures"/notice_spring.png "$pictures"/notice_weekend.png "$work/cdn/notice/"
cat >"$work/server-data.json" <<'JSON'
{"ACTIVE_USER_TACKING": true, "APP_EVENT_TICK": 0,
 "PLATFORM": {"AOS": {"ESSENTIAL_VERSION": 83, "REVIEW_VERSION": 0, "URL": "",
   "CHECK_SERVER": {"FORMAT": "", "STDT": 0, "EDDT": 0, "TYPE": 0},
   "VERSION": [{"VERSION_CODE": 83, "BUNDLE_VERSION": 1}]}},
 "MINIGAME_DATA": {"CLEAR_COMPENSATION": 0, "CLEAR_IF_COUNT": 0, "COMPENSATION_COUNT": 0, "MAX_OBJECT": 0, "TOUCH_COUNT": 0},
 "NOTICE": {"Korean": [], "English": [], "Spanish": [], "Russian": []}}
JSON
db="sqlite:$work/server/store.sqlite"
"$server" --listen 127.0.0.1:0 --db "$db" --content "$work/cdn" --data-dir "$work/server" \
  --server-data "$work/server-data.json" --log-level warn >"$work/server/out" 2>"$work/server/log" &
server_pid=$!
trap stop_server EXIT
address=
for _ in $(seq 600); do
  address=$(sed -n 's/^listening on //p' "$work/server/out" | head -1)
  [[ -n $address ]] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server/log" >&2; fail "the server did not start"; }
  sleep 0.1
done
[[ -n $address ]] || fail "the server did not say where it listens"
run_admin() { "$admin" --db "$db" --server-data "$work/server-data.json" "$@"; }
# Changes the player's stored document: sqlite3 JSON paths and values, in pairs.
edit_document() {
  local sets=""
  while (($#)); do sets+=", '$1', json('$2')"; shift 2; done
  sqlite3 "$work/server/store.sqlite" "UPDATE users SET doc = json_set(doc$sets) WHERE uid = '$user'"
}
signed_in_start() {
  cat <<SCRIPT
$(returning_player_lines)
$(lobby_arrival)
SCRIPT
}

sign_up_guest

# A player past the prologue and the lobby's tutorial.
edit_document '$.PLAYER_EPISODE_DATA.PLAYER_NAME' '"Mina"' '$.PLAYER_EPISODE_DATA.DIRECTION_INDEX' 1001 \
  '$.PLAYER_EPISODE_DATA.CLEAR_EPISODE_COUNT' 1 '$.TUTORIAL_DATA' '{"1": 1}'
mail() { run_admin mail --to "$user" --items "$items" "$@" >/dev/null || fail "the mail $* was not sent"; }
mail --title "Welcome gift" --body "A little gold to start with." --reward 305:100 --expire-days 7
mail --title "Festival gift" --body "Gold and a ruby for the festival." --reward 305:100,304:1 --expire-days 7
mail --title "Treasure chest" --body "Pick two treats." --reward 802:1 --expire-days 7
mail --title "Thank you" --body "Thank you for playing Glimmerhaven."
base="http://$address/silverorchid/cdn/notice"
publish() {
  printf '%s' "$1" >"$work/notice.json"
  run_admin notice publish "$work/notice.json" >/dev/null || fail "the notice $1 was not published"
}
publish "{\"IMAGE_PATH\": \"$base/notice_weekend.png\", \"AOS_URL\": \"https://example.com/weekend\", \"ORDER_BY_ASC\": 1, \"PLATFORM\": \"\"}"
publish "{\"IMAGE_PATH\": \"$base/notice_spring.png\", \"AOS_URL\": \"https://example.com/spring\", \"ORDER_BY_ASC\": 2, \"PLATFORM\": \"AOS\"}"
publish "{\"IMAGE_PATH\": \"$base/notice_missing.png\", \"ORDER_BY_ASC\": 3, \"PLATFORM\": \"\"}"
publish "{\"IMAGE_PATH\": \"$base/notice_other.png\", \"ORDER_BY_ASC\": 0, \"PLATFORM\": \"IOS\"}"

{ signed_in_start; cat <<'SCRIPT'
until UIAttendance/Window visible 10
wait 0.3
shot mail-01-attendance-day-1
until UIItemPopUp/Window visible 20
wait 0.5
shot mail-02-attendance-reward
until UILoading/Block hidden 20
tap UIItemPopUp/Window/Confirm
wait 0.5
key back
wait 0.5
expect UIAttendance/Window hidden
until UILoading/Block hidden 20
tap UITopbar/Anchor/Buttons/MailSlot/m_Mail
until UIMail/Window visible 20
wait 0.5
shot mail-03-mailbox
until UILoading/Block hidden 20
tap-text Welcome gift
until UIMailPopup/Window visible 20
wait 0.5
shot mail-04-mail-popup
until UILoading/Block hidden 20
tap UIMailPopup/Window/Obtain
until UIMailPopup/Window hidden 20
wait 0.5
shot mail-05-mail-taken
until UILoading/Block hidden 20
tap UIMail/Window/ObtainAll
until UIMailPopup/Window visible 20
wait 0.5
shot mail-06-take-all
until UILoading/Block hidden 20
tap UIMailPopup/Window/Obtain
until UISelectItemPopUp/Window visible 20
wait 0.5
shot mail-07-choice-box
until UILoading/Block hidden 20
tap UISelectItemPopUp/Window/Items/UIItemSlot#1
until UILoading/Block hidden 20
tap UISelectItemPopUp/Window/Items/UIItemSlot#3
wait 0.3
expect-text UISelectItemPopUp/Window/Count Picked 2/2
shot mail-08-choice-picked
until UILoading/Block hidden 20
tap UISelectItemPopUp/Window/Receive
until UIMailPopup/Window hidden 20
wait 0.5
shot mail-09-after-take-all
until UILoading/Block hidden 20
tap UIMail/Window/RemoveAll
wait 1
shot mail-10-after-delete-all
until UILoading/Block hidden 20
tap-text Thank you
until UIMailPopup/Window/Remove visible 20
until UILoading/Block hidden 20
tap UIMailPopup/Window/Remove
until UIMail/Window/Empty visible 20
wait 0.5
shot mail-11-empty-mailbox
key back
wait 0.5
until UILoading/Block hidden 20
tap UILobby/m_MoveObject/Header/Dropdown
wait 0.5
until UILoading/Block hidden 20
tap UILobby/m_MoveObject/Header/m_Popup/EntryNotice
until UINotice/View visible 10
wait 3
shot mail-12-notices
key back
wait 0.5
quit
SCRIPT
} | play mailbox

# The server's copy: the day's gold, the gold and ruby of the mails and the two treats; no mail left.
doc=$(document)
grep -q '"MAIL":{}' <<<"$doc" || fail "mails are left on the server: $doc"
grep -q '"305":300,"304":11,"302":3' <<<"$doc" || fail "not the day's 100 gold, the mails' 200 gold and ruby and the two treats: $doc"

# The next day's start, on the sixth day of the board: the seventh day, a choice box by mail.
edit_document '$.LOGIN_DATA.LOGIN_COMPENSATION_DAY' 6 '$.LOGIN_DATA.LOGIN_COMPENSATION_DT' 1 \
  '$.LOGIN_DATA.ATTENDANCE_COMPLETE_COUNT' 0
rm "$work/cdn/notice/"*.png  # the pictures are gone from the server: the kept ones show
{ signed_in_start; cat <<'SCRIPT'
until UIAttendance/Window visible 10
wait 0.35
shot mail-13-attendance-day-7
until UIItemPopUp/Window visible 20
until UILoading/Block hidden 20
tap UIItemPopUp/Window/Confirm
wait 0.5
key back
wait 0.5
until UILoading/Block hidden 20
tap UILobby/m_MoveObject/Header/Dropdown
wait 0.5
until UILoading/Block hidden 20
tap UILobby/m_MoveObject/Header/m_Popup/EntryNotice
until UINotice/View visible 10
wait 3
shot mail-14-notices-kept
key back
quit
SCRIPT
} | play day_seven
doc=$(document)
grep -q '"LOGIN_COMPENSATION_DAY":7' <<<"$doc" || fail "the seventh day is not stored: $doc"
grep -q '"802":\|"801":' <<<"$doc" || fail "the seventh day's choice box did not come by mail: $doc"

# The day after the seventh: the next board, from its first day.
edit_document '$.LOGIN_DATA.LOGIN_COMPENSATION_DT' 1
{ signed_in_start; cat <<'SCRIPT'
until UIAttendance/Window visible 10
until UIItemPopUp/Window visible 20
until UILoading/Block hidden 20
tap UIItemPopUp/Window/Confirm
wait 0.5
shot mail-15-next-board
quit
SCRIPT
} | play next_board
doc=$(document)
grep -q '"ATTENDANCE_INDEX":1001' <<<"$doc" || fail "the next board did not begin: $doc"

for n in 01-attendance-day-1 02-attendance-reward 03-mailbox 04-mail-popup 05-mail-taken 06-take-all 07-choice-box \
         08-choice-picked 09-after-take-all 10-after-delete-all 11-empty-mailbox 12-notices 13-attendance-day-7 \
         14-notices-kept 15-next-board; do
  [[ -s $shots/mail-$n.png ]] || fail "no screenshot mail-$n.png"
done
expect_no_refusals
compare_shots "$shots"
echo "mail, attendance and notices: ok (screenshots in $shots)"
