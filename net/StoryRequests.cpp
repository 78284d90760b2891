// The story requests: entering an episode, the position reached, choices, the player's name,
// the completion of episodes with the illustrations and puzzle pieces they grant, the main
// episode reward, hints, the story reset and the tutorial marks.
//
// Counts sent incremented and list positions of appended elements are read from the local
// document when the request is made; the local copy changes only through the answer.
#include <algorithm>
#include <array>
#include <string>

#include <boost/algorithm/string/trim.hpp>
#include <boost/json.hpp>

#include "data/DataManager.h"
#include "net/NetworkManager.h"
#include "vn/StageInterfaces.h"

namespace json = boost::json;

namespace {

// The first pair goes with the mail that carries a single puzzle piece, the second with the mail
// of an ending, whose reward list can include such a piece as well.
constexpr int kPUZZLE_MAIL_TITLE = 12298;
constexpr int kPUZZLE_MAIL_MESSAGE = 12299;
constexpr int kENDING_MAIL_TITLE = 12311;
constexpr int kENDING_MAIL_MESSAGE = 12312;
constexpr int kCRITICAL_TUTORIAL = 4;
// The critical-episode tutorial plays in this episode; it goes as text, which the server reads as a number.
constexpr std::string_view kCRITICAL_TUTORIAL_EPISODE = "1005";
constexpr int kPROLOGUE = PlayerEpisodeData::kPROLOGUE;
// The tutorial kinds in their order: Lobby, Explore, Special, Critical, Hotel, Roulette.
constexpr std::array<int, 6> kTUTORIAL_KINDS = {1, 2, 3, 4, 5, 6};

// Gives the callers below a record to read without a null check. With no user loaded they get a
// static default record, so counts and list sizes start from its defaults. Otherwise the reference
// points into the local document itself, so values must be read while the packet is being built,
// not after the answer.
const PlayerEpisodeData& Episode() {
  static const PlayerEpisodeData kNone;
  const UserData* user = DataManager::Instance().GetUserData();
  return user ? user->PLAYER_EPISODE_DATA : kNone;
}

// A list extended by one element: the new element takes the position after the last one.
json::object Appended(std::size_t size, int value) { return json::object{{std::to_string(size), value}}; }

// The current episode's choices, kept as the saved choices of the episode being left.
json::object SavedChoices() {
  const PlayerEpisodeData& episode = Episode();
  json::object choices;
  for (std::size_t i = 0; i < episode.CHOICE_SELECT.size(); ++i) choices[std::to_string(i)] = episode.CHOICE_SELECT[i];
  return json::object{{std::to_string(episode.DIRECTION_INDEX), std::move(choices)}};
}

// Built-in scripts are the developer's way of playing: choices and the name stay on the device.
bool ReadsBuiltInScripts() {
  // With no script player running the answer is false, and the request takes its normal way to the
  // server.
  const Farlane::VNScriptPlayer* player = Farlane::VNScriptPlayer::Current();
  return player && player->ResourcePath() == Farlane::kRESOURCE_PATH::Resource;
}

// Without a user no tutorial counts as finished, so ReqTutorialSkip then marks every kind except
// the critical one.
bool IsTutorialFinished(int kind) {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user) return false;
  for (int finished : user->TUTORIAL_DATA)
    if (finished == kind) return true;
  return false;
}

}  // namespace

// --- Shared fragments ---

bool NetworkManager::AddPuzzleGrant(Packet& packet, int episodeIndex) {
  // An index of 0 means the episode has no piece. The packet then stays as it was, and the false
  // result lets ReqEpisodePuzzleUpdate skip the request altogether. Otherwise the piece is mailed
  // once and also recorded under its own code with the time of the grant. MAIL is assigned, not
  // extended, so a packet that already holds a mail must not pass through here; endings use
  // AddEndingRewards for that reason.
  const int reward = DataManager::Instance().GetPuzzleRewradIndex(episodeIndex);
  if (reward == 0) return false;
  packet["MAIL"] = ReqMailUpdate(Reward{kREWARD_TYPE::Item, reward, 1}, kPUZZLE_MAIL_TITLE, kPUZZLE_MAIL_MESSAGE);
  packet["PUZZLE_REWARD"] = json::object{{std::to_string(reward), GetCurrentUTCTime()}};
  return true;
}

void NetworkManager::AddEndingRewards(Packet& packet, std::vector<Reward> endingReward, int currentEpisodeIndex,
                                      std::int64_t now) {
  // Both ending requests share these parts. Favor goes as null and the clothes as the default, the
  // same two values that ReqResetProgress sends, so the next run starts from the same state as
  // after a reset.
  packet["FAVOR_DATA"] = nullptr;
  packet["PLAYER_CLOTHES"] = UserData::kDEFAULT_CLOTHES;
  // `endingReward` is a copy: the caller's list is the episode table's row, which must not keep
  // the piece for a later ending.
  if (const int piece = DataManager::Instance().GetPuzzleRewradIndex(currentEpisodeIndex); piece != 0) {
    // A piece that the table's row already names is not added again, so the mail holds it once.
    // The PUZZLE_REWARD record is written in either case, because it depends on the piece and not
    // on where the reward came from.
    bool listed = false;
    for (const Reward& reward : endingReward) listed = listed || reward.ITEM_CODE == piece;
    if (!listed) endingReward.push_back(Reward{kREWARD_TYPE::Item, piece, 1});
    packet["PUZZLE_REWARD"] = json::object{{std::to_string(piece), now}};
  }
  // Everything goes into one mail, since the packet has a single MAIL entry. A row of two rewards
  // plus an unlisted piece gives one mail with three rewards.
  packet["MAIL"] = ReqMailUpdate(endingReward, kENDING_MAIL_TITLE, kENDING_MAIL_MESSAGE);
}

void NetworkManager::AddChoiceRewards(Packet& packet, const std::vector<VN_REWARD_DATA>& rewardList, ItemChanges itemChanges) {
  std::optional<Packet> favor;
  if (const VN_REWARD_DATA* applied = AppliedFavorReward(rewardList))
    favor = applied->TYPE == static_cast<int>(kREWARD_TYPE::AllFavor) ? ReqAllFavorUpdate(applied->QTY)
                                                                      : ReqFavorUpdate(applied->ITEM_CODE, applied->QTY);
  // The item rewards the choice layer shows are granted with the choice.
  for (const VN_REWARD_DATA& reward : rewardList) {
    if (reward.TYPE != static_cast<int>(kREWARD_TYPE::Item)) continue;
    auto same = std::find_if(itemChanges.begin(), itemChanges.end(),
                             [&](const auto& change) { return change.first == reward.ITEM_CODE; });
    if (same != itemChanges.end())
      same->second += reward.QTY;
    else
      itemChanges.emplace_back(reward.ITEM_CODE, reward.QTY);
  }
  if (favor) packet["FAVOR_DATA"] = std::move(*favor);
  if (itemChanges.empty()) return;
  if (std::optional<Packet> items = ReqItemUpdate(itemChanges)) {
    packet["ITEM_DATA"] = std::move(*items);
    packet["LOG"] = ReqLogUpdate(kLOG_ITEM_USED::SELECT, itemChanges);
  }
}

// --- Episode completion ---

void NetworkManager::ReqEpisodeUpdate(int nextEpisodeIndex, bool isReward, int currentEpisodeIndex, Callback callback) {
  const PlayerEpisodeData& episode = Episode();
  Packet packet{{"PLAYER_EPISODE_DATA", json::object{{"DIRECTION_INDEX", nextEpisodeIndex},
                                                     {"CHOICE_SELECT", nullptr},
                                                     {"LAST_INDEX", 0},
                                                     {"CLEAR_EPISODE_COUNT", episode.CLEAR_EPISODE_COUNT + 1},
                                                     {"IS_EPISODE_REWARD", isReward},
                                                     {"SELECT_DATA", SavedChoices()}}}};
  AddPuzzleGrant(packet, currentEpisodeIndex);
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqLastEpisodeUpdate(bool isReward, int currentEpisodeIndex, Callback callback) {
  const PlayerEpisodeData& episode = Episode();
  Packet packet{{"PLAYER_EPISODE_DATA", json::object{{"DIRECTION_INDEX", currentEpisodeIndex},
                                                     {"CHOICE_SELECT", nullptr},
                                                     {"LAST_INDEX", PlayerEpisodeData::kREAD_TO_END},
                                                     {"CLEAR_EPISODE_COUNT", episode.CLEAR_EPISODE_COUNT + 1},
                                                     {"IS_EPISODE_REWARD", isReward},
                                                     {"SELECT_DATA", SavedChoices()}}}};
  AddPuzzleGrant(packet, currentEpisodeIndex);
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqEpisodeUpdate(int nextEpisodeIndex, const std::string& illustName, const std::string& illustCharCode,
                                      const std::string& illustIndex, int currentEpisodeIndex, Callback callback) {
  const PlayerEpisodeData& episode = Episode();
  Packet packet{{"PLAYER_EPISODE_DATA", json::object{{"DIRECTION_INDEX", nextEpisodeIndex},
                                                     {"CHOICE_SELECT", nullptr},
                                                     {"SELECT_DATA", SavedChoices()},
                                                     {"LAST_INDEX", 0},
                                                     {"CLEAR_EPISODE_COUNT", episode.CLEAR_EPISODE_COUNT + 1}}}};
  if (std::optional<Packet> illust = ReqIllustUpdate(illustName, illustCharCode, illustIndex))
    packet["ILLUST_DATA"] = std::move(*illust);
  AddPuzzleGrant(packet, currentEpisodeIndex);
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqCriticalEpisodeUpdate(bool isSuccess, int episodeIndex, int nextEpisodeIndex, int currentEpisodeIndex,
                                              Callback callback) {
  const PlayerEpisodeData& episode = Episode();
  Packet packet{{"PLAYER_EPISODE_DATA", json::object{{"CHOICE_SELECT", nullptr},
                                                     {"CLEAR_CRITICAL", json::object{{std::to_string(episodeIndex), isSuccess}}},
                                                     {"DIRECTION_INDEX", nextEpisodeIndex},
                                                     {"LAST_INDEX", 0},
                                                     {"CLEAR_EPISODE_COUNT", episode.CLEAR_EPISODE_COUNT + 1},
                                                     {"SELECT_DATA", SavedChoices()}}}};
  AddPuzzleGrant(packet, currentEpisodeIndex);
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqEndingEpisodeUpdate(int endingIndex, const std::vector<Reward>& endingReward, int nextEpisodeIndex,
                                            const std::optional<std::string>& illustName, const std::string& illustCharCode,
                                            const std::string& illustIndex, int currentEpisodeIndex, Callback callback) {
  const std::int64_t now = GetCurrentUTCTime();
  Packet packet;
  if (std::optional<Packet> illust = ReqIllustUpdate(illustName, illustCharCode, illustIndex))
    packet["ILLUST_DATA"] = std::move(*illust);
  packet["PLAYER_EPISODE_DATA"] = json::object{{"DIRECTION_INDEX", nextEpisodeIndex},
                                               {"CHOICE_SELECT", nullptr},
                                               {"LAST_INDEX", 0},
                                               {"CLEAR_ENDINGS", json::object{{std::to_string(now), endingIndex}}},
                                               {"CLEAR_CRITICAL", nullptr},
                                               {"ENDING_COUNT", Episode().ENDING_COUNT + 1},
                                               {"CLEAR_EPISODE_COUNT", 0}};
  AddEndingRewards(packet, endingReward, currentEpisodeIndex, now);
  ReqUpdateUserData(packet, std::move(callback));
}

// The ending without an index of its own: it counts in ENDING_COUNT and grants the same rewards,
// but adds nothing to CLEAR_ENDINGS and no illustration. Its first argument is the next episode,
// where the longer overload has the ending, so check the order when switching between them.
void NetworkManager::ReqEndingEpisodeUpdate(int nextEpisodeIndex, const std::vector<Reward>& endingReward,
                                            int currentEpisodeIndex, Callback callback) {
  Packet packet{{"PLAYER_EPISODE_DATA", json::object{{"DIRECTION_INDEX", nextEpisodeIndex},
                                                     {"CHOICE_SELECT", nullptr},
                                                     {"LAST_INDEX", 0},
                                                     {"ENDING_COUNT", Episode().ENDING_COUNT + 1},
                                                     {"CLEAR_CRITICAL", nullptr},
                                                     {"CLEAR_EPISODE_COUNT", 0}}}};
  AddEndingRewards(packet, endingReward, currentEpisodeIndex, GetCurrentUTCTime());
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqIllustUpdate(const std::string& illustName, const std::string& charCode, const std::string& illustIndex,
                                     int currentEpisodeIndex, Callback callback) {
  Packet packet{{"ILLUST_DATA", *ReqIllustUpdate(std::optional<std::string>(illustName), charCode, illustIndex)}};
  AddPuzzleGrant(packet, currentEpisodeIndex);
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqEpisodePuzzleUpdate(int currentEpisodeIndex, Callback callback) {
  Packet packet;
  // With no piece to grant nothing is sent, and the callback runs at once, before this method
  // returns, so the caller's flow goes on.
  if (!AddPuzzleGrant(packet, currentEpisodeIndex)) {
    if (callback) callback();
    return;
  }
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqMainEpisodeReward(int rewardCount, const ItemData& rewardData, Callback callback) {
  std::optional<Packet> items = ReqItemUpdate(rewardData.ITEM_CODE, rewardData.QTY, kSHORTAGE::lobby);
  if (!items) return;
  Packet packet{{"PLAYER_EPISODE_DATA", json::object{{"IS_EPISODE_REWARD", false}, {"REWARD_COUNT", rewardCount + 1}}},
                {"ITEM_DATA", std::move(*items)},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::MAIN_EPISODE_REWARD, rewardData.ITEM_CODE, rewardData.QTY)}};
  ReqUpdateUserData(packet, std::move(callback));
}

// --- Inside an episode ---

void NetworkManager::ReqFollowingUpdate(int lastIndex, Callback callback) {
  // Only the position is sent; the episode and the choices made so far are not touched.
  ReqUpdateUserData(Packet{{"PLAYER_EPISODE_DATA", json::object{{"LAST_INDEX", lastIndex}}}}, std::move(callback));
}

void NetworkManager::ReqSelectUpdate(int lastIndex, int selectIndex, Callback callback) {
  if (ReadsBuiltInScripts()) {
    if (callback) callback();
    return;
  }
  Packet packet{{"PLAYER_EPISODE_DATA", json::object{{"CHOICE_SELECT", Appended(Episode().CHOICE_SELECT.size(), selectIndex)},
                                                     {"LAST_INDEX", lastIndex}}}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqSelectRewardUpdate(int lastIndex, int selectIndex, const std::vector<VN_REWARD_DATA>& rewardList,
                                           Callback callback) {
  Packet packet{{"PLAYER_EPISODE_DATA", json::object{{"CHOICE_SELECT", Appended(Episode().CHOICE_SELECT.size(), selectIndex)},
                                                     {"LAST_INDEX", lastIndex}}}};
  AddChoiceRewards(packet, rewardList, {});
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqPurchaseSelectUpdate(int lastIndex, int selectIndex, int itemCode, int qty,
                                             const std::vector<VN_REWARD_DATA>& rewardList, Callback callback) {
  // Called only for its verdict; the fragment is dropped. The price is tested alone, before the
  // rewards are merged in, so a reward of this choice cannot help to pay for it. The item change
  // that is really sent is built in AddChoiceRewards. If the test fails, no request is made and
  // the callback does not run.
  if (!ReqItemUpdate(itemCode, qty, kSHORTAGE::select)) return;
  const PlayerEpisodeData& episode = Episode();
  // An object item opens the choice by being owned; it is not used up.
  const bool consumed = DataManager::Instance().GetItemType(itemCode) != static_cast<int>(kITEM_TYPE::ObjectItem);
  json::object fragment;
  // PURCHASE_SELECT lists only the choices whose item is used up. It has its own length, so the
  // same choice can stand at position 0 here and at position 4 in CHOICE_SELECT.
  if (consumed) fragment["PURCHASE_SELECT"] = Appended(episode.PURCHASE_SELECT.size(), selectIndex);
  fragment["CHOICE_SELECT"] = Appended(episode.CHOICE_SELECT.size(), selectIndex);
  fragment["LAST_INDEX"] = lastIndex;
  Packet packet{{"PLAYER_EPISODE_DATA", std::move(fragment)}};
  // The price is the first entry of the change list, and item rewards are added to it. For an
  // owned object item the list starts empty, which leaves its quantity out of the change.
  AddChoiceRewards(packet, rewardList, consumed ? ItemChanges{{itemCode, qty}} : ItemChanges{});
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqHintUpdate(int itemCode, int qty, Callback callback) {
  // The hint is sent only if the item fragment could be built; otherwise the method ends without a
  // request or callback.
  std::optional<Packet> items = ReqItemUpdate(itemCode, qty, kSHORTAGE::lobby);
  if (!items) return;
  const UserData* user = DataManager::Instance().GetUserData();
  // HINT_COUNT belongs to the user and not to the episode record, so Episode() cannot supply its
  // default; a missing user counts as 0 and 1 is sent.
  Packet packet{{"ITEM_DATA", std::move(*items)},
                {"HINT_COUNT", (user ? user->HINT_COUNT : 0) + 1},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::HINT, itemCode, qty)}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqPlayerName(const std::string& playerName, Callback callback) {
  const std::string name = boost::algorithm::trim_copy(playerName);
  if (ReadsBuiltInScripts()) {
    DataManager::Instance().SetPlayerName(name);
    if (callback) callback();
    return;
  }
  ReqUpdateUserData(Packet{{"PLAYER_EPISODE_DATA", json::object{{"PLAYER_NAME", name}, {"LAST_INDEX", 1}}}}, std::move(callback));
}

// --- Entering episodes ---

void NetworkManager::ReqContinueEpisodeUpdate(int nextEpisodeIndex, Callback callback) {
  Packet packet{{"PLAYER_EPISODE_DATA",
                 json::object{{"DIRECTION_INDEX", nextEpisodeIndex}, {"CHOICE_SELECT", nullptr}, {"LAST_INDEX", 1}}}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqSpecialEpisodeUpdate(int episodeIndex, int itemCode, int qty, Callback callback) {
  std::optional<Packet> items = ReqItemUpdate(itemCode, qty, kSHORTAGE::lobby);
  if (!items) return;
  Packet packet{
      {"ITEM_DATA", std::move(*items)},
      {"PLAYER_EPISODE_DATA", json::object{{"PURCHASE_EPIOSDE", Appended(Episode().PURCHASE_EPIOSDE.size(), episodeIndex)},
                                           {"DIRECTION_INDEX", episodeIndex},
                                           {"LAST_INDEX", 1}}},
      {"LOG", ReqLogUpdate(kLOG_ITEM_USED::SPECIAL_EPISODE, itemCode, qty)}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqMemoryEpisodeUpdate(int episdoeIndex, int itemCode, int qty, Callback callback) {
  std::optional<Packet> items = ReqItemUpdate(itemCode, qty, kSHORTAGE::lobby);
  if (!items) return;
  Packet packet{
      {"ITEM_DATA", std::move(*items)},
      {"PLAYER_EPISODE_DATA", json::object{{"PURCHASE_EPIOSDE", Appended(Episode().PURCHASE_EPIOSDE.size(), episdoeIndex)}}},
      {"LOG", ReqLogUpdate(kLOG_ITEM_USED::MEMORY_EPISODE, itemCode, qty)}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqEpisodeUpdate(int index) {
  ReqUpdateUserData(
      Packet{{"PLAYER_EPISODE_DATA", json::object{{"DIRECTION_INDEX", index}, {"LAST_INDEX", 1}, {"CHOICE_SELECT", nullptr}}}});
}

// --- Story reset, tutorials, review ---

void NetworkManager::ReqResetProgress(Callback callback) {
  // Returns the story to the prologue. What the packet does not name is left alone: ENDING_COUNT,
  // CLEAR_ENDINGS, SELECT_DATA and the purchased episodes are not part of the reset.
  Packet packet{{"PLAYER_EPISODE_DATA", json::object{{"CHOICE_SELECT", nullptr},
                                                     {"CLEAR_CRITICAL", nullptr},
                                                     {"CLEAR_EPISODE_COUNT", 0},
                                                     {"LAST_INDEX", 0},
                                                     {"DIRECTION_INDEX", kPROLOGUE}}},
                {"FAVOR_DATA", nullptr},
                {"PLAYER_CLOTHES", UserData::kDEFAULT_CLOTHES}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqTutorialUpdate(int index, Callback callback) {
  Packet packet{{"TUTORIAL_DATA", json::object{{std::to_string(GetCurrentUTCTime()), index}}}};
  if (index == kCRITICAL_TUTORIAL) {
    packet["PLAYER_EPISODE_DATA"] =
        json::object{{"DIRECTION_INDEX", kCRITICAL_TUTORIAL_EPISODE}, {"CHOICE_SELECT", nullptr}, {"LAST_INDEX", 1}};
  }
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqTutorialSkip(Callback callback) {
  // One time serves all marks of this call, so the loop position is appended to keep the keys
  // apart. With a time of 1700 the first two kinds get "17000" and "17001"; without the suffix
  // they would share a key and only the last would remain.
  const std::string now = std::to_string(GetCurrentUTCTime());
  json::object tutorials;
  for (std::size_t i = 0; i < kTUTORIAL_KINDS.size(); ++i) {
    const int kind = kTUTORIAL_KINDS[i];
    // The critical tutorial is not skipped: it is played in its own episode.
    if (kind == kCRITICAL_TUTORIAL || IsTutorialFinished(kind)) continue;
    tutorials[now + std::to_string(i)] = kind;
  }
  // Sent even if every kind was skipped over and the object is empty, so the callback is handed on
  // in that case too.
  ReqUpdateUserData(Packet{{"TUTORIAL_DATA", std::move(tutorials)}}, std::move(callback));
}

void NetworkManager::ReqReviewUpdate(Callback callback) { ReqUpdateUserData(Packet{{"REVIEW_COUNT", 1}}, std::move(callback)); }
