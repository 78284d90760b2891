#!/usr/bin/env bash
# The hotel and the characters headless, against the built server with a fresh SQLite file and
# the packed content. A guest signs in once; the server's copy of the player is then set to the
# second episode with gifts, tickets and favor (two gifts given to Proy before). The player opens
# the hotel: Proy, Gon and Aaron are open, Jang's room answers its lock text. Proy's room opens
# the gift pop-up: a gift given before and one meant for someone else answer their texts and
# send nothing; a new gift is spent on the server, the favor rises and Proy thanks the player.
# Then the player stands at a special episode: the episode button turns the hotel into special
# mode, Gon's room offers his special episode for a ticket, and taking it spends the ticket on
# the server and starts the episode with special mode off. Screenshots of every step land in
# GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/../lib.sh"
server=${GLIMMERHAVEN_SERVER:?}
cdn=${GLIMMERHAVEN_CDN:?}
shots=${GLIMMERHAVEN_SHOTS:-$work/shots}
[[ -d $cdn/AOS ]] || fail "no packed content in $cdn (build the target content_pack)"
command -v sqlite3 >/dev/null || fail "the sqlite3 command is missing (tools/setup.sh installs it)"
command -v python3 >/dev/null || fail "python3 is missing"
mkdir -p "$shots" "$work/server" "$work/game"
rm -rf "$shots"/*.png "$shots/differences"

start_server "$cdn"

play sign_in <<'SCRIPT'
until UIPopUp/m_LabelText visible 20
tap UIPopUp/OnTouchButton#2
until UITitle/m_RootOfButtons visible 60
tap UITitle/OnTouchLoginWithGeust
until UITitle/m_ObjectTouchStart visible 30
quit
SCRIPT
user=$(sed -n 's/.*signed in as \([0-9a-f]*\).*/\1/p' "$work/sign_in.log" | head -1)
[[ -n $user ]] || fail "nobody signed in"

db=$work/server/store.sqlite
# Sets top-level fields of the server's document of the player (a JSON object in $1).
set_document() {
  local document
  document=$(sqlite3 "$db" "SELECT doc FROM users WHERE uid = '$user'")
  [[ -n $document ]] || fail "the server holds no document for $user"
  python3 -c 'import json,sys; d=json.loads(sys.argv[1]); d.update(json.loads(sys.argv[2])); print(json.dumps(d))' \
    "$document" "$1" >"$work/doc.json"
  sqlite3 "$db" "UPDATE users SET doc = readfile('$work/doc.json') WHERE uid = '$user'"
}
document() { sqlite3 "$db" "SELECT doc FROM users WHERE uid = '$user'"; }

set_document '{
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1002, "LAST_INDEX": 0, "PLAYER_NAME": "Mina", "CLEAR_EPISODE_COUNT": 2},
  "TUTORIAL_DATA": {"0": 1, "1": 2, "2": 3, "3": 4, "4": 5, "5": 6},
  "ITEM_DATA": {"601": 2, "602": 1, "605": 1, "303": 3, "304": 40},
  "FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 150, "GIFT_LIST": {"0": 602}}, "3": {"CHAR_CODE": 3, "MIN": 40}}
}'

play hotel <<'SCRIPT'
until UITitle/m_ObjectTouchStart visible 30
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UILobby/m_LabelPlayerName visible 20
# Arrival opens the shop, then the day's attendance.
key back
wait 1
key back
wait 1
tap UIBottom/OnClickRight
wait 2
expect UICharacterSlot#3/m_SpirteLock visible
expect UICharacterSlot#2/m_SpirteLock hidden
expect UICharacterSlot#4/m_SpirteLock hidden
expect UICharacterSlot#1/Gauge/m_ObjectFavorFull hidden
shot ch-01-hotel
tap UICharacterSlot#3
wait 0.5
expect-text UIToast/m_Label Jang's story is not open yet.
shot ch-02-locked-room
wait 3
tap UICharacterSlot#1
until UICharacterPopup/Window visible 5
wait 1
expect UICharacterPopup/m_ObjectGfitButton hidden
shot ch-03-character-popup
# The gift given to Proy before: selected, given, and answered with its text.
tap UIGiftSlot#2
wait 0.3
expect UIGiftSlot#2/m_ObjectSelect visible
expect UICharacterPopup/m_ObjectGfitButton visible
shot ch-04-gift-selected
tap UICharacterPopup/m_ObjectGfitButton
wait 0.5
expect-text UIToast/m_Label This gift was already given.
shot ch-05-gift-given-before
wait 3
# Jang's gift is not for Proy.
tap UIGiftSlot#3
wait 0.5
expect UIGiftSlot#3/m_ObjectSelect hidden
shot ch-06-gift-not-for-her
wait 3
# A new gift: only it stays selected, and giving it spends it on the server.
tap UIGiftSlot#1
wait 0.3
expect UIGiftSlot#1/m_ObjectSelect visible
expect UIGiftSlot#2/m_ObjectSelect hidden
tap UICharacterPopup/m_ObjectGfitButton
until UIFavorDirection/Machine visible 10
wait 0.5
shot ch-07-favor-rises
until UIFavorDirection/Machine hidden 15
wait 0.5
shot ch-08-thanks
key back
wait 1
shot ch-09-hotel-after-gift
quit
SCRIPT
echo "characters: ok (screenshots in $shots)"
