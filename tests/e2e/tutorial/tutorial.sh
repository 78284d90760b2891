#!/usr/bin/env bash
# The tutorials of a new player, headless, against the built server with a fresh SQLite file and
# the packed content. First start: the prologue, then the lobby's tutorial step by step (the dim,
# the lifted explore, roulette and episode buttons, the talk box and the hand); the last step
# waits for a touch of the episode button itself, and finishing opens the shop, then the day's
# attendance. The server then
# holds the lobby's tutorial. Between the starts the story is moved to the critical episode and
# the tutorials are taken back in the server's copy, as for a player who reached it elsewhere.
# Second start: the lobby's tutorial is skipped (every kind but the critical one is recorded and
# the shop opens); the episode button then leads into the critical tutorial, which has no skip,
# and its end plays the critical episode. Third start: the lobby opens the shop at once.
# Screenshots of every step land in GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/../lib.sh"
prepare_game_run

start_server "$cdn"
store() { sqlite3 "$work/server/store.sqlite" "$@"; }

play_max_seconds=600  # the prologue is played through

play first_start <<SCRIPT
$(new_player_lines Mina)
until UITalkBox/m_LabelTalk visible 10
advance-until UILobby 600
until UILoading/Block hidden 20
until UITutorial/m_TalkBox visible 20
wait 1
expect-text UITutorial/m_LabelTalkBox Welcome to the lobby!
expect UITutorial/m_ObjectSkip visible
expect UITutorial/m_Mouse hidden
shot tut-01-lobby-welcome
tap 0 0
wait 0.5
expect-text UITutorial/m_LabelTalkBox Send an errand from here and collect its reward later.
expect UITutorial/m_Mouse visible
shot tut-02-lobby-explore-lifted
tap 0 0
wait 0.5
expect-text UITutorial/m_LabelTalkBox Spin the roulette here for a prize.
shot tut-03-lobby-roulette-lifted
tap 0 0
wait 0.5
expect-text UITutorial/m_LabelTalkBox Start an episode from here.
shot tut-04-lobby-episode-lifted
# This step waits for the episode button: a touch of the dim does nothing.
tap 0 300
wait 0.5
expect-text UITutorial/m_LabelTalkBox Start an episode from here.
tap 0 -75
until UIShop/m_LabelOfAd visible 20
expect UITutorial/m_TalkBox hidden
wait 0.5
shot tut-05-shop-after-lobby-tutorial
key back
until UIShop/m_LabelOfAd hidden 5
# The day's attendance follows the shop.
until UIAttendance/Window visible 10
until UIItemPopUp/Window visible 20
until UILoading/Block hidden 20
tap UIItemPopUp/Window/Confirm
wait 0.5
key back
wait 0.5
expect UIAttendance/Window hidden
wait 0.5
shot tut-06-lobby-after-lobby-tutorial
quit
SCRIPT
user=$(signed_in_as first_start)
[[ -n $user ]] || fail "first start: nobody signed in"
[[ $(tutorials) == 1 ]] || fail "the server does not hold the lobby's tutorial alone: $(document)"

store "UPDATE users SET doc = json_set(doc, '$.TUTORIAL_DATA', json('{}'), '$.PLAYER_EPISODE_DATA.DIRECTION_INDEX', 1005) WHERE uid = '$user'"

play second_start <<'SCRIPT'
until UITitle/m_ObjectTouchStart visible 30
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UITutorial/m_TalkBox visible 20
wait 1
shot tut-07-lobby-tutorial-again
tap UITutorial/OnClickSkip
until UIShop/m_LabelOfAd visible 20
expect UITutorial/m_TalkBox hidden
wait 0.5
shot tut-08-shop-after-skip
key back
until UIShop/m_LabelOfAd hidden 5
until UIAttendance/Window visible 10
key back
wait 0.5
expect UIAttendance/Window hidden
wait 1
shot tut-09-lobby-after-skip
tap UILobby/OnClickEpisode
until UITutorial/m_TalkBox visible 20
wait 1
expect UITutorial/m_ObjectSkip hidden
expect-text UITutorial/m_LabelTalkBox A critical choice is coming.
shot tut-10-critical-1
tap 0 0
wait 0.5
expect-text UITutorial/m_LabelTalkBox Your choice changes the story.
shot tut-11-critical-2
tap 0 0
wait 0.5
expect-text UITutorial/m_LabelTalkBox Tap the episode to face the choice!
shot tut-12-critical-episode-lifted
tap 0 -75
until UITalkBox/m_LabelTalk visible 30
expect UITutorial/m_TalkBox hidden
wait 2
shot tut-13-critical-episode
quit
SCRIPT
[[ $(tutorials) == 1,2,3,4,5,6 ]] || fail "the server does not hold every tutorial after the skip and the critical one: $(document)"
grep -q '"DIRECTION_INDEX":1005' <<<"$(document)" || fail "the critical tutorial did not move the story into its episode: $(document)"

play third_start <<'SCRIPT'
until UITitle/m_ObjectTouchStart visible 30
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UIShop/m_LabelOfAd visible 20
expect UITutorial/m_TalkBox hidden
wait 0.5
shot tut-14-third-start-shop
quit
SCRIPT

for shot in tut-01-lobby-welcome tut-02-lobby-explore-lifted tut-03-lobby-roulette-lifted tut-04-lobby-episode-lifted \
            tut-05-shop-after-lobby-tutorial tut-06-lobby-after-lobby-tutorial tut-07-lobby-tutorial-again \
            tut-08-shop-after-skip tut-09-lobby-after-skip tut-10-critical-1 tut-11-critical-2 \
            tut-12-critical-episode-lifted tut-13-critical-episode tut-14-third-start-shop; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
compare_shots "$shots"
echo "tutorial: ok (screenshots in $shots)"
