#include "screens/roulette/AdOffer.h"

#include <string>

#include "data/Constants.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "host/Answer.h"
#include "host/Log.h"
#include "platform/AppLovinManager.h"
#include "platform/FacebookManager.h"
#include "platform/FirebaseManager.h"

namespace gamble {

namespace {
// The pop-up's button looks: plain, and the confirm style.
constexpr int kLOOK_PLAIN = 0;
constexpr int kLOOK_CONFIRM = 1;
}  // namespace

host::Routine OfferRewardedAd(AdOutcome& outcome, std::string_view asker) {
  outcome = {};
  AppLovinManager& ads = AppLovinManager::Instance();
  if (!ads.AdsIgnore()) {
    Farlane::UIPopUp* popUp = Farlane::UIPopUp::Take(asker);
    if (!popUp) co_return;
    host::Answer<bool> chosen;
    auto choose = chosen.Callback();
    popUp->MainBundleText(kTEXT_AD_ASK);
    popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, kLOOK_PLAIN);
    popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, kLOOK_CONFIRM, [choose] { choose(true); });
    // Cancel, the back key and the confirm button all close it; only confirm counted first.
    popUp->DisposeEventSetting([choose] { choose(false); });
    popUp->Show();
    if (!co_await chosen) co_return;
    outcome.asked = true;
  }
  host::Answer<AppLovinManager::kSTATE> shown;
  ads.ShowRewardedVideo(shown.Callback());
  const AppLovinManager::kSTATE state = co_await shown;
  outcome.rewarded = !AppLovinManager::IsNotRewardState(state);
  if (!outcome.rewarded) host::log::Info("{}: the ad ended without a reward ({})", asker, host::json::EnumName(state));
}

void ShowBundleToast(int textCode) {
  if (Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>())
    toast->Show(textCode, 0, false);
  else
    host::log::Error("no toast to show text {}", textCode);
}

void LogEvent(std::string_view name, float value) {
  FirebaseManager::Instance().LogEvent(std::string(name));
  FacebookManager::Instance().LogAppEvent(name, value);
}

void PlayEffect(std::string_view effect) { Farlane::SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

}  // namespace gamble
