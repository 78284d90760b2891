#pragma once
// The rewarded ad that the roulette and the errand offer: the player is asked first (unless they
// hold the advertisement waiver, which shows the video at once), then the video plays.
#include <string_view>

#include "host/Routine.h"

namespace gamble {

struct AdOutcome {
  bool asked = false;     // the confirmation pop-up was shown and confirmed
  bool rewarded = false;  // the video ended in a rewarding state
};

// Texts of the question and of its buttons (server texts).
inline constexpr int kTEXT_AD_ASK = 205;
inline constexpr int kTEXT_AD_NOT_YET = 206;

// Fills `outcome` (which must outlive the routine: a member of the asking layer). `asker` names
// the screen in the log when no pop-up can be taken.
host::Routine OfferRewardedAd(AdOutcome& outcome, std::string_view asker);

// A toast with a server text.
void ShowBundleToast(int textCode);
// To the backend's analytics and, with `value`, to the social SDK.
void LogEvent(std::string_view name, float value = 0.f);
void PlayEffect(std::string_view effect);

}  // namespace gamble
