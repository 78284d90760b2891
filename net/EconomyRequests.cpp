// The economy requests: item credits and payments, shop purchases and advertisements, the
// roulette, the mail box, exploration, gifts, outfits, the clicker, the quest, sharing and the
// puzzle board.
//
// Counts sent incremented are read from the local document when the request is made; the local
// copy changes only through the answer.
#include <algorithm>
#include <ctime>
#include <string>

#include <boost/json.hpp>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/PoolManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "host/Log.h"
#include "host/json/Json.h"
#include "net/NetworkManager.h"

namespace json = boost::json;

namespace {

constexpr int kQUEST_REWARD_ITEM = 4205;
constexpr int kQUEST_REWARD_QTY = 4206;
constexpr int kSHARE_RUBY_REWARD = 4208;
constexpr int kRUBY = static_cast<int>(kITEM::RUBY);
constexpr int kGOLD = static_cast<int>(kITEM::GOLD);
constexpr int kMINIGAME_MAIL_TITLE = 12309;
constexpr int kMINIGAME_MAIL_MESSAGE = 12310;
constexpr int kEXPIRED_MAIL_TOAST = 12003;
constexpr int kSHUFFLE_ASK_TEXT = 205;
constexpr int kSHUFFLE_WAIT_TOAST = 206;
constexpr std::int64_t kMS_PER_SECOND = 1000;
constexpr std::int64_t kMS_PER_MINUTE = 60 * kMS_PER_SECOND;

// Without a loaded document this gives a default one, so requests that raise a count start from
// UserData's defaults instead of following a null pointer. Use the reference at once and do not
// keep it across an answer.
const UserData& User() {
  static const UserData kNone;
  const UserData* user = DataManager::Instance().GetUserData();
  return user ? *user : kNone;
}

int Value(int key) { return DataManager::Instance().GetValueData(key); }

// One entry per item code: a second change of the same code is added to the first.
NetworkManager::ItemChanges Combined(const NetworkManager::ItemChanges& changes) {
  NetworkManager::ItemChanges combined;
  for (const auto& [code, qty] : changes) {
    auto same = std::find_if(combined.begin(), combined.end(), [code = code](const auto& c) { return c.first == code; });
    if (same != combined.end())
      same->second += qty;
    else
      combined.emplace_back(code, qty);
  }
  return combined;
}

// Each id becomes a key with a null value: ids 7 and 9 give {"7": null, "9": null}. An empty list
// gives an empty object.
json::object MailRemovals(const std::vector<std::int64_t>& ids) {
  json::object mails;
  for (std::int64_t id : ids) mails[std::to_string(id)] = nullptr;
  return mails;
}

void ShowToast(int serverText) {
  if (Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>())
    toast->Show(serverText, 0, false);
  else
    host::log::Error("network: no toast to show server text {} (the toast pool is missing)", serverText);
}

// The same local wall-clock time `days` calendar days after `utcMs`, as ms UTC.
std::int64_t AddLocalDays(std::int64_t utcMs, int days) {
  // Calendar time works in whole seconds, so the milliseconds are cut here and put back at the
  // end: 1,500 ms becomes second 1 and a remainder of 500.
  const std::time_t seconds = static_cast<std::time_t>(utcMs / kMS_PER_SECOND);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The day may run past the end of the month, because mktime normalises it: 30 January plus 3
  // days is day 33, which becomes 2 February.
  local.tm_mday += days;
  // With -1, mktime works out daylight saving for the new date. Keeping the old flag would shift
  // the result by an hour when the clocks change between the two dates.
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local)) * kMS_PER_SECOND + utcMs % kMS_PER_SECOND;
}

}  // namespace

// --- Items ---

void NetworkManager::ReqItemUpdate(kLOG_ITEM_USED used, int itemCode, int qty, Callback callback) {
  std::optional<Packet> items = ReqItemUpdate(itemCode, qty, kSHORTAGE::lobby);
  if (!items) return;
  ReqUpdateUserData(Packet{{"ITEM_DATA", std::move(*items)}, {"LOG", ReqLogUpdate(used, itemCode, qty)}}, std::move(callback));
}

void NetworkManager::ReqItemUpdate(kLOG_ITEM_USED used, const ItemChanges& changes, Callback callback) {
  const ItemChanges combined = Combined(changes);
  if (combined.empty()) return;
  Packet items;
  for (const auto& [code, qty] : combined) {
    const std::int64_t updated = std::int64_t{DataManager::Instance().GetItemCount(code)} + qty;
    if (updated < 0) {
      ShowShortagePopUp(code, kSHORTAGE::dress);
      return;
    }
    items[std::to_string(code)] = updated;
  }
  ReqUpdateUserData(Packet{{"ITEM_DATA", std::move(items)}, {"LOG", ReqLogUpdate(used, combined)}}, std::move(callback));
}

// --- Shop ---

void NetworkManager::ReqPurchase(const ShopData& data) {
  if (!ReqItemUpdate(data.PAYMENT.ITEM_CODE, -data.PAYMENT.QTY, kSHORTAGE::lobby)) return;
  ItemChanges changes{{data.PAYMENT.ITEM_CODE, -data.PAYMENT.QTY}};
  for (const ItemData& reward : data.REWARD) changes.emplace_back(reward.ITEM_CODE, reward.QTY);
  changes = Combined(changes);
  std::optional<Packet> items = ReqItemUpdate(changes);
  if (!items) return;
  const std::int64_t epoch = GetCurrentUTCTime();
  Packet packet{{"PURCHASE", json::object{{std::to_string(data.INDEX), json::object{{std::to_string(epoch), ""}}}}},
                {"ITEM_DATA", std::move(*items)},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::SHOP, changes)}};
  const int shopIndex = data.INDEX;
  ReqUpdateUserData(packet, [shopIndex, epoch] {
    // A set of times: the answer's echo of this purchase and this add count once.
    DataManager::Instance().AddShopPurchaseTime(shopIndex, epoch);
    OnShopRefresh.Raise();
  });
}

void NetworkManager::ReqShopAdView(Callback callback) {
  // The amount found under this key is credited and logged as rubies.
  const int rubies = Value(Constants::kIVALUE_SHOP_AD_GOLD_REWARD);
  std::optional<Packet> items = ReqItemUpdate(kRUBY, rubies, kSHORTAGE::lobby);
  if (!items) return;
  Packet packet{{"SHOP_AD_DT", std::to_string(GetCurrentUTCTime())},
                {"SHOP_AD_COUNT", User().SHOP_AD_COUNT + 1},
                {"ITEM_DATA", std::move(*items)},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::ADVERTISE, kRUBY, rubies)}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqSubscribe(const ShopData& data) {
  ItemChanges rewards;
  for (const ItemData& reward : data.REWARD) rewards.emplace_back(reward.ITEM_CODE, reward.QTY);
  rewards = Combined(rewards);
  std::optional<Packet> items = ReqItemUpdate(rewards);
  if (!items) return;
  const std::int64_t epoch = GetCurrentUTCTime();
  Packet packet{{"PURCHASE", json::object{{std::to_string(data.INDEX), json::object{{std::to_string(epoch), ""}}}}},
                {"ITEM_DATA", std::move(*items)},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::SNS_SUBSCRIBE, rewards)}};
  const int shopIndex = data.INDEX;
  ReqUpdateUserData(packet, [shopIndex, epoch] {
    DataManager::Instance().AddShopPurchaseTime(shopIndex, epoch);
    OnShopRefresh.Raise();
  });
}

// --- Roulette ---

void NetworkManager::ReqRouletteAdsUpdate(int advertiseCount, std::int64_t advertiseLastEndTime, Callback callback) {
  const int gold = Value(Constants::kIVALUE_ROULETTE_ADVERTISE_REWARD_QTY);
  std::optional<Packet> items = ReqItemUpdate(kGOLD, gold, kSHORTAGE::lobby);
  if (!items) return;
  Packet packet{{"PLAYER_ROULETTE_DATA", json::object{{"ADVERTISE_LAST_ENDTIME", std::to_string(advertiseLastEndTime)},
                                                      {"ADVERTISE_COUNT", advertiseCount}}},
                {"ITEM_DATA", std::move(*items)},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::ADVERTISE, kGOLD, gold)}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqRouletteRewardupdate(int itemCode, int qty, int rewardItemCode, int rewardQTY, Callback callback) {
  const ItemChanges changes = Combined({{itemCode, qty}, {rewardItemCode, rewardQTY}});
  std::optional<Packet> items = ReqItemUpdate(changes);
  if (!items) return;
  ReqUpdateUserData(Packet{{"ITEM_DATA", std::move(*items)}, {"LOG", ReqLogUpdate(kLOG_ITEM_USED::ROULETTE_REWARD, changes)}},
                    std::move(callback));
}

// --- Mail box ---
//
// Mail windows are UTC times and are compared with the current UTC time.

void NetworkManager::ReqCleanUpMail(Callback callback) {
  const std::vector<std::int64_t> expired = DataManager::Instance().GetExpiredMailIds(GetCurrentUTCTime());
  if (expired.empty()) {
    if (callback) callback();
    return;
  }
  ReqUpdateUserData(Packet{{"MAIL", MailRemovals(expired)}}, std::move(callback));
}

// Has three outcomes. An expired mail starts a clean-up of all expired mails, then the toast and a
// refresh, and the caller's callback is not run. A mail already opened runs the callback at once.
// Otherwise the opening time is sent first.
void NetworkManager::ReqOpenMail(const MailData& mail, Callback callback) {
  const std::int64_t now = GetCurrentUTCTime();
  if (DataManager::IsExpiredMail(mail, now)) {
    ReqCleanUpMail([] {
      ShowToast(kEXPIRED_MAIL_TOAST);
      OnMailRefresh.Raise();
    });
    return;
  }
  if (mail.OPEN_DT != 0) {
    if (callback) callback();
    return;
  }
  ReqUpdateUserData(Packet{{"MAIL", json::object{{std::to_string(mail.MAIL_ID), json::object{{"OPEN_DT", now}}}}}},
                    std::move(callback));
}

void NetworkManager::ReqObtainItemMail(const std::vector<MailData>& mails, const ItemChanges& rewards, Callback callback) {
  const std::int64_t now = GetCurrentUTCTime();
  json::object obtained;
  bool everyBought = !mails.empty();
  for (const MailData& mail : mails) {
    json::object entry{{"OBTAIN_DT", now}};
    if (mail.OPEN_DT == 0) entry["OPEN_DT"] = now;
    obtained[std::to_string(mail.MAIL_ID)] = std::move(entry);
    everyBought = everyBought && !mail.TRANSACTION_ID.empty();
  }
  Packet packet{{"MAIL", std::move(obtained)}};
  const ItemChanges combined = Combined(rewards);
  if (std::optional<Packet> items = ReqItemUpdate(combined)) {
    packet["LOG"] = ReqLogUpdate(everyBought ? kLOG_ITEM_USED::INAPP : kLOG_ITEM_USED::MAIL, combined, mails);
    packet["ITEM_DATA"] = std::move(*items);
  }
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqRemoveMail(const std::vector<MailData>& mails, Callback callback) {
  std::vector<std::int64_t> ids;
  for (const MailData& mail : mails) ids.push_back(mail.MAIL_ID);
  ReqUpdateUserData(Packet{{"MAIL", MailRemovals(ids)}}, std::move(callback));
}

// Returns seconds with a fraction, so 1,500 ms left gives 1.5, and a negative number once the end
// has passed. Types other than Expire give 0, so a caller must check the type before reading 0 as
// "just ended".
double NetworkManager::RemainTime(const MailData& mail) const {
  if (mail.TYPE != static_cast<int>(kMAIL_TYPE::Expire)) return 0;
  const std::int64_t end = AddLocalDays(mail.STDT, Value(Constants::kIVALUE_MAIL_EXPIRE_DAY));
  return static_cast<double>(end - GetCurrentUTCTime()) / kMS_PER_SECOND;
}

// --- Exploration ---

void NetworkManager::ReqExplorePlace(int explorePlace, Callback callback) {
  ReqUpdateUserData(Packet{{"EXPLORE_DATA", json::object{{"EXPLORE_PLACE", explorePlace}}}}, std::move(callback));
}

// The quantity is applied as given, so a price has to be passed as a negative number. The move and
// its payment share one packet, and a refused payment leaves the place unchanged.
void NetworkManager::ReqExplorePlace(int explorePlace, int itemCode, int qty, Callback callback) {
  std::optional<Packet> items = ReqItemUpdate(itemCode, qty, kSHORTAGE::lobby);
  if (!items) return;
  Packet packet{{"EXPLORE_DATA", json::object{{"EXPLORE_PLACE", explorePlace}}},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::EXPLORE_PLACE_CHANGE, itemCode, qty)},
                {"ITEM_DATA", std::move(*items)}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqExploreStart(int requiredTime, Callback callback) {
  if (User().PLAYER_EXPLORE_DATA.IS_EXPLORE) return;
  const std::int64_t end = GetCurrentUTCTime() + std::int64_t{requiredTime} * kMS_PER_SECOND;
  ReqUpdateUserData(Packet{{"EXPLORE_DATA", json::object{{"IS_EXPLORE", true}, {"EXPLORE_REDT", std::to_string(end)}}}},
                    std::move(callback));
}

// Takes minutes. The advertisement's end counts from now, but the exploration's end moves from its
// stored value. The change is added, so an earlier end needs a negative number: -30 moves it back
// by 1,800,000 ms.
void NetworkManager::ReqExploreAdView(int adViewTime, int adViewReduce, int explorePlace, Callback callback) {
  const std::int64_t adEnd = GetCurrentUTCTime() + std::int64_t{adViewTime} * kMS_PER_MINUTE;
  const std::int64_t end = User().PLAYER_EXPLORE_DATA.EXPLORE_REDT + std::int64_t{adViewReduce} * kMS_PER_MINUTE;
  ReqUpdateUserData(Packet{{"EXPLORE_DATA", json::object{{"EXPLORE_AD_REDT", std::to_string(adEnd)},
                                                         {"EXPLORE_REDT", std::to_string(end)},
                                                         {"EXPLORE_PLACE", explorePlace}}}},
                    std::move(callback));
}

void NetworkManager::ReqExploreTime(int reduceTime, int qty, std::int64_t adViewTime, Callback callback) {
  std::optional<Packet> items = ReqItemUpdate(kRUBY, -qty, kSHORTAGE::lobby);
  if (!items) return;
  const std::int64_t now = GetCurrentUTCTime();
  json::object explore{{"EXPLORE_REDT", std::to_string(User().PLAYER_EXPLORE_DATA.EXPLORE_REDT + reduceTime * kMS_PER_MINUTE)}};
  if (adViewTime != 0) explore["EXPLORE_AD_REDT"] = std::to_string(now + adViewTime * kMS_PER_MINUTE);
  Packet packet{{"ITEM_DATA", std::move(*items)},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::EXPLORE_SUCCESS_BUTTON, kRUBY, -qty)},
                {"EXPLORE_DATA", std::move(explore)}};
  ReqUpdateUserData(packet, std::move(callback));
}

// Sends the end of the exploration, the next place and the reward together. ReqExploreStart
// refuses to run until IS_EXPLORE is false again, so a refused item change keeps the exploration
// open.
void NetworkManager::ReqExploreSuccessConfirm(int itemCode, int qty, int newExplorePlace, Callback callback) {
  Packet packet{{"EXPLORE_DATA", json::object{{"IS_EXPLORE", false},
                                              {"EXPLORE_PLACE", newExplorePlace},
                                              {"EXPLORE_COUNT", User().PLAYER_EXPLORE_DATA.EXPLORE_COUNT + 1}}},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::EXPLORE_SUCCESS, itemCode, qty)}};
  std::optional<Packet> items = ReqItemUpdate(itemCode, qty, kSHORTAGE::lobby);
  if (!items) return;
  packet["ITEM_DATA"] = std::move(*items);
  ReqUpdateUserData(packet, std::move(callback));
}

float NetworkManager::GetExploreRemainTime(std::int64_t dt) const {
  // The subtraction is done in 64-bit integers before the conversion. A float holds about seven
  // digits, too few for a time in milliseconds since 1970, but enough for the small difference.
  return static_cast<float>(dt - GetCurrentUTCTime()) / kMS_PER_SECOND;
}

void NetworkManager::ReqExploreAdViewable() { ReqUpdateUserData(Packet{{"EXPLORE_DATA", json::object{{"IS_AD_VIEW", false}}}}); }

void NetworkManager::ReqExploreAdShuffle(int adViewTime, Callback callback) {
  if (User().PLAYER_EXPLORE_DATA.EXPLORE_AD_REDT >= GetCurrentUTCTime()) {
    ShowToast(kSHUFFLE_WAIT_TOAST);
    return;
  }
  Farlane::UIPopUp* popUp = Farlane::PoolManager::Instance().Pop<Farlane::UIPopUp>();
  if (!popUp) {
    host::log::Error("network: no pop-up to ask for the shuffle (the pop-up pool is missing)");
    return;
  }
  popUp->MainBundleText(kSHUFFLE_ASK_TEXT);
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0);
  popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [this, adViewTime, callback = std::move(callback)] {
    const std::int64_t end = GetCurrentUTCTime() + std::int64_t{adViewTime} * kMS_PER_MINUTE;
    ReqUpdateUserData(
        Packet{{"EXPLORE_DATA", json::object{{"IS_SHUFFLE_AD_VIEW", true}, {"SHUFFLE_AD_REDT", std::to_string(end)}}}}, callback);
  });
  popUp->Show();
}

// --- Characters ---

void NetworkManager::ReqCharacterGift(int itemCode, int charCode, Callback callback) {
  ReqCharacterGift(itemCode, charCode, 0, std::move(callback));
}

void NetworkManager::ReqCharacterGift(int itemCode, int charCode, int currentEpisodeIndex, Callback callback) {
  DataManager& data = DataManager::Instance();
  const GiftData* gift = data.GetGiftData(itemCode);
  if (!gift) {
    host::log::Error("network: gift {} to character {} not sent, the GIFT table has no row for the item", itemCode, charCode);
    return;
  }
  std::optional<Packet> items = ReqItemUpdate(itemCode, -1, kSHORTAGE::lobby);
  if (!items) return;
  const FavorData* favor = data.GetFavorData(charCode);
  Packet favorFragment = ReqFavorUpdate(charCode, gift->FAVOR);
  const std::size_t given = favor ? favor->GIFT_LIST.size() : 0;
  favorFragment.at(std::to_string(charCode)).as_object()["GIFT_LIST"] = json::object{{std::to_string(given), itemCode}};
  Packet packet{
      {"FAVOR_DATA", std::move(favorFragment)}, {"GIFT_COUNT", User().GIFT_COUNT + 1}, {"ITEM_DATA", std::move(*items)}};
  if (currentEpisodeIndex != 0) AddPuzzleGrant(packet, currentEpisodeIndex);
  packet["LOG"] = ReqLogUpdate(kLOG_ITEM_USED::GIFT, itemCode, -1);
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqPlayerClothesChange(int clothesIndex, int prevRewardFavor, const Reward& clothesReward,
                                            Callback callback) {
  Packet packet{{"PLAYER_CLOTHES", clothesIndex}};
  if (clothesReward.QTY != prevRewardFavor) packet["FAVOR_DATA"] = ReqAllFavorUpdate(clothesReward.QTY - prevRewardFavor);
  ReqUpdateUserData(packet, std::move(callback));
}

// --- Lobby rewards ---

void NetworkManager::ReqMiniGameReward(int itemCode, int qty, Callback callback) {
  Packet packet{{"MAIL", ReqMailUpdate(Reward{kREWARD_TYPE::Item, itemCode, qty}, kMINIGAME_MAIL_TITLE, kMINIGAME_MAIL_MESSAGE)},
                {"MINIGAME_COMPENSATION_COUNT", 1}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqQuestUpdate(Callback callback) {
  const int itemCode = Value(kQUEST_REWARD_ITEM);
  const int qty = Value(kQUEST_REWARD_QTY);
  std::optional<Packet> items = ReqItemUpdate(itemCode, qty, kSHORTAGE::lobby);
  if (!items) return;
  // The count is raised here only by the answer, so a failed call leaves the quest open.
  Packet packet{{"QUEST_CLEAR_COUNT", User().QUEST_CLEAR_COUNT + 1},
                {"ITEM_DATA", std::move(*items)},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::QUEST, itemCode, qty)}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqShareSNS(int index, kSNS type, Callback callback) {
  Packet packet;
  // Rubies are paid only for an illustration not shared before. Later shares skip this block but
  // are still recorded below.
  if (!DataManager::Instance().IsSharedIllust(index)) {
    const int rubies = Value(kSHARE_RUBY_REWARD);
    std::optional<Packet> items = ReqItemUpdate(kRUBY, rubies, kSHORTAGE::lobby);
    if (!items) return;
    packet["ITEM_DATA"] = std::move(*items);
    packet["LOG"] = ReqLogUpdate(kLOG_ITEM_USED::SNS_SHARE, kRUBY, rubies);
  }
  // Any type other than Twitter and Instagram is recorded as Facebook.
  const char* target = type == kSNS::Twitter     ? "SHARED_TWITTER"
                       : type == kSNS::Instagram ? "SHARED_INSTAGRAM"
                                                 : "SHARED_FACEBOOK";
  // Keyed by time with the illustration as the value, so sharing the same one again adds an entry
  // instead of replacing the earlier one.
  packet[target] = json::object{{std::to_string(GetCurrentUTCTime()), index}};
  ReqUpdateUserData(packet, std::move(callback));
}

// --- Puzzle ---

void NetworkManager::ReqPuzzleExchange(int qty, Callback callback) {
  std::optional<Packet> items = ReqItemUpdate(kRUBY, qty, kSHORTAGE::lobby);
  if (!items) return;
  // The pieces given up are not sent: PUZZLE_REWARD_COUNT accounts for them.
  Packet packet{{"ITEM_DATA", std::move(*items)},
                {"PUZZLE_REWARD_COUNT", User().PUZZLE_REWARD_COUNT + 1},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::PUZZLE_EXCHANGE, kRUBY, qty)}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqPuzzleComplete(const ItemChanges& rewards, Callback callback) {
  const ItemChanges combined = Combined(rewards);
  std::optional<Packet> items = ReqItemUpdate(combined);
  if (!items) return;
  Packet packet{{"ITEM_DATA", std::move(*items)},
                {"PUZZLE_COMPLETE", true},
                {"LOG", ReqLogUpdate(kLOG_ITEM_USED::PUZZLE_COMPLETE, combined)}};
  ReqUpdateUserData(packet, std::move(callback));
}

// --- Developer requests ---

#ifndef NDEBUG
void NetworkManager::ReqEditorReset() {
  Packet packet = host::json::Write(UserData{}).as_object();
  packet.erase("PLAYER_EXPLORE_DATA");  // the local name of the wire's "EXPLORE_DATA"
  for (const char* section : {"PLAYER_EPISODE_DATA", "EXPLORE_DATA", "PLAYER_ROULETTE_DATA", "PLAYER_CLOTHES_DATA", "LOGIN_DATA",
                              "ILLUST_DATA", "FAVOR_DATA", "PURCHASE"})
    packet[section] = nullptr;
  ReqUpdateUserData(packet);
}

void NetworkManager::ReqEditorPuzzle() {
  ItemChanges pieces;
  // Relies on Puzzle1 to Puzzle24 having consecutive numbers. One of each piece is added to what
  // the player holds, and no log entry is sent.
  for (int piece = static_cast<int>(kPUZLLE::Puzzle1); piece <= static_cast<int>(kPUZLLE::Puzzle24); ++piece)
    pieces.emplace_back(piece, 1);
  if (std::optional<Packet> items = ReqItemUpdate(pieces)) ReqUpdateUserData(Packet{{"ITEM_DATA", std::move(*items)}});
}

void NetworkManager::ReqEditorAttendnce(Callback callback) {
  // Sets the last compensation to one millisecond after the epoch, so it lies far in the past.
  ReqUpdateUserData(Packet{{"LOGIN_DATA", json::object{{"LOGIN_COMPENSATION_DT", 1}}}}, std::move(callback));
}
#endif
