#pragma once
// The server requests the episode play and its completion send. The game sends them through
// NetworkManager (NetworkStoryRequests); the seam lets the flow be driven without a server.
// Every callback runs only after the answer was merged; a refused or failed request never
// calls back (the request layer shows the failure).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "vn/script/ScriptRecords.h"

namespace Farlane {

class StoryRequests {
 public:
  using Callback = std::function<void()>;
  virtual ~StoryRequests() = default;

  // A request is on its way; its answer (or its failure pop-up) has not come yet.
  virtual bool IsBusy() const = 0;

  virtual void ContinueEpisode(int nextEpisodeIndex, Callback callback) = 0;
  virtual void Following(int lastIndex, Callback callback) = 0;
  virtual void Episode(int nextEpisodeIndex, bool isReward, int currentEpisodeIndex, Callback callback) = 0;
  // The clear of an episode that no published episode follows yet.
  virtual void LastEpisode(bool isReward, int currentEpisodeIndex, Callback callback) = 0;
  virtual void EpisodeWithIllust(int nextEpisodeIndex, const std::string& illustName, const std::string& illustCharCode,
                                 const std::string& illustIndex, int currentEpisodeIndex, Callback callback) = 0;
  virtual void CriticalEpisode(bool isSuccess, int episodeIndex, int nextEpisodeIndex, int currentEpisodeIndex,
                               Callback callback) = 0;
  virtual void Illust(const std::string& illustName, const std::string& charCode, const std::string& illustIndex,
                      int currentEpisodeIndex, Callback callback) = 0;
  virtual void EpisodePuzzle(int currentEpisodeIndex, Callback callback) = 0;
  // A first clear of an ending.
  virtual void FirstEnding(int endingIndex, const std::vector<Reward>& reward, int nextEpisodeIndex,
                           const std::optional<std::string>& illustName, const std::string& illustCharCode,
                           const std::string& illustIndex, int currentEpisodeIndex, Callback callback) = 0;
  // An ending cleared again.
  virtual void EndingAgain(int nextEpisodeIndex, const std::vector<Reward>& reward, int currentEpisodeIndex,
                           Callback callback) = 0;
  virtual void CharacterGift(int itemCode, int charCode, int currentEpisodeIndex, Callback callback) = 0;

  // The choice layer's requests.
  virtual void Select(int lastIndex, int selectIndex, Callback callback) = 0;
  virtual void SelectReward(int lastIndex, int selectIndex, const std::vector<VN_REWARD_DATA>& rewards, Callback callback) = 0;
  virtual void PurchaseSelect(int lastIndex, int selectIndex, int itemCode, int qty, const std::vector<VN_REWARD_DATA>& rewards,
                              Callback callback) = 0;
  virtual void Hint(int itemCode, int qty, Callback callback) = 0;
  virtual void PlayerName(const std::string& name, Callback callback) = 0;
};

// The requests as the game sends them.
class NetworkStoryRequests : public StoryRequests {
 public:
  bool IsBusy() const override;
  void ContinueEpisode(int nextEpisodeIndex, Callback callback) override;
  void Following(int lastIndex, Callback callback) override;
  void Episode(int nextEpisodeIndex, bool isReward, int currentEpisodeIndex, Callback callback) override;
  void LastEpisode(bool isReward, int currentEpisodeIndex, Callback callback) override;
  void EpisodeWithIllust(int nextEpisodeIndex, const std::string& illustName, const std::string& illustCharCode,
                         const std::string& illustIndex, int currentEpisodeIndex, Callback callback) override;
  void CriticalEpisode(bool isSuccess, int episodeIndex, int nextEpisodeIndex, int currentEpisodeIndex,
                       Callback callback) override;
  void Illust(const std::string& illustName, const std::string& charCode, const std::string& illustIndex, int currentEpisodeIndex,
              Callback callback) override;
  void EpisodePuzzle(int currentEpisodeIndex, Callback callback) override;
  void FirstEnding(int endingIndex, const std::vector<Reward>& reward, int nextEpisodeIndex,
                   const std::optional<std::string>& illustName, const std::string& illustCharCode,
                   const std::string& illustIndex, int currentEpisodeIndex, Callback callback) override;
  void EndingAgain(int nextEpisodeIndex, const std::vector<Reward>& reward, int currentEpisodeIndex, Callback callback) override;
  void CharacterGift(int itemCode, int charCode, int currentEpisodeIndex, Callback callback) override;
  void Select(int lastIndex, int selectIndex, Callback callback) override;
  void SelectReward(int lastIndex, int selectIndex, const std::vector<VN_REWARD_DATA>& rewards, Callback callback) override;
  void PurchaseSelect(int lastIndex, int selectIndex, int itemCode, int qty, const std::vector<VN_REWARD_DATA>& rewards,
                      Callback callback) override;
  void Hint(int itemCode, int qty, Callback callback) override;
  void PlayerName(const std::string& name, Callback callback) override;
};

}  // namespace Farlane
