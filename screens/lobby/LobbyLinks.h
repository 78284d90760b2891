#pragma once
// Everything the lobby asks of the rest of the game that is not a layer: starting an episode,
// the episode table, the main-episode reward request, the local reminders, the journey reports
// and quitting. The lobby goes through one process-wide instance, so a test can stand in for
// the managers and see what the lobby asked.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
