#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/AchievementManager.h"
#include "platform/AppLovinManager.h"
#include "platform/EventManager.h"
#include "platform/FacebookManager.h"
#include "platform/FirebaseManager.h"
#include "story/StoryHooks.h"

namespace Farlane {

namespace {
StoryPlatform& Platform() {
  static StoryPlatform platform;
  return platform;
}
StoryScreens& Screens() {
  static StoryScreens screens;
  return screens;
}
}  // namespace

void InstallStoryHooks(StoryPlatform platform, StoryScreens screens) {
  Platform() = std::move(platform);
  Screens() = std::move(screens);
}
const StoryPlatform& InstalledStoryPlatform() { return Platform(); }
const StoryScreens& InstalledStoryScreens() { return Screens(); }

StoryPlatform GamePlatform() {
  StoryPlatform p;
  p.showBanner = [] { AppLovinManager::Instance().ShowBanner(); };
  p.hideBanner = [] { AppLovinManager::Instance().HideBanner(); };
  p.showInterstitial = [](std::function<void()> closed) { AppLovinManager::Instance().ShowInterstitial(std::move(closed)); };
  p.showRewardedVideo = [](std::function<void(bool)> done) {
    // Reduces the ad manager's states to one flag: a state that IsNotRewardState rejects gives
    // false, and other states give true. An empty `done` is skipped.
    AppLovinManager::Instance().ShowRewardedVideo([done = std::move(done)](AppLovinManager::kSTATE state) {
      if (done) done(!AppLovinManager::IsNotRewardState(state));
    });
  };
  p.adsIgnore = [] { return AppLovinManager::Instance().AdsIgnore(); };
  // Firebase receives the name alone; the value goes to Facebook only, narrowed to float.
  p.logStoryEvent = [](std::string_view name, double value) {
    FirebaseManager::Instance().LogEvent(std::string(name));
    FacebookManager::Instance().LogAppEvent(name, static_cast<float>(value));
  };
  // Both services get the same parameters, with Facebook's numeric value fixed at 0.
  p.logEvent = [](std::string_view event, const std::map<std::string, std::string>& parameters) {
    FirebaseManager::Instance().LogEvent(std::string(event), parameters);
    FacebookManager::Instance().LogAppEvent(event, parameters, 0);
  };
  p.logGoodsUse = [](std::string_view goods, std::string_view place) { EventManager::Instance().UseGoods(goods, place); };
  p.episodeStart = [](std::string_view file) { EventManager::Instance().EpisodeStart(file); };
  p.episodeEnd = [](std::string_view file, std::string_view how, std::string_view where) {
    EventManager::Instance().EpisodeEnd(file, how, where);
  };
  p.endingStart = [](std::string_view type) { EventManager::Instance().EndingStart(type); };
  p.userLoginStep = [](std::string_view step) { EventManager::Instance().UserLoginStep(step); };
  p.reportAchievement = [](kACHIEVE achievement) { AchievementManager::Instance().ReportProgress(achievement); };
  return p;
}

}  // namespace Farlane
