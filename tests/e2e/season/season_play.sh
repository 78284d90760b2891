#!/usr/bin/env bash
# The season played from a new account to an ending, headless, against the built server with a
# fresh SQLite file and the packed content, through the screens a player uses: the name and the
# prologue; the season gift an operator mails (rubies, gold, tickets, gifts), taken from the mail
# box; every main episode from the lobby's episode button, closing the advertisement after each;
# the critical choice's tutorial; the special evening bought with a ticket in the hotel's special
# mode; each later critical episode with its outfit bought and worn in the closet first; a gift
# for one character alone that starts her gift episode; the ending map and the character ending
# the favor opened; and the ending's memory from the profile. The options taken are the first the
# player can take without an advertisement. Screenshots of
# every kind of episode land in GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/../lib.sh"
server=${GLIMMERHAVEN_SERVER:?}
admin=${GLIMMERHAVEN_ADMIN:?}
items=${GLIMMERHAVEN_ITEMS:?}
cdn=${GLIMMERHAVEN_CDN:?}
shots=${GLIMMERHAVEN_SHOTS:-$work/shots}
[[ -d $cdn/AOS ]] || fail "no packed content in $cdn (build the target content_pack)"
command -v sqlite3 >/dev/null || fail "the sqlite3 command is missing (tools/setup.sh installs it)"
command -v python3 >/dev/null || fail "python3 is missing"
mkdir -p "$shots" "$work/server" "$work/game"
rm -rf "$shots"/*.png "$shots/differences"

start_server "$cdn"
db=$work/server/store.sqlite
document() { sqlite3 "$db" "SELECT doc FROM users WHERE uid = '$user'"; }
field() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(eval(sys.argv[2]))' "$(document)" "$1"; }
play_max_seconds=1800

play first_start <<'SCRIPT'
until UIPopUp/m_LabelText visible 20
tap UIPopUp/OnTouchButton#2
until UITitle/m_RootOfButtons visible 30
tap UITitle/OnTouchLoginWithGeust
until UITitle/m_ObjectTouchStart visible 30
wait 0.5
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UIInputPlayerName/Field visible 10
type Mina
tap UIInputPlayerName/OnClickConfirm
until UIPopUp/m_LabelText visible 5
tap UIPopUp/OnTouchButton#2
until UITalkBox/m_LabelTalk visible 10
wait 2
shot season-00-prologue
advance-until UILobby 600
until UILoading/Block hidden 20
until UITutorial/m_TalkBox visible 10
tap UITutorial/OnClickSkip
until UIShop/m_LabelOfAd visible 10
key back
until UIShop/m_LabelOfAd hidden 5
until UIAttendance/Window visible 10
until UIItemPopUp/Window visible 20
until UILoading/Block hidden 20
tap UIItemPopUp/Window/Confirm
wait 0.5
key back
wait 0.5
expect-text UIGameProgrssBar/m_LabelProgress Story 1 / 21
quit
SCRIPT
user=$(signed_in_as first_start)
[[ -n $user ]] || fail "first start: nobody signed in"
"$admin" --db "sqlite:$db" mail --to "$user" --title "Season pass" --body "For the whole season." \
  --reward 304:500,305:3000,303:3,601:1,602:1,603:1,604:1,605:1,606:1 --items "$items" --expire-days 7 >/dev/null ||
  fail "the season gift was not mailed"

# The start of a later session: sign in, close the shop and the day's board.
start='until UITitle/m_ObjectTouchStart visible 60
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UILobby/m_LabelPlayerName visible 20
until UIShop/m_LabelOfAd visible 10
key back
until UIShop/m_LabelOfAd hidden 5
until UIAttendance/Window visible 10
key back
wait 1'
# What may come up in the lobby after an episode: its reward, a quest's, a question (answered
# with its left button), and after the third, sixth and tenth chapters a character's request for
# a review ("Later"; the character pop-up's other use, the favor hint, leads to the hotel).
after_episode() {
  cat <<S
until UILobby/m_LabelPlayerName visible 60
until UILoading/Block hidden 30
wait 1
shot season-$1-lobby
tap-if-shown UIItemPopUp/Window/Confirm 3
wait 0.5
tap-if-shown UIItemPopUp/Window/Confirm 2
wait 0.5
shot season-$1-question
tap-if-shown UIPopUp/OnTouchButton#1 2
$([[ $1 == 1003 || $1 == 1006 || $1 == 1010 ]] && echo "tap-if-shown UICharPopUp/Window/Down 3")
wait 0.5
S
}
# Reads the running episode to its end; the interstitial after it is closed once it can be.
read_to_end() {
  cat <<S
advance-until UIEpisodeEndingEffect 900
wait 5
tap 250 560
$(after_episode "$1")
S
}
started() { printf 'until UITalkBox/m_LabelTalk visible 30\nwait 1.5\nshot season-%s-start\n' "$1"; }
main() { echo "tap UILobby/OnClickEpisode"; started "$1"; read_to_end "$1"; }
# The outfit at place $2 of the closet bought and worn, then the critical episode $1, which
# starts at once when its outfit is worn.
critical() {
  cat <<S
tap UIBottom/OnClickLeft
wait 2
tap UICloset/OnClickClothesButton#$2
until UIPopUp/m_LabelText visible 5
tap UIPopUp/OnTouchButton#2
wait 3
tap UICloset/OnClickClothesButton#$2
wait 3
shot season-$1-outfit
tap UIBottom/OnClickRight
wait 2
tap UILobby/OnClickEpisode
S
  started "$1"
  read_to_end "$1"
}
{
  echo "$start"
  cat <<S
tap UITopbar/Anchor/Buttons/MailSlot/m_Mail
until UIMail/Window visible 20
until UILoading/Block hidden 20
tap UIMail/Window/ObtainAll
until UIMailPopup/Window visible 20
until UILoading/Block hidden 20
wait 0.5
shot season-mail
tap UIMailPopup/Window/Obtain
until UIMailPopup/Window hidden 20
key back
wait 1
S
  echo "tap UILobby/OnClickEpisode"; started 1001; echo "advance-until UILobby 900"; after_episode 1001
  for e in 1002 1003 1004; do main $e; done
  cat <<S
tap UILobby/OnClickEpisode
until UITutorial/m_TalkBox visible 20
tap 0 0
wait 0.5
tap 0 0
wait 0.5
tap 0 -75
S
  started 1005; read_to_end 1005
  for e in 1006 1007 1008; do main $e; done
  echo "expect-text UIGameProgrssBar/m_LabelProgress Story 9 / 21"
  cat <<S
tap UILobby/OnClickEpisode
until UISpecialMode/m_ObjectTextBox visible 10
wait 2
shot season-special-mode
tap UICharacterSlot#1
until UICharPopUp/Window visible 5
wait 0.5
shot season-special-offer
tap UICharPopUp/Window/Up
S
  started 2201; read_to_end 2201
  main 1009
  critical 1010 4
  for e in 1011 1012 1013 1014; do main $e; done
  critical 1015 5
  main 1016
  main 1017
  critical 1018 3
  main 1019
  echo "expect-text UIGameProgrssBar/m_LabelProgress Story 21 / 21"
  echo quit
} | play season
[[ $(field 'd["PLAYER_EPISODE_DATA"]["DIRECTION_INDEX"]') == 3001 ]] || fail "the season did not reach the endings: $(document)"
echo "season: main line read in $SECONDS s"

# A story episode that is not on the main line, read to its end and its advertisement closed;
# the game then goes back to the screen it started from.
read_aside() {
  cat <<S
advance-until UIEpisodeEndingEffect 900
wait 1
shot season-$1-end
wait 4
tap 250 560
wait 3
shot season-$1-after
tap-if-shown UIItemPopUp/Window/Confirm 3
wait 0.5
tap-if-shown UIPopUp/OnTouchButton#1 2
wait 0.5
S
}
{
  echo "$start"
  cat <<S
tap UILobby/OnClickEpisode
until UIEnding/m_LabelTitle visible 10
wait 1
shot season-ending-map
tap UIEnding/OnClickProy
S
  started 3002; read_aside 3002
  cat <<S
tap-if-shown UIPopUp/OnTouchButton#2 3
tap-if-shown UIPopUp/OnTouchButton#1 3
until UITitle/m_ObjectTouchStart visible 60
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UILobby/m_LabelPlayerName visible 30
until UIShop/m_LabelOfAd visible 10
key back
until UIShop/m_LabelOfAd hidden 5
until UIAttendance/Window visible 10
key back
wait 2
shot season-after-ending
tap UILobby/OnClickProfile
until UIProfilePopup/Window/m_ObjectCharProfile/Name visible 5
wait 0.5
shot season-profile
tap UIProfilePopup/OnClickMemory1
until UILoading/Block hidden 20
S
  started 4201; read_aside 4201
  cat <<S
tap UIBottom/OnClickRight
wait 2
shot season-hotel
tap UICharacterSlot#1
until UICharacterPopup/Window visible 5
wait 0.5
tap UIGiftSlot#3
wait 0.3
shot season-gift-chosen
tap UICharacterPopup/m_ObjectGfitButton
S
  started 6201; read_aside 6201
  echo quit
} | play endings
[[ $(field '"3002" in str(d["PLAYER_EPISODE_DATA"]["CLEAR_ENDINGS"])') == True ]] || fail "Proy's ending is not recorded: $(document)"
[[ $(field '4201 in d["PLAYER_EPISODE_DATA"]["PURCHASE_EPIOSDE"].values()') == True ]] || fail "Proy's memory was not bought: $(document)"
expect_no_refusals
echo "season: ok in $SECONDS s (screenshots in $shots)"
