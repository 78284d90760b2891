#!/usr/bin/env bash
# The profile headless against the built server with a fresh SQLite file and the packed content,
# for a player in the middle of the season who has cleared Proy's ending and holds some puzzle
# pieces: the pop-up opens on Proy's card; Gon's card follows a touch; Gon's memory answers that
# his ending comes first; the puzzle page trades duplicates at the threshold and keeps the reward
# of an incomplete puzzle; the illustration strip shows Proy's illustrations, and the one she owns,
# shared for the first time, brings the first-share rubies (a second share brings none); Proy's
# memory is bought with one touch and plays, with no attendance board over it. The server's document
# then holds the purchase, the trade and the share. Screenshots land in GLIMMERHAVEN_SHOTS.
source "$(dirname "$0")/lib.sh"
prepare_game_run
store=$work/server/store.sqlite

start_server "$cdn"
sign_up_guest

# The player as the season left them: past the fourth chapter, Proy's ending cleared, every
# tutorial done, 100 rubies, Proy's first illustration, and pieces 401 ×4, 402 ×2 and 403 ×1 (four
# duplicates; a trade takes three). The server comes back with the test identity provider.
restart_with_player "
  '\$.PLAYER_EPISODE_DATA.PLAYER_NAME', 'Mina', '\$.PLAYER_EPISODE_DATA.DIRECTION_INDEX', 1006,
  '\$.PLAYER_EPISODE_DATA.CLEAR_EPISODE_COUNT', 7, '\$.PLAYER_EPISODE_DATA.CLEAR_ENDINGS', json('[3002]'),
  '\$.TUTORIAL_DATA', json('[0,1,2,3,4,5]'), '\$.ILLUST_DATA', json('{\"2\": {\"01\": \"Illust/80201\"}}'),
  '\$.ITEM_DATA.304', 100, '\$.ITEM_DATA.401', 4, '\$.ITEM_DATA.402', 2, '\$.ITEM_DATA.403', 1" --test-identity-provider
# The player signs in to the social network when the first post asks; the sharing plug-in of this
# device posts what it is given.
cat >"$work/game/platform_settings.json" <<'JSON'
{"social": {"test_accounts": [{"subject": "tester-2", "name": "Mina Tester", "email": "mina@example.test"}],
            "scripted": ["account:tester-2"]},
 "native": {"installed_packages": [], "permission_answers": {},
            "fake_plugins": ["activity", "com.quillbird.sharefacebook.Sharing"], "share_answer": "Success"}}
JSON
play profile <<SCRIPT
$(returning_player_lines)
# What comes up on arrival is closed first: the shop, then the day's attendance once its
# reward is taken.
$(lobby_arrival reward)
# The reward's toast goes before the first shot.
wait 3
tap UILobby/OnClickProfile
until UIProfilePopup/Window/m_ObjectCharProfile/Name visible 5
expect-text UIProfilePopup/Window/m_ObjectCharProfile/Name Proy
wait 0.5
shot profile-01-proy
# Proy's own illustration, shared to Facebook: the first share of it brings the rubies.
tap UIIllustSlot#1
until UIIllustPopup/OnClickSharing visible 5
wait 0.5
shot profile-07-illustration
tap UIIllustPopup/OnClickSharing
until UISharing/m_Texture visible 5
tap UISharing/OnClickFacebook
until UISharing/m_Texture hidden 30
until UILoading/Block hidden 20
wait 0.5
shot profile-08-shared
wait 3
# Again: the post goes, no rubies come.
tap UIIllustPopup/OnClickSharing
until UISharing/m_Texture visible 5
tap UISharing/OnClickFacebook
until UISharing/m_Texture hidden 30
until UILoading/Block hidden 20
wait 0.5
key back
until UIIllustPopup/OnClickSharing hidden 5
tap UIProfileBottom/Strip/Grid/03
wait 0.3
expect-text UIProfilePopup/Window/m_ObjectCharProfile/Name Gon
tap UIProfilePopup/OnClickMemory1
wait 0.3
expect-text UIToast/Anchor/m_Toast/m_Label Reach this character's ending first.
shot profile-02-gon-ending-first
wait 3
tap UIProfilePopup/OnTouchPuzzle
wait 0.3
expect-text UIProfilePopup/Window/m_ObjectPuzzle/Exchange 4 duplicate pieces
shot profile-03-puzzle
tap UIProfilePopup/OnTouchPuzzleExchange
until UILoading/Block hidden 20
wait 0.5
expect-text UIProfilePopup/Window/m_ObjectPuzzle/Exchange 1 duplicate pieces
shot profile-04-traded
wait 3
tap UIProfilePopup/OnTouchPuzzleReward
wait 0.3
expect-text UIToast/Anchor/m_Toast/m_Label The puzzle is not complete yet.
wait 3
# Closing the profile leaves the lobby (today's attendance is taken, so no board comes).
key back
wait 0.5
expect UIProfilePopup hidden
expect UIAttendance/Window hidden
tap UILobby/OnClickProfile
until UIProfilePopup/Window/m_ObjectCharProfile/Name visible 5
wait 0.3
shot profile-05-proy-memory-for-sale
tap UIProfilePopup/OnClickMemory1
until UILoading/Block hidden 20
until UITalkBox/m_LabelTalk visible 20
wait 2
expect UIAttendance/Window hidden
shot profile-06-memory-plays
quit
SCRIPT

document=$(document)
grep -q '"PURCHASE_EPIOSDE":{"0":4201}' <<<"$document" || fail "the memory's purchase is not stored: $document"
grep -q '"PUZZLE_REWARD_COUNT":1' <<<"$document" || fail "the trade is not stored: $document"
grep -q '"USED":"MEMORY_EPISODE","304":{"QTY":-30' <<<"$document" || fail "the memory did not cost its 30 rubies: $document"

grep -q '"SHARED_FACEBOOK":{"[0-9]*":[0-9]*}' <<<"$document" || fail "the share is not stored once: $document"
[[ $(grep -c "sharing: illustration .* to Facebook: posted" "$work/profile.log") -eq 2 ]] || fail "the two posts did not go"
# The ledger: one share of 5 rubies, however often the illustration was posted.
shares=$(sqlite3 "$store" "SELECT group_concat(qty) FROM item_ledger WHERE uid = '$user' AND reason = 'SNS_SHARE' AND item_code = 304")
[[ $shares == 5 ]] || fail "the shares brought '$shares' rubies, not 5 once"
for shot in profile-01-proy profile-02-gon-ending-first profile-03-puzzle profile-04-traded \
            profile-05-proy-memory-for-sale profile-06-memory-plays profile-07-illustration profile-08-shared; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
compare_shots "$shots"
echo "profile: ok (screenshots in $shots)"
