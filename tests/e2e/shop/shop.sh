#!/usr/bin/env bash
# The shop, headless, against the built server with a fresh SQLite file and the packed content.
# A guest signs up; the server's copy of the player is then moved past the prologue and the
# lobby's tutorial with a few rubies. First start: the shop opens over the lobby on its packages,
# shows its events, closes to the day's attendance; in the first episode the paid choice is short
# of rubies, the shortage pop-up opens the shop on its items over the story (the episode's banner
# steps aside), a rewarded ad gives rubies and starts the wait, the back key returns to the choice,
# no attendance board comes up over the story, and the choice is paid. Second start, with more
# rubies, the follow rows taken and one key bought before: the wait read again from the server's
# clock, a package bought after its confirmation moving behind the rows still for sale with its
# overlay, the odds of the puzzle boxes, and the top bar's hint button opening the items. The
# server's document then holds the purchase, the ad and the paid choice. Screenshots of every
# state land in GLIMMERHAVEN_SHOTS (default: a temporary folder).
source "$(dirname "$0")/../lib.sh"
prepare_game_run

start_server "$cdn"

sign_up_guest

# Changes the server's copy of the player: json_set's paths and values, in pairs.
edit_player() {
  local sets=$1
  sqlite3 "$work/server/store.sqlite" "UPDATE users SET doc = json_set(doc, $sets) WHERE uid = '$user'"
}

edit_player "'$.PLAYER_EPISODE_DATA.DIRECTION_INDEX', 1001, '$.PLAYER_EPISODE_DATA.CLEAR_EPISODE_COUNT', 1,
  '$.PLAYER_EPISODE_DATA.PLAYER_NAME', 'Mina', '$.TUTORIAL_DATA', json('{\"1\": 1}'),
  '$.ITEM_DATA', json('{\"304\": 8, \"305\": 400}')"

play first_start <<'SCRIPT'
until UITitle/m_ObjectTouchStart visible 30
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UIShop/m_LabelOfAd visible 10
expect-text UIShop/m_LabelOfAd Watch ad for rubies (0/5)
wait 1
shot shop-01-packages
tap UIShop/OnClickEventTab
wait 0.5
shot shop-02-events
key back
until UIAttendance/Window visible 10
until UIItemPopUp/Window visible 20
until UILoading/Block hidden 20
tap UIItemPopUp/Window/Confirm
wait 0.5
key back
wait 0.5
expect UIAttendance/Window hidden
tap UILobby/OnClickEpisode
advance-until UISelect 120
wait 1
tap UISelect/OnClickSelectText#2
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Not enough rubies. Go to the shop?
shot shop-03-shortage-in-episode
tap UIPopUp/OnTouchButton#2
until UIShop/m_LabelOfAd visible 5
wait 0.5
shot shop-04-items-over-episode
tap UIShop/OnClickAd
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Watch an ad to get a reward?
shot shop-05-ad-question
tap UIPopUp/OnTouchButton#2
# The reward is earned after the video's five seconds, once the ads service told the server.
wait 9
tap-text Close
wait 0.3
until UILoading/Block hidden 20
# The gain's toast goes first.
wait 4
expect-text UITopbar/Ruby/Count 13
shot shop-06-ad-wait
key back
wait 0.5
expect UIShop/m_LabelOfAd hidden
expect UIAttendance/Window hidden
shot shop-07-back-at-the-choice
tap UISelect/OnClickSelectText#2
wait 0.3
until UILoading/Block hidden 20
wait 1
expect-text UITopbar/Ruby/Count 3
shot shop-08-choice-paid
quit
SCRIPT
[[ $(stored_field '$.SHOP_AD_COUNT') == 1 ]] || fail "the server did not count the ad: $(stored_field '$.SHOP_AD_COUNT')"
[[ $(stored_field '$.SHOP_AD_DT') -gt 0 ]] || fail "the server holds no time of the ad"
[[ $(stored_field '$.ITEM_DATA."304"') == 3 ]] || fail "the rubies after the ad and the paid choice: $(stored_field '$.ITEM_DATA')"
stored_field '$.PLAYER_EPISODE_DATA.PURCHASE_SELECT' | grep -q 10010102 || fail "the paid choice is not stored"

# The follow rows were taken and the car key bought before; more rubies for the packages.
edit_player "'$.ITEM_DATA.\"304\"', 100, '$.PURCHASE', json('{\"322\": {\"1\": \"\"}, \"323\": {\"1\": \"\"}, \"912\": {\"1\": \"\"}}')"

play second_start <<'SCRIPT'
until UITitle/m_ObjectTouchStart visible 30
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UIShop/m_LabelOfAd visible 10
wait 1
shot shop-09-wait-after-restart
# The third row of the packages: the master key.
tap 0 26
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Buy Master Key?
shot shop-10-purchase-confirmation
tap UIPopUp/OnTouchButton#2
wait 0.3
until UILoading/Block hidden 20
wait 1
expect-text UITopbar/Ruby/Count 70
shot shop-11-sold-out-last
tap UIShop/OnClickProb
until UIShopProbPopUp/m_LabelProbText visible 5
wait 0.5
shot shop-12-odds
key back
wait 0.5
key back
wait 0.5
tap UITopbar/OnClickShopItemTab
until UIShop/m_LabelOfAd visible 5
wait 0.5
shot shop-13-items-from-top-bar
quit
SCRIPT
stored_field '$.PURCHASE."911"' | grep -q '[0-9]' || fail "the server holds no purchase of row 911: $(stored_field '$.PURCHASE')"
[[ $(stored_field '$.ITEM_DATA."304"') == 70 && $(stored_field '$.ITEM_DATA."851"') == 1 ]] ||
  fail "the purchase did not take 30 rubies and give the key: $(stored_field '$.ITEM_DATA')"
grep -Eq "screenshot: .*shop-09-wait-after-restart" "$work/second_start.log" || fail "no shot of the wait after the restart"

for shot in shop-01-packages shop-02-events shop-03-shortage-in-episode shop-04-items-over-episode shop-05-ad-question \
            shop-06-ad-wait shop-07-back-at-the-choice shop-08-choice-paid shop-09-wait-after-restart \
            shop-10-purchase-confirmation shop-11-sold-out-last shop-12-odds shop-13-items-from-top-bar; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
compare_shots "$shots"
echo "shop: ok (screenshots in $shots)"
