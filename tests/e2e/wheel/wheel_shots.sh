#!/usr/bin/env bash
# The roulette and the errand headless, against the built server with a fresh SQLite file and
# the packed content. A guest signs in once; the player's document on the server is then given
# the first chapter, gold and rubies (the server stopped meanwhile). The roulette: the wheel
# idle, turning, its prize handed over (the server's gold falls by the price once), the ad
# watched and its countdown. The errand: the place drawn, the reward list, a place change by
# ad and its wait, a place change for rubies, the errand started, still running after the game was closed and opened again,
# finished now for rubies, the lobby's mark, the reward collected and a new place. Screenshots
# of every state land in GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/../lib.sh"
prepare_game_run

start_server "$cdn"
sign_up_guest

# A player past the prologue with the lobby's, the errand's and the roulette's tutorials done
# and today's attendance taken.
restart_with_player "
  '$.PLAYER_EPISODE_DATA.DIRECTION_INDEX', 1001, '$.PLAYER_EPISODE_DATA.PLAYER_NAME', 'Mina',
  '$.ITEM_DATA', json('{\"305\": 500, \"304\": 100}'), '$.TUTORIAL_DATA', json('[1, 2, 6]'),
  '$.LOGIN_DATA.LOGIN_COMPENSATION_DT', CAST(strftime('%s', 'now') AS INTEGER) * 1000"

play roulette <<SCRIPT
$(returning_player_lines)
# A player past the lobby's tutorial is offered the shop on arrival.
$(lobby_arrival board)
tap UILobby/OnClickRoulette
until UIRoulette/Window visible 10
wait 0.5
expect-text UIRoulette/Window/m_ButtonChip/m_LabelChipButton 50
expect-text UIRoulette/Window/m_ButtonAdvertise/m_ObjectAds/m_LabelAdvertiseButton Watch ad for gold (0/5)
shot wheel-01-idle
tap UIRoulette/OnClickGold
until UILoading/Block hidden 20
until UIRoulette/Window/m_ButtonChip hidden 10
wait 1
shot wheel-02-spinning
key back
expect UIRoulette/Window visible
# Neither the exit button nor the top bar's buttons do anything while the wheel turns.
tap UIRoulette/OnClickExit
tap UITopbar/OnClickMail
tap UITopbar/OnClickConfig
tap UITopbar/OnClickShopPackageTab
wait 0.3
expect UIRoulette/Window/m_ButtonChip hidden
expect UIRoulette/Window visible
expect UIMail hidden
expect UIConfig hidden
expect UIShop hidden
shot wheel-02b-spinning-after-touches
until UIRoulette/Window/m_ButtonChip visible 20
wait 0.3
shot wheel-03-prize
# An item prize shows its pop-up, which the back key closes; a currency prize leaves the wheel
# alone, and the back key closes the roulette: the lobby's button opens it again.
wait 3
key back
wait 0.5
tap UILobby/OnClickRoulette
until UIRoulette/Window visible 10
tap UIRoulette/OnClickAdvertise
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Watch an ad to get a reward?
shot wheel-04-ad-question
tap-text OK
# The test advertisement grants the reward at the end of its countdown, then waits for Close.
until UIRoulette/Window/m_ButtonAdvertise/m_ObjectAdsTime visible 20
tap-text Close
wait 1.2
expect-text UIRoulette/Window/m_ButtonAdvertise/m_ObjectAds/m_LabelAdvertiseButton Watch ad for gold (1/5)
shot wheel-05-ad-wait
wait 2.5
tap UIRoulette/OnClickAdvertise
wait 0.3
shot wheel-06-ad-not-yet
wait 2
tap UIRoulette/OnClickExit
until UIRoulette/Window hidden 5
quit
SCRIPT
gold=$(stored_field '$.ITEM_DATA."305"')
# 500, less one spin of 50, plus a gold prize if the wheel gave one, plus the ad's 50.
grep -q "roulette: " "$work/roulette.log" && grep "roulette: " "$work/roulette.log" | head -5
[[ $(stored_field '$.PLAYER_ROULETTE_DATA.ADVERTISE_COUNT') == 1 ]] || fail "the server's ad count is not 1: $(document)"
[[ -n $gold && $gold -ge 500 ]] || fail "the server's gold after one spin and one ad is $gold"
rubies=$(stored_field '$.ITEM_DATA."304"')  # the wheel may have given some

play explore_start <<SCRIPT
$(returning_player_lines)
# A player past the lobby's tutorial is offered the shop on arrival.
$(lobby_arrival board)
tap UILobby/OnClickExplore
until UIExplore/Window visible 10
until UILoading/Block hidden 20
wait 1
expect UIExplore/Window/m_BtnExplore visible
expect UIExplore/Window/m_Timer hidden
expect-text UIExplore/Window/m_LabelDesc Choose a place for the errand.
shot explore-01-place
tap UIExplore/OnClickItemList
until UIExploreItemList/Window visible 5
wait 0.5
shot explore-02-reward-list
key back
until UIExploreItemList/Window hidden 5
tap UIExplore/OnClickAd
until UIPopUp/m_LabelText visible 5
tap-text OK
# The test advertisement grants its reward after five seconds, once the ads service told the
# server about the view (in real time).
until-text AdsFullScreen/Countdown 30 Reward earned: close the advertisement
tap-text Close
until UILoading/Block hidden 20
wait 1.2
shot explore-03-ad-wait
tap UIExplore/OnClickAd
wait 0.3
expect-text UIToast/m_Label No ad can be watched yet.
tap UIExplore/OnClickReplace
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Change the place for 10 rubies?
shot explore-03-place-change
tap UIPopUp/OnTouchButton#2
until UILoading/Block hidden 20
wait 1
expect UIPopUp/m_LabelText hidden
shot explore-04-place-changed
tap UIExplore/OnClickExploreStart
until UILoading/Block hidden 20
until UIExplore/Window/m_Timer visible 10
wait 1.2
expect UIExplore/Window/m_ButtonRubby visible
shot explore-05-running
quit
SCRIPT
[[ $(stored_field '$.EXPLORE_DATA.IS_EXPLORE') == 1 ]] || fail "the errand is not running on the server: $(document)"
[[ $(stored_field '$.ITEM_DATA."304"') == $((rubies - 10)) ]] || fail "the place change did not take 10 of $rubies rubies: $(document)"

play explore_again <<SCRIPT
$(returning_player_lines)
# A player past the lobby's tutorial is offered the shop on arrival.
$(lobby_arrival board)
tap UILobby/OnClickExplore
until UIExplore/Window/m_Timer visible 10
wait 1.2
expect UIExplore/Window/m_BtnCheck hidden
shot explore-06-running-after-restart
tap UIExplore/OnClickRuby
until UIPopUp/m_LabelText visible 5
shot explore-07-finish-now
tap-text OK
until UIExplore/Window/m_BtnCheck visible 10
wait 0.5
expect-text UIExplore/Window/m_LabelDesc The errand is done! Collect your reward.
shot explore-08-finished
key back
until UIExplore/Window hidden 5
wait 0.5
expect UILobby/m_GambleNew visible
shot explore-09-lobby-mark
tap UILobby/OnClickExplore
until UIExplore/Window/m_BtnCheck visible 10
tap UIExplore/OnClickExploreSuccess
until UILoading/Block hidden 20
until UIItemPopUp/Window visible 10
wait 0.5
shot explore-10-reward
tap UIItemPopUp/OnClickConfirm
until UIExplore/Window/m_BtnExplore visible 5
wait 1
shot explore-11-new-place
quit
SCRIPT
[[ $(stored_field '$.EXPLORE_DATA.IS_EXPLORE') == 0 ]] || fail "the errand is still running on the server: $(document)"
[[ $(stored_field '$.EXPLORE_DATA.EXPLORE_COUNT') == 1 ]] || fail "the server counts no collected errand: $(document)"

for shot in wheel-01-idle wheel-02-spinning wheel-02b-spinning-after-touches wheel-03-prize wheel-04-ad-question wheel-05-ad-wait wheel-06-ad-not-yet \
            explore-01-place explore-02-reward-list explore-03-ad-wait explore-03-place-change explore-04-place-changed explore-05-running \
            explore-06-running-after-restart explore-07-finish-now explore-08-finished explore-09-lobby-mark \
            explore-10-reward explore-11-new-place; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
compare_shots "$shots"
echo "roulette and errand: ok (screenshots in $shots)"
