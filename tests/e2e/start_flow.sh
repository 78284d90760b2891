#!/usr/bin/env bash
# The start flow of a new player, headless, against the built server with a fresh SQLite file
# and the packed content: title, download prompt, progress, sign-in panel (the Google picker has
# no account, so the panel shows), guest, touch to start. Each step is checked on screen and
# saved as a screenshot in GLIMMERHAVEN_SHOTS (default: a temporary folder). A second run with
# the same data folder signs in by itself as the same player and downloads no bundle again.
source "$(dirname "$0")/lib.sh"
prepare_game_run

start_server "$cdn"

play first_run <<'EOF'
wait 0.05
expect UITitle/m_ObjectTitleGUI visible
expect UITitle/m_ObjectTouchStart hidden
expect UITitle/m_RootOfButtons hidden
shot 01-title
until UIPopUp/m_LabelText visible 20
expect-text UIPopUp/m_ButtonLabelText#1 Cancel
expect-text UIPopUp/m_ButtonLabelText#2 OK
shot 02-download-prompt
key back
expect UIPopUp/m_LabelText visible
tap UIPopUp/OnTouchButton#2
until UITitle/m_ObjectBundleGUI visible 10
expect-text UITitle/m_ObjectBundleGUI/Caption Downloading the story
shot 03-progress
until UITitle/m_RootOfButtons visible 30
expect UITitle/m_ObjectBundleGUI hidden
expect-text UITitle/m_RootOfGoogleButton/Label Continue with Google
expect-text UITitle/m_RootOfGuestButton/Label Play as a guest
expect UITitle/m_RootOfAppleButton hidden
expect UITitle/m_RootOfGameCenterButton hidden
shot 04-sign-in
tap UITitle/OnTouchLoginWithGeust
until UITitle/m_ObjectTouchStart visible 30
expect UITitle/m_RootOfButtons hidden
expect-text UITitle/m_LabelTouchStart Touch to start
shot 05-touch-to-start
until UILoading/Block hidden 20
tap UITitle/m_ObjectTouchStart
wait 1
expect UITitle/m_ObjectTitleGUI hidden
shot 06-after-touch
quit
EOF
grep -q "signed in as" "$work/first_run.log" || fail "first run: nobody signed in"
first_user=$(signed_in_as first_run)

touch "$work/before_second_run"
sleep 1.1  # file times have a one-second grain on some file systems
play second_run <<'EOF'
until UITitle/m_ObjectTouchStart visible 30
expect UIPopUp/m_LabelText hidden
expect UITitle/m_RootOfButtons hidden
shot 07-second-run
quit
EOF
second_user=$(signed_in_as second_run)
[[ -n $first_user && $first_user == "$second_user" ]] || fail "second run signed in as '$second_user', not '$first_user'"
rewritten=$(find "$work/game/bundles" -type f -newer "$work/before_second_run" ! -path '*/manifest/*')
[[ -z $rewritten ]] || fail "second run downloaded bundles again: $rewritten"

for shot in 01-title 02-download-prompt 03-progress 04-sign-in 05-touch-to-start 06-after-touch 07-second-run; do
  [[ -s $shots/$shot.png ]] || fail "no screenshot $shot.png"
  [[ $(png_size "$shots/$shot.png") == "720 1280" ]] || fail "$shot.png is $(png_size "$shots/$shot.png")"
done
expect_no_refusals
compare_shots "$shots"
echo "start flow: ok (screenshots in $shots)"
