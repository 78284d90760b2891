#!/usr/bin/env bash
# The errand's, the roulette's and the hotel's tutorials headless, against the built server with
# a fresh SQLite file and the packed content, for a player past the lobby's tutorial. The lobby's
# errand button opens the errand screen under its tutorial: each step lifts the start button
# above the dim, and the last one waits for that button; the roulette's button does the same with
# the spin button. The hotel's tutorial comes up once the hotel is in view: a room is lifted, its
# touch opens the character's gift list under the next step. The server then holds each of the
# three tutorials, and no errand was started and no spin bought by the tutorials' touches.
# Screenshots of every step land in GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/../lib.sh"
prepare_game_run

start_server "$cdn"
sign_up_guest

# A player past the prologue and the lobby's tutorial, with gold, rubies, one of each of the first
# six gifts and today's attendance.
restart_with_player "
  '$.PLAYER_EPISODE_DATA.DIRECTION_INDEX', 1001, '$.PLAYER_EPISODE_DATA.PLAYER_NAME', 'Mina',
  '$.ITEM_DATA', json('{\"305\": 500, \"304\": 100, \"601\": 1, \"602\": 1, \"603\": 1, \"604\": 1, \"605\": 1, \"606\": 1}'), '$.TUTORIAL_DATA', json('{\"1\": 1, \"2\": 4}'),
  '$.LOGIN_DATA.LOGIN_COMPENSATION_DT', CAST(strftime('%s', 'now') AS INTEGER) * 1000"

play tutorials <<SCRIPT
$(returning_player_lines)
$(lobby_arrival board)
tap UILobby/OnClickExplore
until UITutorial/m_TalkBox visible 10
until UILoading/Block hidden 20
wait 1
expect UIExplore/Window visible
expect-text UITutorial/m_LabelTalkBox Send an errand to get rewards.
# The start button is lifted once the screen's first answer (its place) is in.
until UITutorial/m_ObjectLift/m_BtnExplore visible 20
shot stut-01-explore-start-lifted
tap 0 300
wait 0.5
expect-text UITutorial/m_LabelTalkBox Collect the reward when time is up.
until UITutorial/m_ObjectLift/m_BtnExplore visible 20
shot stut-02-explore-waits-for-start
# The dim does nothing on this step: only the start button moves the tutorial on.
tap 0 300
wait 0.5
expect-text UITutorial/m_LabelTalkBox Collect the reward when time is up.
tap 150 -410
until UITutorial/m_TalkBox hidden 20
until UILoading/Block hidden 20
wait 0.5
expect UIExplore/Window/m_BtnExplore visible
shot stut-03-explore-after-tutorial
tap UIExplore/OnEscapeEvent
until UIExplore/Window hidden 5
tap UILobby/OnClickRoulette
until UITutorial/m_TalkBox visible 10
wait 1
expect UIRoulette/Window visible
expect-text UITutorial/m_LabelTalkBox Give the roulette a spin!
until UITutorial/m_ObjectLift/m_ButtonChip visible 20
shot stut-04-roulette-spin-lifted
tap 0 300
wait 0.5
expect-text UITutorial/m_LabelTalkBox Spins cost gold.
until UITutorial/m_ObjectLift/m_ButtonChip visible 20
shot stut-05-roulette-waits-for-spin
tap -150 -340
until UITutorial/m_TalkBox hidden 20
until UILoading/Block hidden 20
wait 0.5
expect UIRoulette/Window/m_ButtonChip visible
shot stut-06-roulette-after-tutorial
tap UIRoulette/OnClickExit
until UIRoulette/Window hidden 5
tap UIBottom/OnClickRight
until UITutorial/m_TalkBox visible 10
wait 1
expect-text UITutorial/m_LabelTalkBox Meet the characters in the hotel.
# The room is lifted once the hotel has slid into view.
until UITutorial/m_ObjectLift/UICharacterSlot visible 20
shot stut-07-hotel-room-lifted
# The step waits for the room: its touch opens the character's gift list under the next step.
tap 0 -40
wait 0.5
expect-text UITutorial/m_LabelTalkBox Meet the characters in the hotel.
tap -150 300
until UICharacterPopup/Window visible 5
wait 1
expect-text UITutorial/m_LabelTalkBox Gifts raise their favor.
until UITutorial/m_ObjectLift/UIGiftSlot visible 20
shot stut-08-hotel-gift-list
tap 0 300
until UITutorial/m_TalkBox hidden 20
until UILoading/Block hidden 20
wait 0.5
expect UICharacterPopup/Window hidden
shot stut-09-hotel-after-tutorial
tap -150 300
until UICharacterPopup/Window visible 5
wait 1
shot stut-10-hotel-gift-list-after-tutorial
quit
SCRIPT
[[ $(tutorials) == 1,2,4,5,6 ]] || fail "the server does not hold the errand's, the roulette's and the hotel's tutorials: $(document)"
[[ $(stored_field '$.ITEM_DATA."305"') == 500 ]] || fail "a tutorial's touch bought a spin: $(document)"
[[ $(stored_field '$.EXPLORE_DATA.IS_EXPLORE') != 1 ]] || fail "a tutorial's touch started an errand: $(document)"

for shot in stut-01-explore-start-lifted stut-02-explore-waits-for-start stut-03-explore-after-tutorial \
            stut-04-roulette-spin-lifted stut-05-roulette-waits-for-spin stut-06-roulette-after-tutorial \
            stut-07-hotel-room-lifted stut-08-hotel-gift-list stut-09-hotel-after-tutorial \
            stut-10-hotel-gift-list-after-tutorial; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
echo "screen tutorials: ok (screenshots in $shots)"
