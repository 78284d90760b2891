#!/usr/bin/env bash
# A new player from the first start to the lobby after the prologue, headless, against the built
# server with a fresh SQLite file and the packed content: title, download prompt, sign-in panel,
# guest, touch to start, the name input, the prologue with its first choice, and the lobby with
# the progress. The server's document then holds the name, the progress and the choice. A second
# start with the same data folder signs in by itself, downloads nothing, and the lobby offers the
# next episode. Screenshots of every step land in GLIMMERHAVEN_SHOTS (default: a temporary
# folder).
source "$(dirname "$0")/lib.sh"
prepare_game_run

start_server "$cdn"

play_max_seconds=600  # the prologue is played through

play first_start <<SCRIPT
until UIPopUp/m_LabelText visible 20
shot np-01-download-prompt
tap UIPopUp/OnTouchButton#2
until UITitle/m_ObjectBundleGUI visible 10
shot np-02-progress
until UITitle/m_RootOfButtons visible 30
shot np-03-sign-in
tap UITitle/OnTouchLoginWithGeust
until UITitle/m_ObjectTouchStart visible 30
shot np-04-touch-to-start
# The ads SDK starts at sign-in and is ready 0.2 s of game time later; the prologue shows its
# banner only when it starts after that, as it always does when a person taps.
wait 0.5
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UIInputPlayerName/Field visible 10
expect-text UIInputPlayerName/Question What should we call you?
type Mina
shot np-05-name-input
tap UIInputPlayerName/OnClickConfirm
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Use the name "Mina"?
tap UIPopUp/OnTouchButton#2
until UITalkBox/m_LabelTalk visible 10
wait 2
shot np-06-prologue
advance-until UISelect 300
wait 1
shot np-07-choice
advance-until UILobby 600
until UILoading/Block hidden 20
until UITutorial/m_TalkBox visible 10
wait 1
shot np-08-lobby-tutorial
tap UITutorial/OnClickSkip
$(lobby_arrival reward)
wait 0.5
expect-text UILobby/m_LabelPlayerName Welcome home, Mina
expect-text UIGameProgrssBar/m_LabelProgress Story 1 / 21
shot np-08-lobby-after-prologue
quit
SCRIPT
user=$(signed_in_as first_start)
[[ -n $user ]] || fail "first start: nobody signed in"

# The server's copy of the player.
document=$(sqlite3 "$work/server/store.sqlite" "SELECT doc FROM users WHERE uid = '$user'")
[[ -n $document ]] || fail "the server holds no document for $user"
grep -q '"PLAYER_NAME":"Mina"' <<<"$document" || fail "the server's document has not the name: $document"
grep -q '"DIRECTION_INDEX":1001' <<<"$document" || fail "the server's progress is not at episode 1001: $document"
grep -Eq '"SELECT_DATA":\{"1000":\{"0":[0-9]+\}\}' <<<"$document" || fail "the prologue's choice is not stored: $document"

touch "$work/before_second_start"
sleep 1.1  # file times have a one-second grain on some file systems
play second_start <<SCRIPT
until UITitle/m_ObjectTouchStart visible 30
expect UIPopUp/m_LabelText hidden
expect UITitle/m_RootOfButtons hidden
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UILobby/m_LabelPlayerName visible 10
$(lobby_arrival)
wait 1
expect-text UILobby/m_LabelPlayerName Welcome home, Mina
shot np-09-second-start-lobby
quit
SCRIPT
second_user=$(signed_in_as second_start)
[[ $second_user == "$user" ]] || fail "the second start signed in as '$second_user', not '$user'"
rewritten=$(find "$work/game/bundles" -type f -newer "$work/before_second_start" ! -path '*/manifest/*')
[[ -z $rewritten ]] || fail "the second start downloaded bundles again: $rewritten"
grep -q "lobby: next episode 1001" "$work/second_start.log" || { tail -20 "$work/second_start.log"; fail "the lobby does not offer episode 1001"; }

for shot in np-01-download-prompt np-02-progress np-03-sign-in np-04-touch-to-start np-05-name-input np-06-prologue \
            np-07-choice np-08-lobby-tutorial np-08-lobby-after-prologue np-09-second-start-lobby; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
compare_shots "$shots"
echo "new player: ok (screenshots in $shots)"
