#!/usr/bin/env bash
# The hotel and the characters headless, against the built server with a fresh SQLite file and
# the packed content. A guest signs in once; the server's copy of the player is then set to the
# second episode with gifts, tickets and favor (two gifts given to Proy before). The player opens
# the hotel: Proy, Gon and Aaron are open, Jang's room answers its lock text. Proy's room opens
# the gift pop-up: a gift given before and one meant for someone else answer their texts and
# send nothing; a new gift is spent on the server, the favor rises and Proy thanks the player;
# a gift for her alone starts its gift episode.
# Then the player stands at a special episode: the episode button turns the hotel into special
# mode, Gon's room offers his special episode for a ticket, and taking it spends the ticket on
# the server and starts the episode with special mode off. Last the critical episode that asks
# for an outfit: without it the story goes on, with it bought the offer asks first and leads to
# the closet. Screenshots of every step land in
# GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/../lib.sh"
prepare_game_run
command -v python3 >/dev/null || fail "python3 is missing"

start_server "$cdn"

sign_up_guest

db=$work/server/store.sqlite
# Sets top-level fields of the server's document of the player (a JSON object in $1).
set_document() {
  local document
  document=$(document)
  [[ -n $document ]] || fail "the server holds no document for $user"
  python3 -c 'import json,sys; d=json.loads(sys.argv[1]); d.update(json.loads(sys.argv[2])); print(json.dumps(d))' \
    "$document" "$1" >"$work/doc.json"
  sqlite3 "$db" "UPDATE users SET doc = readfile('$work/doc.json') WHERE uid = '$user'"
}

set_document '{
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1002, "LAST_INDEX": 0, "PLAYER_NAME": "Mina", "CLEAR_EPISODE_COUNT": 2},
  "TUTORIAL_DATA": {"0": 1, "1": 2, "2": 3, "3": 4, "4": 5, "5": 6},
  "ITEM_DATA": {"601": 2, "602": 1, "605": 1, "603": 1, "303": 3, "304": 40},
  "FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 150, "GIFT_LIST": {"0": 602}}, "3": {"CHAR_CODE": 3, "MIN": 40}}
}'

play hotel <<SCRIPT
$(returning_player_lines)
# Arrival opens the shop, then the day's attendance.
$(lobby_arrival reward)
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
# A gift meant for Proy alone, with an episode of its own: the episode starts in its place.
tap UICharacterSlot#1
until UICharacterPopup/Window visible 5
tap UIGiftSlot#4
tap UICharacterPopup/m_ObjectGfitButton
until UITalkBox/m_LabelTalk visible 20
wait 1
expect UICharacterPopup/Window hidden
shot ch-09b-gift-episode
quit
SCRIPT
# The server's copy: the gift spent, Proy's favor raised by it and the gift in her list.
field() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(eval(sys.argv[2]))' "$(document)" "$1"; }
[[ $(field 'd["ITEM_DATA"]["601"]') == 1 ]] || fail "the gift was not spent: $(document)"
[[ $(field 'd["FAVOR_DATA"]["2"]["MIN"]') == 153 ]] || fail "Proy's favor did not rise by the gift: $(document)"
[[ $(field 'sorted(d["FAVOR_DATA"]["2"]["GIFT_LIST"].values())') == "[601, 602]" ]] || fail "the gift is not in Proy's list: $(document)"
[[ $(field 'd["GIFT_COUNT"]') == 1 ]] || fail "the gift count did not rise: $(document)"
[[ $(field 'd["ITEM_DATA"]["602"]') == 1 ]] || fail "the gift given before was spent: $(document)"
[[ $(field 'd["ITEM_DATA"]["603"]') == 1 ]] || fail "the gift episode's gift was spent before its episode ended: $(document)"

# At Proy's special episode, not begun: the episode button opens special mode.
set_document '{"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 2201, "LAST_INDEX": 0, "PLAYER_NAME": "Mina", "CLEAR_EPISODE_COUNT": 7}}'
play special <<SCRIPT
$(returning_player_lines)
key back
wait 1
key back
wait 1
tap UILobby/OnClickEpisode
until UISpecialMode/m_ObjectTextBox visible 10
wait 2
expect UIHotel/m_ObjectPlayerCharacter visible
expect UIBottom/Bar hidden
expect UITopbar/Anchor/Buttons/MailSlot/m_Mail hidden
shot ch-10-special-mode
# The own character asks before going back to the story; cancelled, special mode stays.
tap UIHotel/m_ObjectPlayerCharacter
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText You cannot talk to yourself. Back to the episode?
shot ch-11-own-character
tap UIPopUp/OnTouchButton#1
wait 1
expect UISpecialMode/m_ObjectTextBox visible
# The episode bar's exit leaves special mode and gives the lobby back; the episode button
# brings it again.
tap UIEpisodeTopBar/OnClickExit
wait 2
expect UIHotel/m_ObjectPlayerCharacter hidden
expect UIBottom/Bar visible
expect UITopbar/Anchor/Buttons/MailSlot/m_Mail visible
shot ch-11b-special-mode-left
tap UILobby/OnClickEpisode
until UISpecialMode/m_ObjectTextBox visible 10
wait 2
tap UICharacterSlot#2
until UICharPopUp/Window visible 5
wait 0.5
expect UISpecialMode/m_ObjectTextBox hidden
expect-text UICharPopUp/Window/Text See Gon's special story?
expect UICharPopUp/Window/Up/Pay visible
shot ch-12-special-offer
tap UICharPopUp/Window/Up
until UITalkBox/m_LabelTalk visible 20
wait 1
expect UISpecialMode/m_ObjectTextBox hidden
shot ch-13-special-episode
quit
SCRIPT
[[ $(field 'd["ITEM_DATA"]["303"]') == 2 ]] || fail "the special episode's ticket was not spent: $(document)"
[[ $(field 'd["PLAYER_EPISODE_DATA"]["DIRECTION_INDEX"]') == 2301 ]] || fail "Gon's special episode is not the current one: $(document)"
[[ $(field '2301 in d["PLAYER_EPISODE_DATA"]["PURCHASE_EPIOSDE"].values()') == True ]] || fail "Gon's special episode is not bought: $(document)"

# At the critical episode that asks for an outfit the player does not have: the offer goes on
# without it; with the outfit bought (not worn) it leads to the closet.
set_document '{"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1010, "LAST_INDEX": 0, "PLAYER_NAME": "Mina", "CLEAR_EPISODE_COUNT": 9}}'
play critical <<SCRIPT
$(returning_player_lines)
key back
wait 1
key back
wait 1
tap UILobby/OnClickEpisode
until UICharPopUp/Window visible 10
wait 0.5
expect-text UICharPopUp/Window/Down/Caption Continue
shot ch-14-critical-offer
tap UICharPopUp/Window/Down
until UITalkBox/m_LabelTalk visible 20
wait 1
shot ch-15-critical-continued
quit
SCRIPT
[[ $(field 'd["PLAYER_EPISODE_DATA"]["DIRECTION_INDEX"]') == 1011 ]] || fail "the story did not go on past the critical episode: $(document)"

set_document '{"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1010, "LAST_INDEX": 0, "PLAYER_NAME": "Mina", "CLEAR_EPISODE_COUNT": 9},
               "ITEM_DATA": {"17003": 1, "303": 2}}'
play critical_bought <<SCRIPT
$(returning_player_lines)
key back
wait 1
key back
wait 1
tap UILobby/OnClickEpisode
until UICharPopUp/Window visible 10
wait 0.5
expect-text UICharPopUp/Window/Up/Caption Go to Closet (bought)
shot ch-16-critical-offer-bought
tap UICharPopUp/Window/Down
until UIPopUp/m_LabelText visible 5
shot ch-17-critical-confirm
tap UIPopUp/OnTouchButton#1
wait 1
tap UILobby/OnClickEpisode
until UICharPopUp/Window visible 10
tap UICharPopUp/Window/Up
wait 2
shot ch-18-to-the-closet
quit
SCRIPT

for shot in ch-01-hotel ch-02-locked-room ch-03-character-popup ch-04-gift-selected ch-05-gift-given-before \
            ch-06-gift-not-for-her ch-07-favor-rises ch-08-thanks ch-09-hotel-after-gift ch-09b-gift-episode ch-10-special-mode \
            ch-11-own-character ch-11b-special-mode-left ch-12-special-offer ch-13-special-episode ch-14-critical-offer ch-15-critical-continued \
            ch-16-critical-offer-bought ch-17-critical-confirm ch-18-to-the-closet; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
echo "characters: ok (screenshots in $shots)"
