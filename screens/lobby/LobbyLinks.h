#pragma once
// Everything the lobby asks of the rest of the game that is not a layer: starting an episode,
// the episode table, the server requests it makes (episode reward, quest, mini-game and
// offerwall rubies), the offerwall, the tutorials, the local reminders, the journey and
// analytics reports and quitting. The lobby goes through one process-wide instance, so a test can stand in for
// the managers and see what the lobby asked.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/Enumerations.h"
#include "data/UserData.h"
#include "vn/script/ScriptRecords.h"

class LobbyLinks {
 public:
  virtual ~LobbyLinks() = default;

  virtual void PlayEpisode(int episodeIndex) = 0;
  // The first row of the episode table with that index, or nullptr.
  virtual const DirectionSEQData* GetEpisodeData(int episodeIndex) = 0;
  // Runs `callback` only after the server applied the reward.
  virtual void ReqMainEpisodeReward(int rewardCount, const ItemData& reward, std::function<void()> callback) = 0;
  // Each runs `callback` only after the server applied the change.
  virtual void ReqQuestUpdate(std::function<void()> callback) = 0;
  virtual void ReqMiniGameReward(int itemCode, int qty, std::function<void()> callback) = 0;
  virtual void ReqFreeChargeRubies(int qty) = 0;
  // The offerwall; `reward` hears the rubies earned there (0 when none).
  virtual void ShowOfferwall(std::function<void(int)> reward) = 0;
  virtual bool IsTutorialFinished(kTUTORIAL kind) = 0;
  virtual void PlayTutorial(kTUTORIAL kind) = 0;
  // A touch the running tutorial asked for.
  virtual void TutorialFinishEvent() = 0;
  virtual void SetVibration(bool on) = 0;
  // To the backend's analytics and the social SDK's alike.
  virtual void LogEvent(std::string_view name) = 0;
  virtual void ScheduleNotification(const std::string& title, const std::string& text, int id, int seconds) = 0;
  virtual void CancelNotification(int id) = 0;
  virtual void ClickButton(std::string_view button) = 0;
  virtual void UserLoginStep(std::string_view step) = 0;
  virtual void SavePlayTime(bool hasFocus) = 0;
  virtual void Quit() = 0;

  // The managers of the game, unless a test installed its own.
  static LobbyLinks& Instance();
  // Replaces the instance; nullptr goes back to the managers.
  static void Install(std::unique_ptr<LobbyLinks> links);
};
