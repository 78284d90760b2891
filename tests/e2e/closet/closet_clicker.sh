#!/usr/bin/env bash
# The closet and the clicker headless, against the built server with a fresh SQLite file and the
# packed content. A guest signs in; the server's copy of the player is then given a place after
# the prologue, rubies, gold, favor and two outfits (one of them twice). In the lobby the
# clicker's object shows and a touch credits its prize; in the closet every outfit shows its
# state, an owned one is worn (the favor of every character rises, the lobby shows the outfit),
# one is bought (question, price, owned), a second copy is traded back, and one too dear brings
# the shortage pop-up. Two more contents, whose clicker tables hold a single grade, show the
# plain prize and the best one with its offer of ten times the prize for an ad. The server's
# copy ends with what the screens did. Screenshots of every state land in GLIMMERHAVEN_SHOTS.
source "$(dirname "$0")/../lib.sh"
prepare_game_run
pack=${GLIMMERHAVEN_PACK:?}
assets=${GLIMMERHAVEN_ASSETS:?}
generated=${GLIMMERHAVEN_GENERATED_BUNDLES:?}

# The served content is a copy, so that versions can be published into it.
cp -r "$cdn" "$work/cdn"
# The server data names the content version the game downloads.
serve_version() {
  sed "s/\"BUNDLE_VERSION\":[0-9]*/\"BUNDLE_VERSION\":$1/" <<<'{"PLATFORM":{"AOS":{"ESSENTIAL_VERSION":83,"REVIEW_VERSION":0,"URL":"","CHECK_SERVER":{"FORMAT":"","STDT":0,"EDDT":0,"TYPE":0},"VERSION":[{"VERSION_CODE":83,"BUNDLE_VERSION":1}]}},"NOTICE":{"Korean":[],"English":[],"Spanish":[],"Russian":[]}}' >"$work/server-data.tmp"
  mv "$work/server-data.tmp" "$work/server-data.json"
}
serve_version 1
server_args=(--server-data "$work/server-data.json")
start_server "$work/cdn"

play_max_seconds=200

play sign_in <<'SCRIPT'
until UIPopUp/m_LabelText visible 20
tap UIPopUp/OnTouchButton#2
until UILoading/Block hidden 20
until UITitle/m_RootOfButtons visible 60
tap UITitle/OnTouchLoginWithGeust
until UITitle/m_ObjectTouchStart visible 30
quit
SCRIPT
user=$(signed_in_as sign_in)
[[ -n $user ]] || fail "sign-in: nobody signed in"
[[ $user =~ ^[0-9a-f]+$ ]] || fail "unexpected user id '$user'"

sqlite3 "$work/server/store.sqlite" "UPDATE users SET doc = json_set(doc,
  '\$.PLAYER_EPISODE_DATA.DIRECTION_INDEX', 1001, '\$.PLAYER_EPISODE_DATA.PLAYER_NAME', 'Mina',
  '\$.ITEM_DATA', json('{\"304\": 150, \"305\": 500, \"17001\": 2, \"17002\": 1}'),
  '\$.FAVOR_DATA', json('{\"2\": {\"CHAR_CODE\": 2, \"MIN\": 20}, \"3\": {\"CHAR_CODE\": 3, \"MIN\": 10},
                           \"4\": {\"CHAR_CODE\": 4, \"MIN\": 30}, \"5\": {\"CHAR_CODE\": 5, \"MIN\": 5}}'))
  WHERE uid = '$user'"
grep -q '"17001":2' <<<"$(document)" || fail "the player's document was not prepared: $(document)"

# To the lobby: the title's touch, then the shop closed. The first time the lobby's tutorial comes
# first (skipped) and the day's attendance after the shop.
to_lobby='until UITitle/m_ObjectTouchStart visible 30
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UILobby/m_LabelPlayerName visible 20
until UIShop/m_LabelOfAd visible 10
key back
until UIShop/m_LabelOfAd hidden 5
until UIAttendance/Window visible 10
key back
wait 0.5
expect UIAttendance/Window hidden
wait 1'
to_lobby_first='until UITitle/m_ObjectTouchStart visible 30
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
until UILobby/m_LabelPlayerName visible 20
until UITutorial/m_TalkBox visible 20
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
expect UIAttendance/Window hidden
wait 1'

play closet <<SCRIPT
$to_lobby_first
until UIClicker/OnClickObject visible 5
wait 0.5
shot cc-01-lobby-clicker
until UILoading/Block hidden 20
tap UIClicker/OnClickObject
until UILoading/Block hidden 20
wait 0.5
shot cc-02-clicker-grade1
wait 2
until UILoading/Block hidden 20
tap UIBottom/OnClickLeft
wait 1.5
expect UIClicker/OnClickObject hidden
shot cc-03-closet
until UILoading/Block hidden 20
tap UICloset/OnClickClothesButton#2
until UILoading/Block hidden 20
wait 0.3
shot cc-04-wear-toast
wait 2.5
shot cc-05-worn
until UILoading/Block hidden 20
tap UICloset/OnClickClothesButton#5
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Buy Office Look?
shot cc-06-buy-confirm
tap UIPopUp/OnTouchButton#2
until UILoading/Block hidden 20
wait 0.4
shot cc-07-bought
wait 2.5
shot cc-08-owned
until UILoading/Block hidden 20
tap UICloset/OnClickOverlapRuby#2
until UILoading/Block hidden 20
wait 2.5
shot cc-09-traded-back
until UILoading/Block hidden 20
tap UICloset/OnClickClothesButton#6
until UIPopUp/m_LabelText visible 5
tap UIPopUp/OnTouchButton#2
until UILoading/Block hidden 20
wait 0.5
shot cc-10-shortage
key back
wait 0.5
until UILoading/Block hidden 20
tap UIBottom/OnClickRight
wait 2
shot cc-11-lobby-outfit
quit
SCRIPT

doc=$(document)
grep -q '"PLAYER_CLOTHES":17001' <<<"$doc" || fail "the worn outfit is not stored: $doc"
grep -q '"17004":1' <<<"$doc" || fail "the bought outfit is not stored: $doc"
grep -q '"17001":1' <<<"$doc" || fail "the traded-back outfit is not down to one: $doc"
grep -q '"304":70' <<<"$doc" || fail "the outfit's price in rubies was not paid: $doc"
grep -Eq '"2":\{[^}]*"MIN":21' <<<"$doc" || fail "the favor did not rise with the outfit: $doc"

# A content whose clicker table holds one grade only, published as the next version.
publish_clicker() {
  local version=$1 row=$2
  rm -rf "$work/assets"
  cp -r "$assets" "$work/assets"
  echo "[$row]" >"$work/assets/scripts/Scripts/CLICKER.json"
  "$pack" --assets "$work/assets" --generated "$generated" --out "$work/cdn" --version "$version" >"$work/pack_$version.log" 2>&1 ||
    { cat "$work/pack_$version.log" >&2; fail "packing content $version"; }
  serve_version "$version"
  sleep 1.5  # the server takes a new version within a second
}

publish_clicker 2 '{"GRADE": 2, "REWARD": {"ITEM_CODE": 302, "QTY": 1, "PROB": 101}}'
play clicker_normal <<SCRIPT
until UIPopUp/m_LabelText visible 30
tap UIPopUp/OnTouchButton#2
until UILoading/Block hidden 20
$to_lobby
until UIClicker/OnClickObject visible 5
wait 0.5
until UILoading/Block hidden 20
tap UIClicker/OnClickObject
until UILoading/Block hidden 20
wait 0.6
shot cc-12-clicker-grade2
quit
SCRIPT

publish_clicker 3 '{"GRADE": 3, "REWARD": {"ITEM_CODE": 304, "QTY": 5, "PROB": 101}}'
play clicker_best <<SCRIPT
until UIPopUp/m_LabelText visible 30
tap UIPopUp/OnTouchButton#2
until UILoading/Block hidden 20
$to_lobby
until UIClicker/OnClickObject visible 5
wait 2
until UILoading/Block hidden 20
tap UIClicker/OnClickObject
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Watch an ad to get ten times the reward?
shot cc-13-clicker-offer
tap UIPopUp/OnTouchButton#2
until UILoading/Block hidden 20
wait 1
shot cc-14-clicker-ad
# The test advertisement's close button, once its reward is earned (the ads service has told
# the server of the view).
until-text AdsFullScreen/Countdown 30 Reward earned: close the advertisement
tap AdsFullScreen/Close
until UILoading/Block hidden 20
wait 0.4
shot cc-15-clicker-grade3
quit
SCRIPT
doc=$(document)
grep -q '"302":1' <<<"$doc" || fail "the plain clicker prize was not credited: $doc"
grep -q '"304":120' <<<"$doc" || fail "the best clicker prize was not credited ten times: $doc"

for shot in cc-01-lobby-clicker cc-02-clicker-grade1 cc-03-closet cc-04-wear-toast cc-05-worn cc-06-buy-confirm \
            cc-07-bought cc-08-owned cc-09-traded-back cc-10-shortage cc-11-lobby-outfit cc-12-clicker-grade2 \
            cc-13-clicker-offer cc-14-clicker-ad cc-15-clicker-grade3; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
compare_shots "$shots"
echo "closet and clicker: ok (screenshots in $shots)"
