#!/usr/bin/env bash
# The season played from a new account to an ending, headless, against the built server with a
# fresh SQLite file and the packed content, through the screens a player uses: the name and the
# prologue; the season gift an operator mails (rubies, gold, tickets, gifts), taken from the mail
# box; every main episode from the lobby's episode button, closing the advertisement after each;
# the critical choice's tutorial; the special evening bought with a ticket in the hotel's special
# mode; each later critical episode with its outfit bought and worn in the closet first; a gift
# for one character alone that starts his gift episode, given before the ending; the ending map
# and the ending the path was read for; and the ending's memory from the profile.
#
#   season_play.sh [PATH]   PATH: proy (the default), gon, jang, aaron, or normal
#
# A path is the character it courts and the answers it gives at the choices that matter to him;
# elsewhere the first option the player can take without an advertisement is taken. The normal
# path courts Jang, finds Gon's ending locked on the map and reads the normal ending. Screenshots of
# every kind of episode land in GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/../lib.sh"
prepare_game_run
admin=${GLIMMERHAVEN_ADMIN:?}
items=${GLIMMERHAVEN_ITEMS:?}
command -v python3 >/dev/null || fail "python3 is missing"

start_server "$cdn"
db=$work/server/store.sqlite
field() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(eval(sys.argv[2]))' "$(document)" "$1"; }
play_max_seconds=1800

path=${1:-proy}
# Each character's place in the special mode, the hotel, the profile and the ending map (the gift
# slots hold the characters' own gifts after two shared ones) and his name on the map's button;
# his episodes' numbers follow from the place.
declare -A place=([proy]=1 [gon]=2 [jang]=3 [aaron]=4)
declare -A button=([proy]=Proy [gon]=Gon [jang]=Jang [aaron]=Aaron)
# The character a path courts: the normal path courts Jang and leaves Gon short of his ending.
declare -A courts=([proy]=proy [gon]=gon [jang]=jang [aaron]=aaron [normal]=jang)
[[ -n ${courts[$path]:-} ]] || fail "unknown path '$path' (proy, gon, jang, aaron or normal)"
hero=${courts[$path]}
n=${place[$hero]}
special=$((2101 + 100 * n))
ending=$((3001 + n))
memory=$((4101 + 100 * n))
gift=$((6101 + 100 * n))
if [[ $path == normal ]]; then ending=3001; fi
# The answers a path gives, by episode (one option a line, in the order the choices come); the
# favor they add opens the courted character's ending (30).
declare -A answers=(
  [gon:1003]="Ask Gon to fix the dripping tap."
  [gon:1004]="Text Gon about the light."
  [gon:1007]="Read the last page of the log."
  [gon:1010]="Kick off your boots and climb up to him."
  [gon:1014]="Borrow Gon's screwdriver and touch the radio."
  [gon:1019]="Look towards the lighthouse beam."
  [jang:1001]="Leave it on Jang's desk with a note."
  [jang:1008]="Make Jang's guest book."
  [jang:1011]="Smooth out the rules card and hand it back."
  [jang:1012]="Stay and guard the house with Jang."
  [jang:1014]="Write 'rules keep people' in Jang's notebook."
  [jang:1017]="Put your hand over the hand with the pen."
  [jang:1019]="Look towards the house's porch light."
  [aaron:1003]="Get Aaron off the roof before the inspection."
  [aaron:1004]="Stay quiet beside Aaron."
  [aaron:1008]="Unfold the napkin."
  [aaron:1009]="'I'd rather you didn't go.'"
  [aaron:1014]="Pluck one of Aaron's strings."
  [aaron:1016]="Write: 'I can't. The song here isn't finished.'"
  [aaron:1018]="Take the stage first, in your dress."
  [aaron:1019]="Listen to the guitar on the roof."
  [normal:1002]="Tell him Aunt Hana would want it heard."
  [normal:1006]="Carry the dough to borrow the diner's oven."
)
# The normal path answers as Jang's does, and turns Gon's two early chances down.
for key in "${!answers[@]}"; do
  if [[ $key == jang:* && -z ${answers[normal:${key#jang:}]:-} ]]; then answers[normal:${key#jang:}]=${answers[$key]}; fi
done

play first_start <<SCRIPT
$(new_player_lines Mina)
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
# The path's answers in episode $1, each taken when its choice comes.
answers_of() {
  local answer
  while IFS= read -r answer; do
    if [[ -n $answer ]]; then echo "choose 900 $answer"; fi
  done <<<"${answers[$path:$1]:-}"
}
# Reads the running episode $1 to its end, giving the path's answers on the way; the
# interstitial after it is closed once it can be.
read_to_end() {
  answers_of "$1"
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
  echo "tap UILobby/OnClickEpisode"
  started 1001
  answers_of 1001
  echo "advance-until UILobby 900"
  after_episode 1001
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
  started 1005
  read_to_end 1005
  for e in 1006 1007 1008; do main $e; done
  echo "expect-text UIGameProgrssBar/m_LabelProgress Story 9 / 21"
  cat <<S
tap UILobby/OnClickEpisode
until UISpecialMode/m_ObjectTextBox visible 10
wait 2
shot season-special-mode
tap UICharacterSlot#$n
until UICharPopUp/Window visible 5
wait 0.5
shot season-special-offer
tap UICharPopUp/Window/Up
S
  started $special
  read_to_end $special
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
favor() { field "max([f['MIN'] for f in d['FAVOR_DATA'].values() if f['CHAR_CODE'] == $1] or [0])"; }
(($(favor $((n + 1))) >= 30)) || fail "the $path path leaves ${button[$hero]} short of his ending: $(document)"
[[ $path != normal ]] || (($(favor 3) < 30)) || fail "the normal path opens Gon's ending: $(document)"
echo "season ($path): main line read in $SECONDS s"

# A story episode that is not on the main line, read to its end and its advertisement closed.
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
# The ending map the episode button opens; on the normal path Gon's ending is still locked there
# (his button does nothing) and the normal ending is read.
ending_from_map() {
  cat <<S
tap UILobby/OnClickEpisode
until UIEnding/m_LabelTitle visible 10
wait 1
shot season-ending-map
S
  if [[ $path == normal ]]; then
    printf '%s\n' "tap UIEnding/OnClickGon" "wait 2" "expect UIEnding/m_LabelTitle visible" "tap UIEnding/OnClickNormal"
  else
    echo "tap UIEnding/OnClick${button[$hero]}"
  fi
}
{
  echo "$start"
  cat <<S
tap UIBottom/OnClickRight
wait 2
shot season-hotel
tap UICharacterSlot#$n
until UICharacterPopup/Window visible 5
wait 0.5
tap UIGiftSlot#$((n + 2))
wait 0.3
shot season-gift-chosen
tap UICharacterPopup/m_ObjectGfitButton
S
  started $gift
  read_aside $gift
  echo "wait 1"
  echo "shot season-before-ending"
  ending_from_map
  started $ending
  read_aside $ending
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
S
  if [[ $path != normal ]]; then
    cat <<S
tap UILobby/OnClickProfile
until UIProfilePopup/Window/m_ObjectCharProfile/Name visible 5
tap UIProfileSlot#$n
wait 0.5
shot season-profile
tap UIProfilePopup/OnClickMemory1
until UILoading/Block hidden 20
S
    started $memory
    read_aside $memory
  fi
  echo quit
} | play endings
[[ $(field "\"$ending\" in str(d['PLAYER_EPISODE_DATA']['CLEAR_ENDINGS'])") == True ]] || fail "ending $ending is not recorded: $(document)"
[[ $(field 'd["GIFT_COUNT"]') == 1 ]] || fail "the gift before the ending was not given: $(document)"
if [[ $path != normal ]]; then
  [[ $(field "$memory in d['PLAYER_EPISODE_DATA']['PURCHASE_EPIOSDE'].values()") == True ]] || fail "memory $memory was not bought: $(document)"
fi
expect_no_refusals
echo "season ($path): ok in $SECONDS s (screenshots in $shots)"
