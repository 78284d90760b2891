#pragma once
// What the episode play asks of the pieces that sit beside or above it: the platform services
// (advertisements, analytics, achievements) and the lobby, title and character screens, which
// are built on top of the story and so are reached through the callables they install here.
// An empty callable does nothing; an interstitial that nobody shows closes at once.
#include <boost/describe.hpp>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "data/Enumerations.h"
#include "vn/script/ScriptRecords.h"

namespace Farlane {

struct StoryPlatform {
  std::function<void()> showBanner;
  std::function<void()> hideBanner;
  std::function<void(std::function<void()> closed)> showInterstitial;
  std::function<void(std::function<void(bool rewarded)> done)> showRewardedVideo;
  // The player bought freedom from advertisements.
  std::function<bool()> adsIgnore;
  // A story event, sent to the backend analytics and to the social SDK's app events.
  std::function<void(std::string_view name, double value)> logStoryEvent;
  std::function<void(std::string_view event, const std::map<std::string, std::string>& parameters)> logEvent;
  std::function<void(std::string_view goods, std::string_view place)> logGoodsUse;
  std::function<void(std::string_view directionFile)> episodeStart;
  // How it ended ("clear", "stop") and where ("all" or the line number).
  std::function<void(std::string_view directionFile, std::string_view how, std::string_view where)> episodeEnd;
  std::function<void(std::string_view endingType)> endingStart;
  std::function<void(std::string_view step)> userLoginStep;
  std::function<void(kACHIEVE achievement)> reportAchievement;
};
BOOST_DESCRIBE_STRUCT(StoryPlatform, (),
                      (showBanner, hideBanner, showInterstitial, showRewardedVideo, adsIgnore, logStoryEvent, logEvent,
                       logGoodsUse, episodeStart, episodeEnd, endingStart, userLoginStep, reportAchievement))

// The game's own services: the ad manager, the analytics of the backend and of the social SDK,
// the journey events and the achievements.
StoryPlatform GamePlatform();

struct StoryScreens {
  // The lobby and its top bar go away for an episode (the top bar also hides its mail mark).
  std::function<void()> hideLobby;
  // The lobby comes back (its direction replays, the top bar shows its mail mark).
  std::function<void()> showLobby;
  // The common top bar over an episode.
  std::function<void()> showTopbarInEpisode;
  // The episode has ended: the progress bar refreshes, the top bar leaves its episode look.
  std::function<void()> outEpisode;
  // The special mode of the hotel with its tutorial.
  std::function<void()> startSpecialMode;
  // Special mode is on, and the episode top bar's exit leaves it.
  std::function<bool()> isSpecialMode;
  std::function<void()> leaveSpecialMode;
  // The character pop-up offering a critical episode (`next` may be empty).
  std::function<void(bool purchased, const If& clothes, const DirectionSEQData& next)> showCriticalPopUp;
  std::function<bool()> isCriticalTutorialFinished;
  std::function<void()> playCriticalTutorial;
  std::function<void(int charCode)> showFavorPopUp;
  std::function<void()> showReviewPopUp;
  std::function<void()> closeProfilePopUp;
  // The share button of an illustration on the stage: its picture name and number.
  std::function<void(const std::string& pictureName, int illustIndex)> shareIllustration;
  // A choice's reward: the item pop-up or the favor presentation; `closed` runs when it goes.
  std::function<void(const VN_REWARD_DATA& reward, bool purchased, std::function<void()> closed)> presentReward;
  // The favor gain animation; `done` runs when it ends.
  std::function<void(int charCode, int favor, std::function<void()> done)> showFavorDirection;
  // The lobby checks its quests after an episode.
  std::function<void()> checkQuest;
  // The title restarts the story after an ending.
  std::function<void()> endingClear;
  // The title goes on after the prologue played from the application's own resources.
  std::function<void()> finishPrologue;
};
BOOST_DESCRIBE_STRUCT(StoryScreens, (),
                      (hideLobby, showLobby, showTopbarInEpisode, outEpisode, startSpecialMode, isSpecialMode, leaveSpecialMode,
                       showCriticalPopUp, isCriticalTutorialFinished, playCriticalTutorial, showFavorPopUp, showReviewPopUp,
                       closeProfilePopUp, shareIllustration, presentReward, showFavorDirection, checkQuest, endingClear,
                       finishPrologue))

// What every episode manager made from now on starts with; the game installs its own at start.
void InstallStoryHooks(StoryPlatform platform, StoryScreens screens);
const StoryPlatform& InstalledStoryPlatform();
const StoryScreens& InstalledStoryScreens();

}  // namespace Farlane
