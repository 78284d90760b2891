#include "story/StoryRequests.h"

#include <utility>

#include "net/NetworkManager.h"

namespace Farlane {

namespace {
// Looked up on each call instead of being kept in a member, so building a NetworkStoryRequests
// does not touch the manager.
NetworkManager& Net() { return NetworkManager::Instance(); }
}  // namespace

// Reads the manager's own count, not a tally of calls made through this object, so a second
// instance reports the same value.
bool NetworkStoryRequests::IsBusy() const { return NetworkManager::Instance().LoadingCount() > 0; }

void NetworkStoryRequests::ContinueEpisode(int nextEpisodeIndex, Callback callback) {
  Net().ReqContinueEpisodeUpdate(nextEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::Following(int lastIndex, Callback callback) {
  Net().ReqFollowingUpdate(lastIndex, std::move(callback));
}
void NetworkStoryRequests::Episode(int nextEpisodeIndex, bool isReward, int currentEpisodeIndex, Callback callback) {
  Net().ReqEpisodeUpdate(nextEpisodeIndex, isReward, currentEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::LastEpisode(bool isReward, int currentEpisodeIndex, Callback callback) {
  Net().ReqLastEpisodeUpdate(isReward, currentEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::EpisodeWithIllust(int nextEpisodeIndex, const std::string& illustName,
                                             const std::string& illustCharCode, const std::string& illustIndex,
                                             int currentEpisodeIndex, Callback callback) {
  Net().ReqEpisodeUpdate(nextEpisodeIndex, illustName, illustCharCode, illustIndex, currentEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::CriticalEpisode(bool isSuccess, int episodeIndex, int nextEpisodeIndex, int currentEpisodeIndex,
                                           Callback callback) {
  Net().ReqCriticalEpisodeUpdate(isSuccess, episodeIndex, nextEpisodeIndex, currentEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::Illust(const std::string& illustName, const std::string& charCode, const std::string& illustIndex,
                                  int currentEpisodeIndex, Callback callback) {
  Net().ReqIllustUpdate(illustName, charCode, illustIndex, currentEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::EpisodePuzzle(int currentEpisodeIndex, Callback callback) {
  Net().ReqEpisodePuzzleUpdate(currentEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::FirstEnding(int endingIndex, const std::vector<Reward>& reward, int nextEpisodeIndex,
                                       const std::optional<std::string>& illustName, const std::string& illustCharCode,
                                       const std::string& illustIndex, int currentEpisodeIndex, Callback callback) {
  Net().ReqEndingEpisodeUpdate(endingIndex, reward, nextEpisodeIndex, illustName, illustCharCode, illustIndex,
                               currentEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::EndingAgain(int nextEpisodeIndex, const std::vector<Reward>& reward, int currentEpisodeIndex,
                                       Callback callback) {
  Net().ReqEndingEpisodeUpdate(nextEpisodeIndex, reward, currentEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::CharacterGift(int itemCode, int charCode, int currentEpisodeIndex, Callback callback) {
  Net().ReqCharacterGift(itemCode, charCode, currentEpisodeIndex, std::move(callback));
}
void NetworkStoryRequests::Select(int lastIndex, int selectIndex, Callback callback) {
  Net().ReqSelectUpdate(lastIndex, selectIndex, std::move(callback));
}
void NetworkStoryRequests::SelectReward(int lastIndex, int selectIndex, const std::vector<VN_REWARD_DATA>& rewards,
                                        Callback callback) {
  Net().ReqSelectRewardUpdate(lastIndex, selectIndex, rewards, std::move(callback));
}
void NetworkStoryRequests::PurchaseSelect(int lastIndex, int selectIndex, int itemCode, int qty,
                                          const std::vector<VN_REWARD_DATA>& rewards, Callback callback) {
  Net().ReqPurchaseSelectUpdate(lastIndex, selectIndex, itemCode, qty, rewards, std::move(callback));
}
void NetworkStoryRequests::Hint(int itemCode, int qty, Callback callback) {
  Net().ReqHintUpdate(itemCode, qty, std::move(callback));
}
void NetworkStoryRequests::PlayerName(const std::string& name, Callback callback) {
  Net().ReqPlayerName(name, std::move(callback));
}

}  // namespace Farlane
