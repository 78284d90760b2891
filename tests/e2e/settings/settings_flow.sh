#!/usr/bin/env bash
# The settings as a player uses them, headless, against the built server with a fresh SQLite file
# and the packed content. A guest reaches the lobby after the prologue and opens the settings
# from the top bar: switches turned off stay off after a restart. Linking to Google fails once
# (still a guest, the link button stays) and then succeeds (the button goes), and the next start
# signs in with Google by itself. In the first episode the illustration is shared: the first share
# says that the photo app is not installed, and the post to the social network goes without a
# reward, as the illustration is the player's only once the chapter is over.
# The language changes to Korean and back to English, each time through the title. Signing out
# shows the sign-in panel; starting the story over brings the title back with the progress at its
# start. Screenshots of every step land in GLIMMERHAVEN_SHOTS (default: a temporary
# folder).
source "$(dirname "$0")/../lib.sh"
prepare_game_run

# The link and the Google sign-in take their tokens from the server's test identity provider.
start_server "$cdn" --test-identity-provider

# The platform stand-ins of this device: the answers of the Google and social pickers, the
# sharing plug-ins, and no photo-sharing app installed.
platform_settings() {
  cat >"$work/game/platform_settings.json" <<JSON
{"google": {"test_accounts": [{"subject": "tester-1", "name": "Mina Tester", "email": "mina@example.test"}],
            "scripted": [$1]},
 "social": {"test_accounts": [{"subject": "tester-2", "name": "Mina Tester", "email": "mina@example.test"}],
            "scripted": [$2]},
 "native": {"installed_packages": [], "permission_answers": {},
            "fake_plugins": ["activity", "com.quillbird.sharefacebook.Sharing", "com.mossgrove.instagramplugin.Plugin"],
            "share_answer": "Success"}}
JSON
}
# The player's rubies (item 304) on the server, 0 when the document has none.
rubies() {
  local count
  count=$(document "$1" | grep -o '"ITEM_DATA":{[^}]*}' | grep -o '"304":[0-9]*' | cut -d: -f2 || true)
  echo "${count:-0}"
}

play_max_seconds=600  # the prologue is played through
play first_start <<SCRIPT
$(new_player_lines Mina)
advance-until UILobby 600
until UILoading/Block hidden 20
# The lobby's tutorial, skipped, leads into the shop; the day's attendance follows it.
until UITutorial/m_TalkBox visible 20
tap UITutorial/OnClickSkip
$(lobby_arrival reward)
wait 1
tap UITopbar/OnClickConfig
until UIConfig/m_LabelTitle visible 5
expect-text UIConfig/m_LabelTitle Settings
expect UIConfig/m_ObjectLinkAccount visible
expect UIConfig/m_ObjectOfGridAOS visible
expect UIConfig/m_ObjectDropAccount hidden
expect UIConfig/m_ToggleOfVibration/On visible
wait 0.5
shot st-01-settings-guest
tap UIConfig/OnClickVibration
tap UIConfig/OnClickPush
tap UIConfig/OnClickClicker
expect UIConfig/m_ToggleOfVibration/On hidden
expect UIConfig/m_ToggleOfPush/On hidden
wait 0.3
shot st-02-switches-off
tap UIConfig/OnTouchPrivacySetting
expect UIConfig/m_ObjectDafultSetting hidden
expect-text UIConfig/m_LabelPersonalAd Personalised ads off
wait 0.3
shot st-03-privacy
tap UIConfig/OnTouchDefaultSetting
key back
wait 0.5
expect UIConfig/m_LabelTitle hidden
quit
SCRIPT
user=$(signed_in_as first_start)
[[ -n $user ]] || fail "first start: nobody signed in"
grep -q "lobby: next episode 1001" "$work/first_start.log" || fail "the lobby does not offer episode 1001"

# The switches are kept on the device; the link fails once, then succeeds.
platform_settings '"fail", "account:tester-1"' ''
play_max_seconds=180
play link_start <<SCRIPT
until UITitle/m_ObjectTouchStart visible 30
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
$(lobby_arrival)
wait 1
tap UITopbar/OnClickConfig
until UIConfig/m_LabelTitle visible 5
expect UIConfig/m_ToggleOfVibration/On hidden
expect UIConfig/m_ToggleOfPush/On hidden
expect UIConfig/m_ToggleOfClicker/On hidden
tap UIConfig/OnClickLink
until UIAccountConnection/m_ButtonGoogle visible 5
wait 0.3
shot st-04-link-choices
tap UIAccountConnection/OnClickGoogle
until UIPopUp/m_LabelText visible 30
expect-text UIPopUp/m_LabelText Account linking failed.
wait 0.3
shot st-05-link-failed
tap UIPopUp/OnTouchButton
wait 0.5
expect UIAccountConnection/m_ButtonGoogle hidden
expect UIConfig/m_ObjectLinkAccount visible
tap UIConfig/OnClickLink
until UIAccountConnection/m_ButtonGoogle visible 5
tap UIAccountConnection/OnClickGoogle
until UIPopUp/m_LabelText visible 30
expect-text UIPopUp/m_LabelText Account linked.
wait 0.3
shot st-06-link-success
tap UIPopUp/OnTouchButton
wait 0.5
expect UIAccountConnection/m_ButtonGoogle hidden
expect UIConfig/m_ObjectLinkAccount hidden
shot st-07-settings-linked
key back
quit
SCRIPT
grep -q "settings: linking to Google failed" "$work/link_start.log" || fail "the first link did not fail"
grep -q "settings: linking to Google succeeded" "$work/link_start.log" || fail "the second link did not succeed"
[[ $(signed_in_as link_start) == "$user" ]] || fail "the guest came back as another player"

# Signed in with Google by itself; the first episode's illustration is shared.
platform_settings '' '"account:tester-2"'
before=$(rubies "$user")
play_max_seconds=600
play share_start <<SCRIPT
until UITitle/m_ObjectTouchStart visible 30
expect UITitle/m_RootOfButtons hidden
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
$(lobby_arrival board)
wait 1
tap UITopbar/OnClickConfig
until UIConfig/m_LabelTitle visible 5
expect UIConfig/m_ObjectLinkAccount hidden
key back
wait 0.5
tap UILobby/OnClickEpisode
until UITalkBox/m_LabelTalk visible 20
advance-until UICutScene/ButtonShare 120
wait 1
tap UICutScene/OnClickShare
until UISharing/m_Texture visible 5
wait 0.3
shot st-08-share
tap UISharing/OnClickInstagram
until UIToast/m_Label visible 10
expect UISharing/m_Texture visible
wait 0.3
shot st-09-no-photo-app
tap UISharing/OnClickFacebook
until UISharing/m_Texture hidden 30
wait 0.3
shot st-10-shared-in-chapter
key back
quit
SCRIPT
[[ $(signed_in_as share_start) == "$user" ]] || fail "the Google start signed in as another player"
# The illustration is not the player's before the chapter ends: the post grants nothing and the
# server is asked for nothing.
[[ $(rubies "$user") -eq $before ]] || fail "a share of an illustration not owned yet changed the rubies"
grep -q '"SHARED_FACEBOOK":{}' <<<"$(document "$user")" || fail "a share of an illustration not owned yet was recorded"
grep -q "sharing: illustration 10201 to Facebook: posted" "$work/share_start.log" || fail "the post did not go"

# The language, twice through the title; the player signs out and in again with Google, then
# starts the story over.
platform_settings '"account:tester-1", "account:tester-1"' ''
play_max_seconds=300
play language_start <<SCRIPT
until UITitle/m_ObjectTouchStart visible 30
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
$(lobby_arrival)
wait 1
tap UITopbar/OnClickConfig
until UIConfig/m_LabelTitle visible 5
tap UIConfig/OnClickLanguage
until UILanguagePopUp/Confirm visible 5
expect UILanguagePopUp/English/On visible
wait 0.3
shot st-12-language
tap UILanguagePopUp/Korean
expect UILanguagePopUp/English/On hidden
tap UILanguagePopUp/OnTouchConfirm
until UITitle/m_ObjectTouchStart visible 30
wait 1
until UILoading/Block hidden 20
shot st-13-title-korean
tap UITitle/m_ObjectTouchStart
$(lobby_arrival)
wait 1
tap UITopbar/OnClickConfig
until UIConfig/m_LabelTitle visible 5
expect-text UIConfig/m_LabelTitle 설정
wait 0.3
shot st-14-settings-korean
tap UIConfig/OnClickLanguage
until UILanguagePopUp/Confirm visible 5
tap UILanguagePopUp/English
tap UILanguagePopUp/OnTouchConfirm
until UITitle/m_ObjectTouchStart visible 30
wait 1
until UILoading/Block hidden 20
expect-text UITitle/m_LabelTouchStart Touch to start
tap UITitle/m_ObjectTouchStart
$(lobby_arrival)
wait 1
shot st-15-lobby-english
tap UITopbar/OnClickConfig
until UIConfig/m_LabelTitle visible 5
tap UIConfig/OnClickSignOut
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Sign out?
wait 0.3
shot st-16-sign-out-question
tap UIPopUp/OnTouchButton#2
until UITitle/m_RootOfButtons visible 30
expect UIConfig/m_LabelTitle hidden
# The lobby's tutorial stand-in, opened again by the sign-out, closes with the back key.
wait 0.5
key back
wait 0.5
shot st-17-sign-in-panel
tap UITitle/OnTouchLoginWithGoogle
until UITitle/m_ObjectTouchStart visible 30
wait 1
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
$(lobby_arrival)
wait 1
tap UITopbar/OnClickConfig
until UIConfig/m_LabelTitle visible 5
tap UIConfig/OnClickReset
until UIPopUp/m_LabelText visible 5
expect-text UIPopUp/m_LabelText Start the story over from the beginning?
wait 0.3
shot st-18-reset-question
tap UIPopUp/OnTouchButton#2
until UITitle/m_ObjectTouchStart visible 30
expect UIConfig/m_LabelTitle hidden
shot st-19-reset-title
quit
SCRIPT
grep -q "settings: the game restarts in Korean" "$work/language_start.log" || fail "no restart in Korean"
grep -q "settings: the game restarts in English" "$work/language_start.log" || fail "no restart in English"
[[ $(signed_in_as language_start) == "$user" ]] || fail "the language run signed in as another player"
document "$user" | grep -q '"DIRECTION_INDEX":1000' || fail "the story was not started over on the server"
document "$user" | grep -q '"FAVOR_DATA":{}' || fail "the favor was not reset on the server: $(document "$user")"

for shot in st-01-settings-guest st-02-switches-off st-03-privacy st-04-link-choices st-05-link-failed \
            st-06-link-success st-07-settings-linked st-08-share st-09-no-photo-app st-10-shared-in-chapter \
            st-12-language st-13-title-korean st-14-settings-korean st-15-lobby-english \
            st-16-sign-out-question st-17-sign-in-panel st-18-reset-question st-19-reset-title; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
done
expect_no_refusals
compare_shots "$shots"
echo "settings: ok (screenshots in $shots)"
