#!/usr/bin/env bash
# The lobby's free rubies headless against the built server with a fresh SQLite file and the
# packed content: the player opens the offerwall from the lobby's menu, completes the first test
# offer and closes the wall; the offerwall stand-in reported the offer to the server, and the
# server credits its 30 rubies once, with no packet refused. Screenshots land in GLIMMERHAVEN_SHOTS.
source "$(dirname "$0")/../lib.sh"
prepare_game_run
store=$work/server/store.sqlite

start_server "$cdn"
sign_up_guest
# The player is past the prologue with every tutorial done, so the lobby comes up.
restart_with_player "
  '\$.PLAYER_EPISODE_DATA.PLAYER_NAME', 'Mina', '\$.PLAYER_EPISODE_DATA.DIRECTION_INDEX', 1001,
  '\$.PLAYER_EPISODE_DATA.CLEAR_EPISODE_COUNT', 1, '\$.TUTORIAL_DATA', json('[0,1,2,3,4,5]')"
rubies_before=$(stored_field '$.ITEM_DATA."304"')

play offerwall <<SCRIPT
$(returning_player_lines)
$(lobby_arrival reward)
wait 3
tap UILobby/OnClickDropdown
wait 0.5
tap UILobby/OnClickFree
wait 1.5
wait 0.5
shot offerwall-01-open
tap-text Complete test offer
wait 1
shot offerwall-02-offer-completed
key back
wait 1
until UILoading/Block hidden 20
wait 1
shot offerwall-03-credited
quit
SCRIPT

grep -q "offerwall: the completed offer was not taken" "$work/offerwall.log" && fail "the server did not take the offer"
credited=$(sqlite3 "$store" "SELECT group_concat(qty) FROM item_ledger WHERE uid = '$user' AND reason = 'FREE_CHARGE' AND item_code = 304")
[[ $credited == 30 ]] || fail "the offerwall credited '$credited' rubies, not 30 once"
rubies_after=$(stored_field '$.ITEM_DATA."304"')
(( rubies_after >= ${rubies_before:-0} + 30 )) || fail "the rubies went from $rubies_before to $rubies_after"
for shot in offerwall-01-open offerwall-02-offer-completed offerwall-03-credited; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
echo "offerwall: ok (screenshots in $shots)"
