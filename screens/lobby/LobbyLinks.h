#pragma once
// Everything the lobby asks of the rest of the game that is not a layer: starting an episode,
// the episode table, the server requests it makes (episode reward, quest, mini-game and
// offerwall rubies), the offerwall, the tutorials, the local reminders, the journey and
// analytics reports and quitting. The lobby goes through one process-wide set, which the game
// installs at start; a test installs its own to stand in for the managers and see what the
// lobby asked.
#include <boost/describe.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "data/Enumerations.h"
#include "data/UserData.h"
#include "vn/script/ScriptRecords.h"

struct LobbyLinks {
  std::function<void(int episodeIndex)> PlayEpisode;
  // The first row of the episode table with that index, or nullptr.
  std::function<const DirectionSEQData*(int episodeIndex)> GetEpisodeData;
  // Runs `callback` only after the server applied the reward.
  std::function<void(int rewardCount, const ItemData& reward, std::function<void()> callback)> ReqMainEpisodeReward;
  // Each runs `callback` only after the server applied the change.
  std::function<void(std::function<void()> callback)> ReqQuestUpdate;
  std::function<void(int itemCode, int qty, std::function<void()> callback)> ReqMiniGameReward;
  std::function<void(int qty)> ReqFreeChargeRubies;
  // The offerwall; `reward` hears the rubies earned there (0 when none).
  std::function<void(std::function<void(int)> reward)> ShowOfferwall;
  std::function<bool(kTUTORIAL kind)> IsTutorialFinished;
  std::function<void(kTUTORIAL kind)> PlayTutorial;
  // A touch the running tutorial asked for.
  std::function<void()> TutorialFinishEvent;
  std::function<void(bool on)> SetVibration;
  // To the backend's analytics and the social SDK's alike.
  std::function<void(std::string_view name)> LogEvent;
  std::function<void(const std::string& title, const std::string& text, int id, int seconds)> ScheduleNotification;
  std::function<void(int id)> CancelNotification;
  std::function<void(std::string_view button)> ClickButton;
  std::function<void(std::string_view step)> UserLoginStep;
  std::function<void(bool hasFocus)> SavePlayTime;
  std::function<void()> Quit;

  // The installed set (empty members until the game or a test installs one).
  static LobbyLinks& Instance();
  static void Install(LobbyLinks links);
};
BOOST_DESCRIBE_STRUCT(LobbyLinks, (),
                      (PlayEpisode, GetEpisodeData, ReqMainEpisodeReward, ReqQuestUpdate, ReqMiniGameReward, ReqFreeChargeRubies,
                       ShowOfferwall, IsTutorialFinished, PlayTutorial, TutorialFinishEvent, SetVibration, LogEvent,
                       ScheduleNotification, CancelNotification, ClickButton, UserLoginStep, SavePlayTime, Quit))

// What the lobby asks of the game's managers.
LobbyLinks GameLobbyLinks();
