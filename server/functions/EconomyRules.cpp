#include "server/functions/EconomyRules.h"

#include "server/functions/PacketCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace server {
namespace {

namespace json = boost::json;

using Deltas = std::map<std::int64_t, std::int64_t>;  // item code → signed change
using Verdict = std::optional<std::string>;           // nothing: allowed

constexpr std::int64_t kMinuteMs = 60 * 1000;
constexpr std::int64_t kDayMs = 24 * 60 * kMinuteMs;
// The device's clock is the server's time of its last answer plus the time counted since, so it
// runs close to the server's; waits and stamps are compared with this much leeway.
constexpr std::int64_t kClockSlackMs = 2 * kMinuteMs;
// A proven advertisement view is good for a reward this long.
constexpr std::int64_t kAdViewLifetimeMs = 60 * kMinuteMs;
// Views kept for rewards to come: more than a player can use within their lifetime.
constexpr std::size_t kMostAdViews = 20;
// Offers the offerwall reported and no credit used yet. The offerwall keeps its balance until the
// wall is closed, so they do not go stale; the oldest make room.
constexpr std::size_t kMostOffers = 20;
// Mails kept in one mailbox; taken ones make room for new ones, oldest first.
constexpr std::size_t kMostMails = 300;
constexpr std::int64_t kPrologueEpisode = 1000;
constexpr std::int64_t kDefaultClothes = 17000;
constexpr std::int64_t kCriticalTutorial = 4;
constexpr std::int64_t kCriticalTutorialEpisode = 1005;
constexpr std::int64_t kFirstPiece = 401;
constexpr std::int64_t kLastPiece = 424;
constexpr std::int64_t kRuby = static_cast<int>(kITEM::RUBY);
constexpr std::int64_t kGold = static_cast<int>(kITEM::GOLD);
constexpr std::int64_t kHint = static_cast<int>(kITEM::HINT);
constexpr std::array<std::int64_t, 4> kCharacters = {2, 3, 4, 5};
constexpr std::array<std::string_view, 3> kSharedSections = {"SHARED_TWITTER", "SHARED_FACEBOOK",
                                                             "SHARED_INSTAGRAM"};

// VALUE rows the rules read.
// clang-format off
enum Value : int {
  kShopAdRubies = 4003, kShopAdWaitMinutes = 4004, kShopAdsPerDay = 4005,
  kExploreSeconds = 4101, kExploreAdWaitMinutes = 4102, kExploreAdCutMinutes = 4103,
  kExplorePlaceRubies = 4106, kExploreRubyStepSeconds = 4108, kExploreRubiesPerStep = 4109,
  kSpinGold = 4201, kRouletteAdsMost = 4202, kRouletteAdWaitMinutes = 4203, kRouletteAdGold = 4204,
  kQuestItem = 4205, kQuestQty = 4206, kQuestGoalEpisode = 4207, kShareRubies = 4208,
  kPuzzleExchangePieces = 8000, kPuzzleExchangeRubies = 8001,
};
// clang-format on
constexpr std::array<int, 5> kEpisodeRewardValues = {7011, 7012, 7013, 7014, 7015};

const json::object& Empty() {
  static const json::object empty;
  return empty;
}

const json::object& ObjectAt(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value != nullptr && value->is_object() ? value->as_object() : Empty();
}

std::int64_t IntAt(const json::object& object, std::string_view key, std::int64_t fallback = 0) {
  const json::value* value = object.if_contains(key);
  return value != nullptr ? ReadInteger(*value).value_or(fallback) : fallback;
}

bool BoolAt(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value != nullptr && value->is_bool() && value->as_bool();
}

std::int64_t IntOf(const json::value& value) {
  return ReadInteger(value).value_or(0);
}

// The values of a list kept as an object keyed "0", "1", ...
std::vector<std::int64_t> ListValues(const json::object& list) {
  std::vector<std::int64_t> values;
  values.reserve(list.size());
  for (const auto& member : list) {
    values.push_back(IntOf(member.value()));
  }
  return values;
}

bool ListHas(const json::object& list, std::int64_t wanted) {
  return std::any_of(list.begin(), list.end(),
                     [&](const auto& member) { return IntOf(member.value()) == wanted; });
}

std::int64_t LocalDay(std::int64_t ms, std::int64_t tz_offset_ms) {
  return (ms + tz_offset_ms) / kDayMs;
}

std::string Show(const Deltas& deltas) {
  std::string text;
  for (const auto& [code, qty] : deltas) {
    text += fmt::format("{}{}:{:+}", text.empty() ? "" : " ", code, qty);
  }
  return text.empty() ? "nothing" : text;
}

void Add(Deltas& deltas, std::int64_t code, std::int64_t qty) {
  if (code == 0 || qty == 0) {
    return;
  }
  if ((deltas[code] += qty) == 0) {
    deltas.erase(code);
  }
}

// What one packet is judged with: the stored document, the packet and the tables.
class Judge {
 public:
  Judge(const json::object& document, const json::object& packet, const EconomyContext& context,
        EconomyVerdict& verdict)
      : document_(document), packet_(packet), context_(context), verdict_(verdict) {
    const json::object& log = ObjectAt(packet, "LOG");
    for (const auto& member : ObjectAt(packet, "ITEM_DATA")) {
      const std::int64_t code = ReadInteger(json::string(member.key())).value_or(0);
      Add(deltas_, code, IntAt(ObjectAt(log, member.key()), "QTY"));
    }
  }

  const ContentTables& tables() const { return *context_.tables; }
  std::int64_t now() const { return context_.now_ms; }
  const EconomyContext& context() const { return context_; }
  EconomyVerdict& verdict() { return verdict_; }
  const Deltas& deltas() const { return deltas_; }
  std::int64_t Value(int index) const { return tables().Value(index); }

  const json::object& Stored(std::string_view section) const {
    return ObjectAt(document_, section);
  }
  const json::object& Sent(std::string_view section) const { return ObjectAt(packet_, section); }
  std::int64_t StoredInt(std::string_view key) const { return IntAt(document_, key); }
  bool StoredBool(std::string_view key) const { return BoolAt(document_, key); }
  std::int64_t SentInt(std::string_view key) const { return IntAt(packet_, key); }
  std::int64_t StoredInt(std::string_view section, std::string_view key) const {
    return IntAt(Stored(section), key);
  }
  std::int64_t SentInt(std::string_view section, std::string_view key) const {
    return IntAt(Sent(section), key);
  }
  bool Sends(std::string_view section, std::string_view key) const {
    return Sent(section).contains(key);
  }
  const json::value* SentValue(std::string_view key) const { return packet_.if_contains(key); }

  std::int64_t Owned(std::int64_t code) const {
    return IntAt(Stored("ITEM_DATA"), std::to_string(code));
  }
  std::int64_t Favor(std::int64_t character) const {
    return IntAt(ObjectAt(Stored("FAVOR_DATA"), std::to_string(character)), "MIN");
  }
  const json::object& Episode() const { return Stored("PLAYER_EPISODE_DATA"); }
  std::int64_t CurrentEpisode() const { return IntAt(Episode(), "DIRECTION_INDEX"); }

  // The packet's item changes must be exactly these.
  Verdict Expect(Deltas expected) const {
    std::erase_if(expected, [](const auto& entry) { return entry.second == 0; });
    if (expected == deltas_) {
      return std::nullopt;
    }
    return fmt::format("changes items by {}, the rule gives {}", Show(deltas_), Show(expected));
  }

  // A counter the request raises by exactly one.
  Verdict RaisedByOne(std::int64_t stored, std::int64_t sent, std::string_view name) const {
    if (sent == stored + 1) {
      return std::nullopt;
    }
    return fmt::format("sets {} to {}, not {}", name, sent, stored + 1);
  }

  // The only value appended to a list of the episode fragment.
  std::optional<std::int64_t> Appended(std::string_view key) const {
    const json::value* list = Sent("PLAYER_EPISODE_DATA").if_contains(key);
    if (list == nullptr || !list->is_object() || list->as_object().size() != 1) {
      return std::nullopt;
    }
    return IntOf(list->as_object().begin()->value());
  }

  // An advertisement reward stands on a view the ads service reported and no reward used yet.
  Verdict NeedsAdView() {
    if (Owned(static_cast<int>(kITEM::ADVERTISE)) > 0) {
      return std::nullopt;  // the advertisement waiver grants ad rewards without advertisements
    }
    verdict_.uses_ad_view = true;
    for (const auto& view : ObjectAt(Stored("ECONOMY"), "AD_VIEWS")) {
      if (IntOf(view.value()) + kAdViewLifetimeMs >= now()) {
        return std::nullopt;
      }
    }
    return std::string("claims an advertisement reward without a finished view reported");
  }

  // Mails the packet adds: those with an id the stored mailbox lacks.
  std::vector<const json::object*> NewMails() const {
    std::vector<const json::object*> mails;
    const json::object& stored = Stored("MAIL");
    for (const auto& member : Sent("MAIL")) {
      const std::string id = std::to_string(ReadInteger(json::string(member.key())).value_or(-1));
      if (!stored.contains(id) && member.value().is_object()) {
        mails.push_back(&member.value().as_object());
      }
    }
    return mails;
  }

 private:
  const json::object& document_;
  const json::object& packet_;
  const EconomyContext& context_;
  EconomyVerdict& verdict_;
  Deltas deltas_;
};

// --- Shared parts of several requests ---

// The mails a packet adds must be exactly one, holding exactly these rewards.
Verdict OneMailOf(const Judge& j, Deltas rewards, std::string_view what) {
  const std::vector<const json::object*> mails = j.NewMails();
  if (mails.size() != 1 || j.Sent("MAIL").size() != 1) {
    return fmt::format("adds {} mails where the rule makes one {}", mails.size(), what);
  }
  Deltas sent;
  const json::value* reward = mails.front()->if_contains("REWARD");
  if (reward != nullptr && reward->is_array()) {
    for (const json::value& entry : reward->as_array()) {
      if (entry.is_object()) {
        Add(sent, IntAt(entry.as_object(), "ITEM_CODE"), IntAt(entry.as_object(), "QTY"));
      }
    }
  }
  std::erase_if(rewards, [](const auto& entry) { return entry.second == 0; });
  if (sent != rewards) {
    return fmt::format("mails {} as {}, the rule gives {}", Show(sent), what, Show(rewards));
  }
  return std::nullopt;
}

// The puzzle reward granted on completing an episode; `episode_allowed` says which episodes the
// request may have completed. With `own_mail` the grant comes with its own mail.
template <class EpisodeAllowed>
Verdict PuzzleGrant(const Judge& j, EpisodeAllowed episode_allowed, bool own_mail) {
  const json::object& granted = j.Sent("PUZZLE_REWARD");
  if (granted.empty()) {
    return j.Sent("MAIL").empty() || !own_mail ? std::nullopt
                                               : Verdict("adds a mail without a puzzle grant");
  }
  if (granted.size() != 1) {
    return std::string("grants more than one puzzle reward");
  }
  const std::int64_t reward = ReadInteger(json::string(granted.begin()->key())).value_or(0);
  const auto row =
      std::find_if(j.tables().puzzle.begin(), j.tables().puzzle.end(), [&](const PuzzleData& p) {
        return p.INDEX == reward && episode_allowed(p.IF_CLEAR_EPISODE_INDEX);
      });
  if (row == j.tables().puzzle.end()) {
    return fmt::format("grants the puzzle reward {} for no episode it completed", reward);
  }
  if (j.Stored("PUZZLE_REWARD").contains(std::to_string(reward)) && !row->IS_DUPLICATE) {
    return fmt::format("grants the puzzle reward {} a second time", reward);
  }
  return own_mail ? OneMailOf(j, {{reward, 1}}, "puzzle reward") : std::nullopt;
}

// An episode the player may have just played: the current one, or one outside the main line
// that is free or unlocked.
bool PlayableAside(const Judge& j, std::int64_t episode) {
  const DirectionSEQData* row = j.tables().Episode(static_cast<int>(episode));
  if (row == nullptr) {
    return false;
  }
  const bool aside = row->TYPE == static_cast<int>(kEPISODE::SPECIAL) ||
                     row->TYPE == static_cast<int>(kEPISODE::MEMORY) ||
                     row->TYPE == static_cast<int>(kEPISODE::GIFT);
  return episode == j.CurrentEpisode() ||
         (aside &&
          (row->PAY.IsEmpty() || ListHas(ObjectAt(j.Episode(), "PURCHASE_EPIOSDE"), episode)));
}

// Illustrations: at most one, named by its index as the game names it, and shown by the script
// of an episode the request may have played.
template <class EpisodeAllowed>
Verdict Illustrations(const Judge& j, EpisodeAllowed episode_allowed) {
  const json::object& sent = j.Sent("ILLUST_DATA");
  std::size_t images = 0;
  for (const auto& character : sent) {
    const std::int64_t code = ReadInteger(json::string(character.key())).value_or(0);
    for (const auto& image : character.value().as_object()) {
      const std::string_view index = image.key();
      const std::string name =
          image.value().is_string() ? std::string(image.value().as_string()) : std::string();
      // The name is the illustration's index: its third digit is the character, the next two the image.
      if (name.size() < 5 || code < 1 || code > 9 || name[2] != static_cast<char>('0' + code) ||
          name.substr(3, 2) != index) {
        return fmt::format("names the illustration {:?} of character {} image {:?}", name, code,
                           std::string(index));
      }
      const bool shown =
          std::any_of(j.tables().illustrations.begin(), j.tables().illustrations.end(),
                      [&](const auto& episode) {
                        return episode.second.contains(name) && episode_allowed(episode.first);
                      });
      if (!shown) {
        return fmt::format("adds the illustration {}, which no episode it played shows", name);
      }
      ++images;
    }
  }
  return images <= 1 ? std::nullopt : Verdict("adds more than one illustration");
}

// The favor a choice's rewards give: the last single-character reward, or every character's
// from the first all-characters reward.
std::map<std::int64_t, std::int64_t> ChoiceFavor(const Judge& j, const VN_SELECT_DATA& row) {
  std::map<std::int64_t, std::int64_t> favor;
  for (const VN_REWARD_DATA& reward : row.REWARD) {
    if (reward.TYPE == static_cast<int>(kREWARD_TYPE::Favor)) {
      favor = {{reward.ITEM_CODE, j.Favor(reward.ITEM_CODE) + reward.QTY}};
    } else if (reward.TYPE == static_cast<int>(kREWARD_TYPE::AllFavor)) {
      favor.clear();
      for (std::int64_t character : kCharacters) {
        favor[character] = j.Favor(character) + reward.QTY;
      }
      break;
    }
  }
  return favor;
}

// The packet's FAVOR_DATA must set exactly these favor values, and no gifts.
Verdict ExpectFavor(const Judge& j, const std::map<std::int64_t, std::int64_t>& expected) {
  const json::value* sent = j.SentValue("FAVOR_DATA");
  if (sent == nullptr || !sent->is_object()) {
    return expected.empty() ? std::nullopt : Verdict("leaves out the favor the rule gives");
  }
  std::map<std::int64_t, std::int64_t> favor;
  for (const auto& member : sent->as_object()) {
    const json::object& entry = member.value().as_object();
    if (entry.contains("GIFT_LIST")) {
      return std::string("adds gifts outside a gift");
    }
    favor[ReadInteger(json::string(member.key())).value_or(0)] = IntAt(entry, "MIN");
  }
  if (favor == expected) {
    return std::nullopt;
  }
  std::string text;
  for (const auto& [character, value] : favor) {
    text += fmt::format(" {}={}", character, value);
  }
  return fmt::format("sets favor{}, which the rule does not give", text);
}

// The character an episode row is about: the one its character condition names (a special
// episode, offered for the character touched in the hotel's special mode); otherwise, for a
// memory or a gift episode, the third digit of its title text number (16201: character 2).
// 0 for a row about nobody.
std::int64_t RowCharacter(const DirectionSEQData& row) {
  for (const If& condition : row.IF) {
    if (condition.NEED_TYPE == static_cast<int>(kIF_TYPE::Character)) {
      return condition.NEED_INDEX;
    }
  }
  if (row.TYPE != static_cast<int>(kEPISODE::MEMORY) &&
      row.TYPE != static_cast<int>(kEPISODE::GIFT)) {
    return 0;
  }
  const std::string title = std::to_string(row.STRING_INDEX);
  return title.size() >= 3 ? title[2] - '0' : 0;
}

// Whether the hotel lets the player touch the character: every one once an ending is cleared,
// otherwise Proy from the start, Gon and Aaron after the first episode, Jang after the second.
bool CharacterOpen(const Judge& j, std::int64_t character) {
  if (IntAt(j.Episode(), "ENDING_COUNT") > 0) {
    return std::find(kCharacters.begin(), kCharacters.end(), character) != kCharacters.end();
  }
  const std::int64_t episode = j.CurrentEpisode();
  switch (character) {
    case 2:
      return true;
    case 3:
    case 5:
      return episode > 1001;
    case 4:
      return episode > 1002;
    default:
      return false;
  }
}

// The condition rule of episodes: a None entry is true at once; with OR 0 every entry must
// hold, otherwise the last one counts. On the player's screens an item condition tests the
// favor of the character whose pop-up is open and a character condition the character touched
// in special mode; the episode row names that character, so the server tests the row's
// character, and only one the hotel lets the player touch.
bool ConditionsHold(const Judge& j, const DirectionSEQData& row) {
  const std::int64_t character = RowCharacter(row);
  bool result = false;
  for (const If& condition : row.IF) {
    switch (static_cast<kIF_TYPE>(condition.NEED_TYPE)) {
      case kIF_TYPE::None:
        return true;
      case kIF_TYPE::Item:
        result = character != 0 && CharacterOpen(j, character) &&
                 j.Favor(character) >= condition.NEED_QTY;
        break;
      case kIF_TYPE::Clothes:
        result = j.Owned(condition.NEED_INDEX) > 0;
        break;
      case kIF_TYPE::Favor:
        result = j.Favor(condition.NEED_INDEX) >= condition.NEED_QTY;
        break;
      case kIF_TYPE::Character:
        result = condition.NEED_INDEX == character && CharacterOpen(j, character);
        break;
      default:
        continue;
    }
    if (row.OR == 0 && !result) {
      return false;
    }
  }
  return result;
}

// A choice made in the current episode, with the items it pays and grants.
Verdict Choice(Judge& j) {
  const std::optional<std::int64_t> picked = j.Appended("CHOICE_SELECT");
  if (!picked) {
    return std::string("does not append exactly one choice");
  }
  const VN_SELECT_DATA* row = j.tables().Choice(static_cast<int>(*picked));
  if (row == nullptr) {
    return fmt::format("picks the choice {}, which the choice table lacks", *picked);
  }
  const bool replayed = j.tables().replayed_choice_groups.contains(row->GROUP_CODE);
  for (std::int64_t made : ListValues(ObjectAt(j.Episode(), "CHOICE_SELECT"))) {
    const VN_SELECT_DATA* earlier = j.tables().Choice(static_cast<int>(made));
    if (!replayed && earlier != nullptr && earlier->GROUP_CODE == row->GROUP_CODE) {
      return fmt::format("answers the choice group {} a second time in this episode",
                         row->GROUP_CODE);
    }
  }
  Deltas expected;
  for (const VN_REWARD_DATA& reward : row->REWARD) {
    if (reward.TYPE == static_cast<int>(kREWARD_TYPE::Item)) {
      Add(expected, reward.ITEM_CODE, reward.QTY);
    }
  }
  const json::object& bought = ObjectAt(j.Episode(), "PURCHASE_SELECT");
  const bool pays =
      !row->PAY.IsEmpty() && j.tables().ItemType(row->PAY.NEED_ITEM) != kITEM_TYPE::ObjectItem;
  if (j.Sends("PLAYER_EPISODE_DATA", "PURCHASE_SELECT")) {
    if (!pays || j.Appended("PURCHASE_SELECT") != picked) {
      return fmt::format("marks the choice {} bought, which is not for sale", *picked);
    }
    if (ListHas(bought, *picked)) {
      return fmt::format("buys the choice {} a second time", *picked);
    }
    Add(expected, row->PAY.NEED_ITEM, -row->PAY.NEED_QTY);
  } else if (!row->PAY.IsEmpty() && !ListHas(bought, *picked)) {
    if (pays) {
      return fmt::format("takes the paid choice {} without paying", *picked);
    }
    if (j.Owned(row->PAY.NEED_ITEM) < std::max(1, row->PAY.NEED_QTY)) {
      return fmt::format("takes the choice {} without owning the item {}", *picked,
                         row->PAY.NEED_ITEM);
    }
  } else if (row->AD != 0 && row->PAY.IsEmpty()) {
    if (Verdict refused = j.NeedsAdView()) {
      return refused;
    }
  }
  if (Verdict refused = j.Expect(expected)) {
    return refused;
  }
  return ExpectFavor(j, ChoiceFavor(j, *row));
}

// The shop row of a purchase record holding one new purchase time.
Verdict OnePurchase(const Judge& j, const ShopData*& row) {
  const json::object& purchase = j.Sent("PURCHASE");
  if (purchase.size() != 1 || purchase.begin()->value().as_object().size() != 1) {
    return std::string("does not record exactly one purchase");
  }
  const std::int64_t index = ReadInteger(json::string(purchase.begin()->key())).value_or(0);
  const auto found = j.tables().shop.find(static_cast<int>(index));
  if (found == j.tables().shop.end()) {
    return fmt::format("buys the shop row {}, which the shop table lacks", index);
  }
  row = &found->second;
  const std::string time(purchase.begin()->value().as_object().begin()->key());
  if (ObjectAt(j.Stored("PURCHASE"), std::to_string(index)).contains(time)) {
    return fmt::format("repeats the purchase of row {} at {}", index, time);
  }
  return std::nullopt;
}

Deltas RowRewards(const ShopData& row) {
  Deltas rewards;
  for (const ItemData& reward : row.REWARD) {
    Add(rewards, reward.ITEM_CODE, reward.QTY);
  }
  return rewards;
}

bool WindowOpen(std::int64_t start, std::int64_t end, std::int64_t now) {
  return (start == 0 && end == 0) || (start <= now && now <= end);
}

// --- The requests ---

Verdict ShopPurchase(Judge& j) {
  const ShopData* row = nullptr;
  if (Verdict refused = OnePurchase(j, row)) {
    return refused;
  }
  if (!row->ACTIVE || !WindowOpen(row->STDT, row->EDDT, j.now())) {
    return fmt::format("buys the shop row {}, which is not on sale now", row->INDEX);
  }
  if (row->PAYMENT.IsNull()) {
    return fmt::format("buys the shop row {} for in-game currency, which it has no price in",
                       row->INDEX);
  }
  const std::size_t bought = ObjectAt(j.Stored("PURCHASE"), std::to_string(row->INDEX)).size();
  if (row->MAX_PURCHASE > 0 && bought >= static_cast<std::size_t>(row->MAX_PURCHASE)) {
    return fmt::format("buys the shop row {} more than {} times", row->INDEX, row->MAX_PURCHASE);
  }
  Deltas expected = RowRewards(*row);
  Add(expected, row->PAYMENT.ITEM_CODE, -row->PAYMENT.QTY);
  return j.Expect(expected);
}

Verdict Subscribe(Judge& j) {
  const ShopData* row = nullptr;
  if (Verdict refused = OnePurchase(j, row)) {
    return refused;
  }
  if (!row->PAYMENT.IsNull() ||
      !ObjectAt(j.Stored("PURCHASE"), std::to_string(row->INDEX)).empty()) {
    return fmt::format("takes the follow reward of row {}, which is not one or was taken",
                       row->INDEX);
  }
  return j.Expect(RowRewards(*row));
}

Verdict ShopAd(Judge& j) {
  const std::int64_t watched = j.StoredInt("SHOP_AD_COUNT");
  if (watched >= j.Value(kShopAdsPerDay)) {
    return fmt::format("watches a shop advertisement past the {} of the day",
                       j.Value(kShopAdsPerDay));
  }
  if (Verdict refused = j.RaisedByOne(watched, j.SentInt("SHOP_AD_COUNT"), "SHOP_AD_COUNT")) {
    return refused;
  }
  const std::int64_t last = j.StoredInt("SHOP_AD_DT");
  if (last > 0 && j.now() + kClockSlackMs < last + j.Value(kShopAdWaitMinutes) * kMinuteMs) {
    return std::string("watches a shop advertisement before the wait is over");
  }
  if (Verdict refused = j.NeedsAdView()) {
    return refused;
  }
  return j.Expect({{kRuby, j.Value(kShopAdRubies)}});
}

Verdict RouletteAd(Judge& j) {
  const std::int64_t watched = j.StoredInt("PLAYER_ROULETTE_DATA", "ADVERTISE_COUNT");
  const std::int64_t sent = j.SentInt("PLAYER_ROULETTE_DATA", "ADVERTISE_COUNT");
  if (Verdict refused = j.RaisedByOne(watched, sent, "ADVERTISE_COUNT")) {
    return refused;
  }
  if (sent > j.Value(kRouletteAdsMost)) {
    return fmt::format("watches a roulette advertisement past the {} allowed",
                       j.Value(kRouletteAdsMost));
  }
  if (j.now() + kClockSlackMs < j.StoredInt("PLAYER_ROULETTE_DATA", "ADVERTISE_LAST_ENDTIME")) {
    return std::string("watches a roulette advertisement before the wait is over");
  }
  const std::int64_t next = j.SentInt("PLAYER_ROULETTE_DATA", "ADVERTISE_LAST_ENDTIME");
  if (next + kClockSlackMs < j.now() + j.Value(kRouletteAdWaitMinutes) * kMinuteMs) {
    return std::string("shortens the wait after a roulette advertisement");
  }
  if (Verdict refused = j.NeedsAdView()) {
    return refused;
  }
  return j.Expect({{kGold, j.Value(kRouletteAdGold)}});
}

Verdict RouletteSpin(Judge& j) {
  for (const RewardData& prize : j.tables().roulette) {
    Deltas expected{{kGold, -j.Value(kSpinGold)}};
    Add(expected, prize.ITEM_CODE, prize.QTY);
    if (!j.Expect(expected)) {
      return std::nullopt;
    }
  }
  return fmt::format("spins the roulette for {}, which is not a prize of the wheel for {} gold",
                     Show(j.deltas()), j.Value(kSpinGold));
}

bool IsPlace(const Judge& j, std::int64_t place) {
  return j.tables().explore.contains(static_cast<int>(place));
}

Verdict ExplorePlaceChange(Judge& j) {
  if (!IsPlace(j, j.SentInt("EXPLORE_DATA", "EXPLORE_PLACE"))) {
    return std::string("moves the errand to a place the explore table lacks");
  }
  return j.Expect({{kRuby, -j.Value(kExplorePlaceRubies)}});
}

Verdict ExplorePlace(Judge& j) {
  if (BoolAt(j.Stored("EXPLORE_DATA"), "IS_EXPLORE")) {
    return std::string("moves a running errand");
  }
  return IsPlace(j, j.SentInt("EXPLORE_DATA", "EXPLORE_PLACE"))
             ? std::nullopt
             : Verdict("sets a place the explore table lacks");
}

Verdict ExploreStart(Judge& j) {
  if (BoolAt(j.Stored("EXPLORE_DATA"), "IS_EXPLORE") ||
      !BoolAt(j.Sent("EXPLORE_DATA"), "IS_EXPLORE")) {
    return std::string("starts an errand while one runs");
  }
  const std::int64_t end = j.SentInt("EXPLORE_DATA", "EXPLORE_REDT");
  if (end + kClockSlackMs < j.now() + j.Value(kExploreSeconds) * 1000) {
    return std::string("starts an errand that ends before its time");
  }
  return std::nullopt;
}

// The wait between two explore advertisements, on the server's clock.
Verdict ExploreAdWait(Judge& j) {
  if (j.now() + kClockSlackMs < j.StoredInt("EXPLORE_DATA", "EXPLORE_AD_REDT")) {
    return std::string("watches an explore advertisement before the wait is over");
  }
  const std::int64_t next = j.SentInt("EXPLORE_DATA", "EXPLORE_AD_REDT");
  if (next + kClockSlackMs < j.now() + j.Value(kExploreAdWaitMinutes) * kMinuteMs) {
    return std::string("shortens the wait after an explore advertisement");
  }
  return j.NeedsAdView();
}

Verdict ExploreAd(Judge& j) {
  if (BoolAt(j.Stored("EXPLORE_DATA"), "IS_EXPLORE")) {
    return std::string("moves a running errand for an advertisement");
  }
  if (j.Sends("EXPLORE_DATA", "EXPLORE_PLACE") &&
      !IsPlace(j, j.SentInt("EXPLORE_DATA", "EXPLORE_PLACE"))) {
    return std::string("sets a place the explore table lacks");
  }
  return ExploreAdWait(j);
}

Verdict ExploreShorten(Judge& j) {
  const json::object& stored = j.Stored("EXPLORE_DATA");
  if (!BoolAt(stored, "IS_EXPLORE")) {
    return std::string("shortens an errand that does not run");
  }
  const std::int64_t end = IntAt(stored, "EXPLORE_REDT");
  const std::int64_t sent_end = j.SentInt("EXPLORE_DATA", "EXPLORE_REDT");
  if (j.Sends("EXPLORE_DATA", "EXPLORE_AD_REDT")) {
    if (sent_end < end - j.Value(kExploreAdCutMinutes) * kMinuteMs) {
      return std::string("cuts more from the errand than one advertisement does");
    }
    if (Verdict refused = ExploreAdWait(j)) {
      return refused;
    }
    return j.Expect({});
  }
  // Finishing at once costs rubies for every started step of the time left.
  const std::int64_t step_ms = std::max<std::int64_t>(1, j.Value(kExploreRubyStepSeconds)) * 1000;
  const std::int64_t left = std::max<std::int64_t>(0, end - j.now() - kClockSlackMs);
  const std::int64_t price = (left + step_ms - 1) / step_ms * j.Value(kExploreRubiesPerStep);
  const std::int64_t paid = j.deltas().contains(kRuby) ? -j.deltas().at(kRuby) : 0;
  if (j.deltas().size() > (j.deltas().contains(kRuby) ? 1U : 0U) || paid < price) {
    return fmt::format("finishes the errand for {}, the price is {} rubies", Show(j.deltas()),
                       price);
  }
  return std::nullopt;
}

Verdict ExploreReward(Judge& j) {
  const json::object& stored = j.Stored("EXPLORE_DATA");
  if (!BoolAt(stored, "IS_EXPLORE") || BoolAt(j.Sent("EXPLORE_DATA"), "IS_EXPLORE")) {
    return std::string("takes an errand's reward without an errand");
  }
  if (j.now() + kClockSlackMs < IntAt(stored, "EXPLORE_REDT")) {
    return std::string("takes an errand's reward before its end");
  }
  if (Verdict refused =
          j.RaisedByOne(IntAt(stored, "EXPLORE_COUNT"), j.SentInt("EXPLORE_DATA", "EXPLORE_COUNT"),
                        "EXPLORE_COUNT")) {
    return refused;
  }
  if (j.Sends("EXPLORE_DATA", "EXPLORE_PLACE") &&
      !IsPlace(j, j.SentInt("EXPLORE_DATA", "EXPLORE_PLACE"))) {
    return std::string("sets a place the explore table lacks");
  }
  const auto place = j.tables().explore.find(static_cast<int>(IntAt(stored, "EXPLORE_PLACE")));
  if (place != j.tables().explore.end()) {
    for (const RewardData& reward : place->second.REWARD) {
      if (!j.Expect({{reward.ITEM_CODE, reward.QTY}})) {
        return std::nullopt;
      }
    }
  }
  return fmt::format("takes {} from the errand, which its place does not give", Show(j.deltas()));
}

bool MailOpen(const json::object& mail, std::int64_t now) {
  if (IntAt(mail, "TYPE") != static_cast<int>(kMAIL_TYPE::Expire)) {
    return true;
  }
  const std::int64_t start = IntAt(mail, "STDT");
  const std::int64_t end = IntAt(mail, "EDDT");
  return (start == 0 && end == 0) || (start != 0 && end != 0 && start < now && now < end);
}

// Taking the rewards of mails: the stored mails' rewards, where a choice box may be replaced by
// the picks it offers and a random piece by a piece of its range.
Verdict MailRewards(Judge& j) {
  const json::object& stored = j.Stored("MAIL");
  const bool bought = j.verdict().request == "mail_purchase";
  Deltas fixed;
  std::int64_t pieces = 0;
  std::set<std::int64_t> piece_codes;
  std::int64_t picks = 0;
  std::map<std::int64_t, std::set<std::int64_t>> pick_sizes;  // item → quantities a pick gives
  std::map<std::int64_t, std::int64_t> boxes;                 // choice boxes that may stay boxes
  for (const auto& member : j.Sent("MAIL")) {
    const std::string id = std::to_string(ReadInteger(json::string(member.key())).value_or(-1));
    const json::value* mail = stored.if_contains(id);
    if (mail == nullptr || !member.value().is_object()) {
      return fmt::format("takes the rewards of the mail {}, which the mailbox lacks", id);
    }
    const json::object& kept = mail->as_object();
    if (IntAt(kept, "OBTAIN_DT") != 0 || IntAt(member.value().as_object(), "OBTAIN_DT") == 0) {
      return fmt::format("takes the rewards of the mail {} a second time", id);
    }
    if (!MailOpen(kept, j.now())) {
      return fmt::format("takes the rewards of the expired mail {}", id);
    }
    const json::value* transaction = kept.if_contains("TRANSACTION_ID");
    if (bought &&
        (transaction == nullptr || !transaction->is_string() || transaction->as_string().empty())) {
      return fmt::format("logs the mail {} as a purchase, which it is not", id);
    }
    const json::value* rewards = kept.if_contains("REWARD");
    for (const json::value& reward :
         rewards != nullptr && rewards->is_array() ? rewards->as_array() : json::array()) {
      const std::int64_t code = IntAt(reward.as_object(), "ITEM_CODE");
      const std::int64_t qty = IntAt(reward.as_object(), "QTY");
      const kITEM_TYPE type = j.tables().ItemType(static_cast<int>(code));
      if (type == kITEM_TYPE::RandomPuzzle) {
        for (const PuzzleData& row : j.tables().puzzle) {
          if (row.INDEX == code) {
            for (int n = row.MIN; n < row.MAX; ++n) {
              piece_codes.insert(400 + n);
            }
          }
        }
        pieces += qty;
      } else if (const auto box = j.tables().select_items.find(static_cast<int>(code));
                 type == kITEM_TYPE::SelectItem && box != j.tables().select_items.end()) {
        picks += qty * box->second.SELECT_QTY;
        boxes[code] += qty;
        for (const Reward& pick : box->second.REWARD_LIST) {
          if (pick.TYPE == kREWARD_TYPE::Item) {
            pick_sizes[pick.ITEM_CODE].insert(pick.QTY);
          }
        }
      } else {
        Add(fixed, code, qty);
      }
    }
  }
  // What is left after the fixed rewards must be drawn pieces, picks, or unopened boxes.
  Deltas rest = j.deltas();
  for (const auto& [code, qty] : fixed) {
    Add(rest, code, -qty);
  }
  std::int64_t pieces_taken = 0;
  std::int64_t picks_taken = 0;
  for (const auto& [code, qty] : rest) {
    if (qty < 0) {
      return fmt::format("changes items by {}, more than the mails hold", Show(j.deltas()));
    }
    if (piece_codes.contains(code)) {
      pieces_taken += qty;
    } else if (boxes.contains(code) && qty <= boxes.at(code)) {
      picks_taken += qty * j.tables().select_items.at(static_cast<int>(code)).SELECT_QTY;
    } else if (const auto sizes = pick_sizes.find(code); sizes != pick_sizes.end()) {
      const std::int64_t size = *sizes->second.begin();
      picks_taken += size > 0 ? (qty + size - 1) / size : qty;
    } else {
      return fmt::format("takes {} of item {} from mails that do not hold it", qty, code);
    }
  }
  if (pieces_taken > pieces || picks_taken > picks) {
    return fmt::format("changes items by {}, more than the mails hold", Show(j.deltas()));
  }
  return std::nullopt;
}

// The mailbox without rewards: reading, deleting, taking mails that hold nothing.
Verdict Mailbox(Judge& j) {
  const json::object& stored = j.Stored("MAIL");
  for (const auto& member : j.Sent("MAIL")) {
    if (member.value().is_null()) {
      continue;
    }
    const std::string id = std::to_string(ReadInteger(json::string(member.key())).value_or(-1));
    const json::value* mail = stored.if_contains(id);
    if (mail == nullptr) {
      return fmt::format("adds the mail {}, which no rule of the game makes", id);
    }
    const json::object& change = member.value().as_object();
    for (const auto& field : change) {
      if (field.key() != "OPEN_DT" && field.key() != "OBTAIN_DT") {
        return fmt::format("changes {} of the mail {}", std::string(field.key()), id);
      }
    }
    const json::value* rewards = mail->as_object().if_contains("REWARD");
    const bool holds = rewards != nullptr && rewards->is_array() && !rewards->as_array().empty();
    if (IntAt(change, "OBTAIN_DT") != 0 && holds && IntAt(mail->as_object(), "OBTAIN_DT") == 0) {
      return fmt::format("marks the rewards of the mail {} taken without taking them", id);
    }
  }
  return std::nullopt;
}

// The board and day of the next daily reward, from the stored attendance.
Verdict Attendance(Judge& j) {
  const json::object& login = j.Stored("LOGIN_DATA");
  const json::object& sent = j.Sent("LOGIN_DATA");
  if (IntAt(login, "LOGIN_COMPENSATION_DT") != 1) {
    return std::string("takes the daily reward, which is not waiting");
  }
  const std::vector<AttendanceData>& boards = j.tables().attendance;
  const auto board_for = [&](std::int64_t completed) -> const AttendanceData* {
    for (const AttendanceData& board : boards) {
      if (board.ACTIVE_COUNT > completed) {
        return &board;
      }
    }
    for (const AttendanceData& board : boards) {
      if (board.ACTIVE_COUNT == 0) {
        return &board;
      }
    }
    return nullptr;
  };
  const std::int64_t completed = IntAt(login, "ATTENDANCE_COMPLETE_COUNT", -1);
  const std::int64_t last_day = IntAt(login, "LOGIN_COMPENSATION_DAY");
  const AttendanceData* board = board_for(completed);
  std::int64_t day = 1;
  if (board != nullptr && IntAt(login, "ATTENDANCE_INDEX") == board->INDEX) {
    if (last_day != 7) {
      day = last_day + 1;
    } else {
      board = board_for(completed + 1);
    }
  }
  if (board == nullptr) {
    return std::string("takes a daily reward, but no attendance board is in force");
  }
  if (IntAt(sent, "ATTENDANCE_INDEX") != board->INDEX ||
      IntAt(sent, "LOGIN_COMPENSATION_DAY") != day) {
    return fmt::format("takes day {} of board {}, the next reward is day {} of board {}",
                       IntAt(sent, "LOGIN_COMPENSATION_DAY"), IntAt(sent, "ATTENDANCE_INDEX"), day,
                       board->INDEX);
  }
  if (Verdict refused =
          j.RaisedByOne(IntAt(login, "LOGIN_COMPENSATION_COUNT"),
                        IntAt(sent, "LOGIN_COMPENSATION_COUNT"), "LOGIN_COMPENSATION_COUNT")) {
    return refused;
  }
  const std::int64_t sent_completed = IntAt(sent, "ATTENDANCE_COMPLETE_COUNT", completed);
  if (sent_completed != completed + (day == 1 ? 1 : 0)) {
    return fmt::format("sets ATTENDANCE_COMPLETE_COUNT to {}", sent_completed);
  }
  if (std::abs(IntAt(sent, "LOGIN_COMPENSATION_DT") - j.now()) > kClockSlackMs) {
    return std::string("stamps the daily reward with another time than now");
  }
  if (j.SentInt("PLAYER_ROULETTE_DATA", "ADVERTISE_COUNT") != 0 ||
      j.SentInt("SHOP_AD_COUNT") != 0) {
    return std::string("sets the day's advertisement counts to other than 0");
  }
  const auto reward = std::find_if(board->REWARD.begin(), board->REWARD.end(),
                                   [&](const AttendanceReward& r) { return r.ORDER == day; });
  if (reward == board->REWARD.end()) {
    return fmt::format("takes day {} of board {}, which has no reward that day", day, board->INDEX);
  }
  if (Verdict refused = j.Expect({{reward->ITEM_CODE, reward->QTY}})) {
    return refused;
  }
  // A choice box goes both into the items and into a mail to open it from.
  if (j.tables().ItemType(reward->ITEM_CODE) == kITEM_TYPE::SelectItem) {
    return OneMailOf(j, {{reward->ITEM_CODE, reward->QTY}}, "daily choice box");
  }
  return j.Sent("MAIL").empty() ? std::nullopt : Verdict("adds a mail to a daily reward");
}

std::int64_t Booked(const Judge& j, std::string_view key) {
  const json::object& book = j.Stored("ECONOMY");
  return IntAt(book, "DAY") == LocalDay(j.now(), j.context().tz_offset_ms) ? IntAt(book, key) : 0;
}

Verdict ClickerPrize(Judge& j) {
  const EconomyLimits& limits = j.context().limits;
  if (Booked(j, "CLICKER_COUNT") >= limits.clicker_prizes_per_day) {
    return fmt::format("takes more than {} clicker prizes a day", limits.clicker_prizes_per_day);
  }
  if (j.now() < IntAt(j.Stored("ECONOMY"), "CLICKER_DT") + limits.clicker_gap_ms) {
    return std::string("takes clicker prizes faster than the clicker offers them");
  }
  j.verdict().clicker_prize = true;
  for (const ClickerRewardData& row : j.tables().clicker) {
    if (!j.Expect({{row.REWARD.ITEM_CODE, row.REWARD.QTY}})) {
      return std::nullopt;
    }
    // The best grade's prize is worth ten times as much after an advertisement.
    if (row.GRADE == 3 && !j.Expect({{row.REWARD.ITEM_CODE, row.REWARD.QTY * 10}})) {
      return j.NeedsAdView();
    }
  }
  return fmt::format("takes {} from the clicker, which is not a prize of its table",
                     Show(j.deltas()));
}

Verdict Offerwall(Judge& j) {
  const std::int64_t rubies = j.deltas().contains(kRuby) ? j.deltas().at(kRuby) : 0;
  if (j.deltas().size() != 1 || rubies <= 0) {
    return fmt::format("credits {} from the offerwall, which only credits rubies",
                       Show(j.deltas()));
  }
  const std::int64_t cap = j.context().limits.free_charge_rubies_per_day;
  if (Booked(j, "FREE_CHARGE") + rubies > cap) {
    return fmt::format("credits more than {} offerwall rubies a day", cap);
  }
  std::int64_t reported = 0;
  for (const auto& offer : ObjectAt(j.Stored("ECONOMY"), "OFFERS")) {
    reported += offer.value().is_object() ? IntAt(offer.value().as_object(), "RUBIES") : 0;
  }
  if (rubies > reported) {
    return fmt::format("credits {} offerwall rubies where the offerwall reported {} not credited",
                       rubies, reported);
  }
  j.verdict().free_charge = rubies;
  return std::nullopt;
}

Verdict ClickerMail(Judge& j) {
  if (j.StoredInt("MINIGAME_COMPENSATION_COUNT") != 0 ||
      j.SentInt("MINIGAME_COMPENSATION_COUNT") != 1) {
    return std::string("mails the clicker's rubies a second time");
  }
  const std::vector<const json::object*> mails = j.NewMails();
  const json::value* reward = mails.size() == 1 ? mails.front()->if_contains("REWARD") : nullptr;
  if (reward == nullptr || !reward->is_array() || reward->as_array().size() != 1 ||
      j.Sent("MAIL").size() != 1) {
    return std::string("does not mail the clicker's rubies as one reward");
  }
  const json::object& entry = reward->as_array().front().as_object();
  const std::int64_t rubies = IntAt(entry, "QTY");
  const std::int64_t cap = j.context().limits.free_charge_rubies_per_day;
  if (IntAt(entry, "ITEM_CODE") != kRuby || rubies > cap) {
    return fmt::format("mails {} of item {} for the clicker, more than {} rubies", rubies,
                       IntAt(entry, "ITEM_CODE"), cap);
  }
  return std::nullopt;
}

Verdict HintUse(Judge& j) {
  if (Verdict refused =
          j.RaisedByOne(j.StoredInt("HINT_COUNT"), j.SentInt("HINT_COUNT"), "HINT_COUNT")) {
    return refused;
  }
  return j.Expect({{kHint, -1}});
}

Verdict Gift(Judge& j) {
  const json::object& favor = j.Sent("FAVOR_DATA");
  if (favor.size() != 1 || j.deltas().size() != 1 || j.deltas().begin()->second != -1) {
    return std::string("does not give one gift to one character");
  }
  const std::int64_t item = j.deltas().begin()->first;
  const std::int64_t character = ReadInteger(json::string(favor.begin()->key())).value_or(0);
  const auto gift = j.tables().gifts.find(static_cast<int>(item));
  if (gift == j.tables().gifts.end() ||
      j.tables().ItemType(static_cast<int>(item)) != kITEM_TYPE::Gift) {
    return fmt::format("gives the item {}, which is not a gift", item);
  }
  const auto& targets = gift->second.TARGET;
  if (std::none_of(targets.begin(), targets.end(),
                   [&](const CharCode& c) { return c.CHAR_CODE == character; })) {
    return fmt::format("gives the gift {} to character {}, who does not take it", item, character);
  }
  const json::object& stored = ObjectAt(j.Stored("FAVOR_DATA"), std::to_string(character));
  if (ListHas(ObjectAt(stored, "GIFT_LIST"), item)) {
    return fmt::format("gives the gift {} to character {} a second time", item, character);
  }
  const json::object& sent = favor.begin()->value().as_object();
  const json::object& gifts = ObjectAt(sent, "GIFT_LIST");
  if (gifts.size() != 1 || IntOf(gifts.begin()->value()) != item) {
    return std::string("lists other gifts than the one given");
  }
  if (IntAt(sent, "MIN") != j.Favor(character) + gift->second.FAVOR) {
    return fmt::format("sets the favor of character {} to {}, the gift gives {}", character,
                       IntAt(sent, "MIN"), j.Favor(character) + gift->second.FAVOR);
  }
  if (Verdict refused =
          j.RaisedByOne(j.StoredInt("GIFT_COUNT"), j.SentInt("GIFT_COUNT"), "GIFT_COUNT")) {
    return refused;
  }
  return PuzzleGrant(
      j,
      [&](int episode) {
        const DirectionSEQData* row = j.tables().Episode(episode);
        return row != nullptr && row->TYPE == static_cast<int>(kEPISODE::GIFT);
      },
      true);
}

// Unlocking an episode outside the main line for its price.
Verdict UnlockEpisode(Judge& j, kEPISODE kind) {
  const std::optional<std::int64_t> episode = j.Appended("PURCHASE_EPIOSDE");
  const DirectionSEQData* row = episode ? j.tables().Episode(static_cast<int>(*episode)) : nullptr;
  if (row == nullptr || row->TYPE != static_cast<int>(kind) || row->PAY.IsEmpty()) {
    return std::string("unlocks an episode that is not for sale");
  }
  if (ListHas(ObjectAt(j.Episode(), "PURCHASE_EPIOSDE"), *episode)) {
    return fmt::format("unlocks the episode {} a second time", *episode);
  }
  if (!ConditionsHold(j, *row)) {
    return fmt::format("unlocks the episode {}, whose conditions do not hold", *episode);
  }
  if (kind == kEPISODE::SPECIAL &&
      j.SentInt("PLAYER_EPISODE_DATA", "DIRECTION_INDEX") != *episode) {
    return std::string("enters another episode than the one unlocked");
  }
  return j.Expect({{row->PAY.NEED_ITEM, -row->PAY.NEED_QTY}});
}

Verdict SpecialEpisode(Judge& j) {
  return UnlockEpisode(j, kEPISODE::SPECIAL);
}
Verdict MemoryEpisode(Judge& j) {
  return UnlockEpisode(j, kEPISODE::MEMORY);
}

Verdict Quest(Judge& j) {
  if (j.StoredInt("QUEST_CLEAR_COUNT") != 0 || j.SentInt("QUEST_CLEAR_COUNT") != 1) {
    return std::string("takes the quest reward a second time");
  }
  const bool done =
      IntAt(j.Episode(), "ENDING_COUNT") > 0 || j.Value(kQuestGoalEpisode) < j.CurrentEpisode();
  if (!done) {
    return std::string("takes the quest reward before the quest is done");
  }
  return j.Expect({{j.Value(kQuestItem), j.Value(kQuestQty)}});
}

// The illustration an index names is owned: the third digit is the character, the next two the
// image.
bool OwnsIllustration(const Judge& j, std::int64_t index) {
  const std::string digits = std::to_string(index);
  if (digits.size() < 5) {
    return false;
  }
  const json::object& images = ObjectAt(j.Stored("ILLUST_DATA"), digits.substr(2, 1));
  return images.contains(digits.substr(3, 2));
}

// The one illustration a share records, and whether it was shared before.
Verdict SharedIllustration(const Judge& j, std::int64_t& index, bool& shared_before) {
  const json::object* entries = nullptr;
  for (std::string_view section : kSharedSections) {
    if (j.SentValue(section) != nullptr) {
      if (entries != nullptr) {
        return std::string("shares to more than one target at once");
      }
      entries = &j.Sent(section);
    }
  }
  if (entries == nullptr || entries->size() != 1) {
    return std::string("does not share exactly one illustration");
  }
  index = IntOf(entries->begin()->value());
  if (!OwnsIllustration(j, index)) {
    return fmt::format("shares the illustration {}, which the player does not own", index);
  }
  shared_before = std::any_of(kSharedSections.begin(), kSharedSections.end(),
                              [&](std::string_view s) { return ListHas(j.Stored(s), index); });
  return std::nullopt;
}

Verdict ShareReward(Judge& j) {
  std::int64_t index = 0;
  bool shared_before = false;
  if (Verdict refused = SharedIllustration(j, index, shared_before)) {
    return refused;
  }
  if (shared_before) {
    return fmt::format("takes the share reward of the illustration {} a second time", index);
  }
  return j.Expect({{kRuby, j.Value(kShareRubies)}});
}

Verdict Share(Judge& j) {
  std::int64_t index = 0;
  bool shared_before = false;
  if (Verdict refused = SharedIllustration(j, index, shared_before)) {
    return refused;
  }
  return shared_before ? std::nullopt
                       : Verdict("shares an illustration for the first time without its reward");
}

// Buying an outfit, or trading a second copy back.
Verdict Clothes(Judge& j, std::int64_t outfit_change) {
  for (const auto& [code, qty] : j.deltas()) {
    const auto row = j.tables().clothes.find(static_cast<int>(code));
    if (row == j.tables().clothes.end() || qty != outfit_change) {
      continue;
    }
    if (outfit_change > 0 && (row->second.DEFAULT == 1 || j.Owned(code) != 0)) {
      return fmt::format("buys the outfit {}, which the player has", code);
    }
    if (outfit_change < 0 && j.Owned(code) < 2) {
      return fmt::format("trades back the outfit {}, which the player has no second of", code);
    }
    Deltas expected{{code, outfit_change}};
    Add(expected, row->second.NEED_ITEM, -outfit_change * row->second.NEED_QTY);
    return j.Expect(expected);
  }
  return fmt::format("changes items by {}, which is no outfit of the closet", Show(j.deltas()));
}

Verdict ClothesPurchase(Judge& j) {
  return Clothes(j, 1);
}
Verdict ClothesOverlap(Judge& j) {
  return Clothes(j, -1);
}

std::int64_t OutfitFavor(const Judge& j, std::int64_t outfit) {
  const auto row = j.tables().clothes.find(static_cast<int>(outfit));
  return row != j.tables().clothes.end() ? row->second.REWARD.QTY : 0;
}

Verdict Outfit(Judge& j) {
  const std::int64_t outfit = j.SentInt("PLAYER_CLOTHES");
  const auto row = j.tables().clothes.find(static_cast<int>(outfit));
  if (row == j.tables().clothes.end() || (row->second.DEFAULT != 1 && j.Owned(outfit) < 1)) {
    return fmt::format("wears the outfit {}, which the player does not own", outfit);
  }
  const std::int64_t change =
      OutfitFavor(j, outfit) - OutfitFavor(j, j.StoredInt("PLAYER_CLOTHES"));
  std::map<std::int64_t, std::int64_t> expected;
  if (change != 0) {
    for (std::int64_t character : kCharacters) {
      expected[character] = j.Favor(character) + change;
    }
  }
  return ExpectFavor(j, expected);
}

Verdict MainEpisodeReward(Judge& j) {
  if (!BoolAt(j.Episode(), "IS_EPISODE_REWARD") ||
      BoolAt(j.Sent("PLAYER_EPISODE_DATA"), "IS_EPISODE_REWARD")) {
    return std::string("takes a main-episode reward that is not waiting");
  }
  const std::int64_t taken = IntAt(j.Episode(), "REWARD_COUNT");
  if (Verdict refused =
          j.RaisedByOne(taken, j.SentInt("PLAYER_EPISODE_DATA", "REWARD_COUNT"), "REWARD_COUNT")) {
    return refused;
  }
  const std::int64_t step = taken < 0 ? 0 : taken % 5;
  return j.Expect({{step % 2 == 0 ? kRuby : kGold,
                    j.Value(kEpisodeRewardValues[static_cast<std::size_t>(step)])}});
}

Verdict PuzzleExchange(Judge& j) {
  std::int64_t duplicates = 0;
  for (std::int64_t piece = kFirstPiece; piece <= kLastPiece; ++piece) {
    duplicates += std::max<std::int64_t>(0, j.Owned(piece) - 1);
  }
  const std::int64_t exchanges = j.StoredInt("PUZZLE_REWARD_COUNT");
  const std::int64_t per_exchange = j.Value(kPuzzleExchangePieces);
  if (per_exchange <= 0 || duplicates - per_exchange * exchanges < per_exchange) {
    return fmt::format("exchanges puzzle pieces without {} spare ones", per_exchange);
  }
  if (Verdict refused =
          j.RaisedByOne(exchanges, j.SentInt("PUZZLE_REWARD_COUNT"), "PUZZLE_REWARD_COUNT")) {
    return refused;
  }
  return j.Expect({{kRuby, j.Value(kPuzzleExchangeRubies)}});
}

Verdict PuzzleComplete(Judge& j) {
  for (std::int64_t piece = kFirstPiece; piece <= kLastPiece; ++piece) {
    if (j.Owned(piece) < 1) {
      return fmt::format("completes the puzzle without the piece {}", piece);
    }
  }
  if (j.StoredBool("PUZZLE_COMPLETE")) {
    return std::string("takes the puzzle's reward a second time");
  }
  Deltas expected;
  if (!j.tables().puzzle_rewards.empty()) {
    for (const RewardData& reward : j.tables().puzzle_rewards.front().REWARD) {
      Add(expected, reward.ITEM_CODE, reward.QTY);
    }
  }
  return j.Expect(expected);
}

// Requests whose fields the structure check bounds and no rule of the economy moves.
Verdict Allowed(Judge&) {
  return std::nullopt;
}

Verdict EnterEpisode(Judge& j) {
  const std::int64_t episode = j.SentInt("PLAYER_EPISODE_DATA", "DIRECTION_INDEX");
  const DirectionSEQData* row = j.tables().Episode(static_cast<int>(episode));
  if (row == nullptr) {
    return fmt::format("enters the episode {}, which the episode table lacks", episode);
  }
  const bool for_sale = row->TYPE == static_cast<int>(kEPISODE::SPECIAL) ||
                        row->TYPE == static_cast<int>(kEPISODE::MEMORY);
  if (for_sale && !row->PAY.IsEmpty() &&
      !ListHas(ObjectAt(j.Episode(), "PURCHASE_EPIOSDE"), episode)) {
    return fmt::format("enters the episode {} without unlocking it", episode);
  }
  const json::value* choices = j.Sent("PLAYER_EPISODE_DATA").if_contains("CHOICE_SELECT");
  return choices == nullptr || choices->is_null() ? std::nullopt
                                                  : Verdict("enters an episode with choices made");
}

// The saved choices of the episode left are the choices stored for it.
Verdict SavedChoices(const Judge& j, std::int64_t episode) {
  const json::object& saved = ObjectAt(j.Sent("PLAYER_EPISODE_DATA"), "SELECT_DATA");
  if (saved.size() != 1 || ReadInteger(json::string(saved.begin()->key())) != episode) {
    return fmt::format("saves choices for another episode than {}", episode);
  }
  if (ListValues(saved.begin()->value().as_object()) !=
      ListValues(ObjectAt(j.Episode(), "CHOICE_SELECT"))) {
    return std::string("saves other choices than the ones made");
  }
  return std::nullopt;
}

Verdict NextEpisode(const Judge& j) {
  const std::int64_t next = j.SentInt("PLAYER_EPISODE_DATA", "DIRECTION_INDEX");
  return j.tables().Episode(static_cast<int>(next)) != nullptr
             ? std::nullopt
             : Verdict(
                   fmt::format("moves on to the episode {}, which the episode table lacks", next));
}

Verdict EpisodeCompletion(Judge& j) {
  const std::int64_t current = j.CurrentEpisode();
  const DirectionSEQData* row = j.tables().Episode(static_cast<int>(current));
  if (row == nullptr || row->TYPE == static_cast<int>(kEPISODE::ENDING)) {
    return fmt::format("completes the episode {} as a story episode", current);
  }
  const auto played = [&](int episode) { return episode == current; };
  for (Verdict refused : {SavedChoices(j, current), NextEpisode(j), Illustrations(j, played)}) {
    if (refused) {
      return refused;
    }
  }
  if (Verdict refused = j.RaisedByOne(IntAt(j.Episode(), "CLEAR_EPISODE_COUNT"),
                                      j.SentInt("PLAYER_EPISODE_DATA", "CLEAR_EPISODE_COUNT"),
                                      "CLEAR_EPISODE_COUNT")) {
    return refused;
  }
  if (BoolAt(j.Sent("PLAYER_EPISODE_DATA"), "IS_EPISODE_REWARD") &&
      row->TYPE != static_cast<int>(kEPISODE::MAIN)) {
    return std::string("earns a main-episode reward outside the main story");
  }
  const json::object& critical = ObjectAt(j.Sent("PLAYER_EPISODE_DATA"), "CLEAR_CRITICAL");
  if (!critical.empty()) {
    const json::value& passed = critical.begin()->value();
    if (critical.size() != 1 || row->TYPE != static_cast<int>(kEPISODE::CRITICAL) ||
        ReadInteger(json::string(critical.begin()->key())) != current || !passed.is_bool() ||
        passed.as_bool() != !row->IF.empty()) {
      return std::string("records a critical episode other than the one played");
    }
  }
  return PuzzleGrant(
      j, [&](int episode) { return episode == current; }, true);
}

Verdict Ending(Judge& j) {
  const std::int64_t current = j.CurrentEpisode();
  const DirectionSEQData* row = j.tables().Episode(static_cast<int>(current));
  if (row == nullptr || row->TYPE != static_cast<int>(kEPISODE::ENDING)) {
    return fmt::format("reaches an ending from the episode {}, which is none", current);
  }
  const json::object& fragment = j.Sent("PLAYER_EPISODE_DATA");
  const json::object& endings = ObjectAt(fragment, "CLEAR_ENDINGS");
  const bool cleared_before = ListHas(ObjectAt(j.Episode(), "CLEAR_ENDINGS"), current);
  if (fragment.contains("CLEAR_ENDINGS") &&
      (endings.size() != 1 || IntOf(endings.begin()->value()) != current || cleared_before)) {
    return std::string("records another ending than the one reached, or one reached before");
  }
  if (Verdict refused = j.RaisedByOne(IntAt(j.Episode(), "ENDING_COUNT"),
                                      IntAt(fragment, "ENDING_COUNT"), "ENDING_COUNT")) {
    return refused;
  }
  const json::value* favor = j.SentValue("FAVOR_DATA");
  if (IntAt(fragment, "CLEAR_EPISODE_COUNT", -1) != 0 || favor == nullptr || !favor->is_null() ||
      j.SentInt("PLAYER_CLOTHES") != kDefaultClothes) {
    return std::string("does not start the story over as an ending does");
  }
  const auto played = [&](int episode) { return episode == current; };
  for (Verdict refused :
       {NextEpisode(j), Illustrations(j, played), PuzzleGrant(j, played, false)}) {
    if (refused) {
      return refused;
    }
  }
  Deltas rewards;
  for (const Reward& reward : row->REWARD) {
    Add(rewards, reward.ITEM_CODE, reward.QTY);
  }
  const json::object& piece = j.Sent("PUZZLE_REWARD");
  if (!piece.empty()) {
    const std::int64_t code = ReadInteger(json::string(piece.begin()->key())).value_or(0);
    if (!rewards.contains(code)) {
      Add(rewards, code, 1);
    }
  }
  return OneMailOf(j, rewards, "ending reward");
}

Verdict Illustration(Judge& j) {
  const auto aside = [&](int episode) { return PlayableAside(j, episode); };
  if (Verdict refused = Illustrations(j, aside)) {
    return refused;
  }
  return PuzzleGrant(j, aside, true);
}

Verdict PuzzleGrantAlone(Judge& j) {
  return PuzzleGrant(
      j, [&](int episode) { return PlayableAside(j, episode); }, true);
}

Verdict StoryReset(Judge& j) {
  const json::object& fragment = j.Sent("PLAYER_EPISODE_DATA");
  const json::value* favor = j.SentValue("FAVOR_DATA");
  const bool reset = IntAt(fragment, "DIRECTION_INDEX") == kPrologueEpisode &&
                     IntAt(fragment, "CLEAR_EPISODE_COUNT", -1) == 0 &&
                     IntAt(fragment, "LAST_INDEX", -1) == 0 && favor != nullptr &&
                     favor->is_null() && j.SentInt("PLAYER_CLOTHES") == kDefaultClothes;
  for (std::string_view cleared : {"CHOICE_SELECT", "CLEAR_CRITICAL"}) {
    const json::value* value = fragment.if_contains(cleared);
    if (value != nullptr && !value->is_null()) {
      return std::string("keeps progress in a story reset");
    }
  }
  return reset ? std::nullopt : Verdict("is not the story reset");
}

Verdict Tutorial(Judge& j) {
  const json::object& fragment = j.Sent("PLAYER_EPISODE_DATA");
  if (fragment.empty()) {
    return std::nullopt;
  }
  // The critical-episode tutorial moves the story to its episode, once.
  const bool critical =
      std::any_of(j.Sent("TUTORIAL_DATA").begin(), j.Sent("TUTORIAL_DATA").end(),
                  [](const auto& m) { return IntOf(m.value()) == kCriticalTutorial; });
  if (!critical || ListHas(j.Stored("TUTORIAL_DATA"), kCriticalTutorial) ||
      IntAt(fragment, "DIRECTION_INDEX") != kCriticalTutorialEpisode) {
    return std::string("moves the story with a tutorial other than the critical episode's first");
  }
  const json::value* choices = fragment.if_contains("CHOICE_SELECT");
  return choices == nullptr || choices->is_null() ? std::nullopt
                                                  : Verdict("enters an episode with choices made");
}

Verdict Review(Judge& j) {
  return j.SentInt("REVIEW_COUNT") == 1 ? std::nullopt
                                        : Verdict("sets REVIEW_COUNT to other than 1");
}

// Every element of the document a packet can touch, as "KEY" or "SECTION.FIELD" for the
// records whose fields the rules tell apart.
using Paths = std::set<std::string, std::less<>>;

Paths Touched(const json::object& packet) {
  static constexpr std::array<std::string_view, 4> kRecords = {
      "PLAYER_EPISODE_DATA", "EXPLORE_DATA", "LOGIN_DATA", "PLAYER_ROULETTE_DATA"};
  Paths paths;
  for (const auto& member : packet) {
    const std::string_view key = member.key();
    if (key == "LOG") {
      continue;
    }
    if (std::find(kRecords.begin(), kRecords.end(), key) != kRecords.end() &&
        member.value().is_object()) {
      for (const auto& field : member.value().as_object()) {
        paths.insert(fmt::format("{}.{}", key, std::string_view(field.key())));
      }
    } else {
      paths.emplace(key);
    }
  }
  return paths;
}

struct Rule {
  std::string_view request;
  std::vector<std::string_view> reasons;   // LOG reasons; empty for packets without a log
  std::vector<std::string_view> required;  // paths the packet must touch
  std::vector<std::string_view> optional;  // further paths it may touch
  Verdict (*check)(Judge&);
  bool needs_tables = true;
};

#define PED "PLAYER_EPISODE_DATA."
#define EXP "EXPLORE_DATA."
#define LOGIN "LOGIN_DATA."

// Every request of the game, the packet it sends and its rule. A packet is the first request
// whose reason matches and whose required paths it touches, touching nothing beyond them and its
// optional paths. Requests with more required paths come before those they include.
const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      // Requests with an item log, by its reason.
      {"shop_purchase", {"SHOP"}, {"PURCHASE", "ITEM_DATA"}, {}, ShopPurchase},
      {"follow_reward", {"SNS_SUBSCRIBE"}, {"PURCHASE", "ITEM_DATA"}, {}, Subscribe},
      {"shop_ad", {"ADVERTISE"}, {"SHOP_AD_COUNT", "ITEM_DATA"}, {"SHOP_AD_DT"}, ShopAd},
      {"roulette_ad",
       {"ADVERTISE"},
       {"PLAYER_ROULETTE_DATA.ADVERTISE_COUNT", "ITEM_DATA"},
       {"PLAYER_ROULETTE_DATA.ADVERTISE_LAST_ENDTIME"},
       RouletteAd},
      {"roulette_spin", {"ROULETTE_REWARD"}, {"ITEM_DATA"}, {}, RouletteSpin},
      {"explore_place_change",
       {"EXPLORE_PLACE_CHANGE"},
       {EXP "EXPLORE_PLACE", "ITEM_DATA"},
       {},
       ExplorePlaceChange},
      {"explore_shorten",
       {"EXPLORE_SUCCESS_BUTTON"},
       {EXP "EXPLORE_REDT", "ITEM_DATA"},
       {EXP "EXPLORE_AD_REDT"},
       ExploreShorten},
      {"explore_reward",
       {"EXPLORE_SUCCESS"},
       {EXP "IS_EXPLORE", EXP "EXPLORE_COUNT", "ITEM_DATA"},
       {EXP "EXPLORE_PLACE"},
       ExploreReward},
      {"choice_with_items",
       {"SELECT"},
       {PED "CHOICE_SELECT", "ITEM_DATA"},
       {PED "PURCHASE_SELECT", PED "LAST_INDEX", "FAVOR_DATA"},
       Choice},
      {"mail_rewards", {"MAIL"}, {"MAIL", "ITEM_DATA"}, {}, MailRewards},
      {"mail_purchase", {"INAPP"}, {"MAIL", "ITEM_DATA"}, {}, MailRewards},
      {"attendance",
       {"ATTENDANCE"},
       {LOGIN "LOGIN_COMPENSATION_DT", LOGIN "ATTENDANCE_INDEX", LOGIN "LOGIN_COMPENSATION_DAY",
        LOGIN "LOGIN_COMPENSATION_COUNT", "ITEM_DATA"},
       {LOGIN "ATTENDANCE_COMPLETE_COUNT", "PLAYER_ROULETTE_DATA.ADVERTISE_COUNT", "SHOP_AD_COUNT",
        "MAIL"},
       Attendance},
      {"clicker_prize", {"CLICKER"}, {"ITEM_DATA"}, {}, ClickerPrize},
      {"offerwall", {"FREE_CHARGE"}, {"ITEM_DATA"}, {}, Offerwall, false},
      {"hint", {"HINT"}, {"HINT_COUNT", "ITEM_DATA"}, {}, HintUse},
      {"gift",
       {"GIFT"},
       {"FAVOR_DATA", "GIFT_COUNT", "ITEM_DATA"},
       {"MAIL", "PUZZLE_REWARD"},
       Gift},
      {"special_episode",
       {"SPECIAL_EPISODE"},
       {PED "PURCHASE_EPIOSDE", PED "DIRECTION_INDEX", "ITEM_DATA"},
       {PED "LAST_INDEX"},
       SpecialEpisode},
      {"memory_episode",
       {"MEMORY_EPISODE"},
       {PED "PURCHASE_EPIOSDE", "ITEM_DATA"},
       {},
       MemoryEpisode},
      {"quest", {"QUEST"}, {"QUEST_CLEAR_COUNT", "ITEM_DATA"}, {}, Quest},
      {"share_reward",
       {"SNS_SHARE"},
       {"ITEM_DATA"},
       {"SHARED_TWITTER", "SHARED_FACEBOOK", "SHARED_INSTAGRAM"},
       ShareReward},
      {"outfit_purchase", {"CLOTHES_PURCHASE"}, {"ITEM_DATA"}, {}, ClothesPurchase},
      {"outfit_trade_back", {"CLOTHES_OVERLAP"}, {"ITEM_DATA"}, {}, ClothesOverlap},
      {"main_episode_reward",
       {"MAIN_EPISODE_REWARD"},
       {PED "REWARD_COUNT", "ITEM_DATA"},
       {PED "IS_EPISODE_REWARD"},
       MainEpisodeReward},
      {"puzzle_exchange",
       {"PUZZLE_EXCHANGE"},
       {"PUZZLE_REWARD_COUNT", "ITEM_DATA"},
       {},
       PuzzleExchange},
      {"puzzle_complete",
       {"PUZZLE_COMPLETE"},
       {"PUZZLE_COMPLETE", "ITEM_DATA"},
       {},
       PuzzleComplete},
      // Requests without an item log, by the keys they touch.
      {"clicker_mail", {}, {"MINIGAME_COMPENSATION_COUNT", "MAIL"}, {}, ClickerMail},
      {"mailbox", {}, {"MAIL"}, {}, Mailbox, false},
      {"explore_start", {}, {EXP "IS_EXPLORE", EXP "EXPLORE_REDT"}, {}, ExploreStart},
      {"explore_ad",
       {},
       {EXP "EXPLORE_AD_REDT"},
       {EXP "EXPLORE_REDT", EXP "EXPLORE_PLACE"},
       ExploreAd},
      {"explore_place", {}, {EXP "EXPLORE_PLACE"}, {}, ExplorePlace},
      {"ending",
       {},
       {PED "ENDING_COUNT", "FAVOR_DATA", "PLAYER_CLOTHES", "MAIL"},
       {PED "DIRECTION_INDEX", PED "CHOICE_SELECT", PED "LAST_INDEX", PED "CLEAR_ENDINGS",
        PED "CLEAR_CRITICAL", PED "CLEAR_EPISODE_COUNT", "ILLUST_DATA", "PUZZLE_REWARD"},
       Ending},
      {"story_reset",
       {},
       {PED "DIRECTION_INDEX", PED "CLEAR_EPISODE_COUNT", "FAVOR_DATA", "PLAYER_CLOTHES"},
       {PED "CHOICE_SELECT", PED "CLEAR_CRITICAL", PED "LAST_INDEX"},
       StoryReset},
      {"episode_completion",
       {},
       {PED "DIRECTION_INDEX", PED "CLEAR_EPISODE_COUNT", PED "SELECT_DATA"},
       {PED "CHOICE_SELECT", PED "LAST_INDEX", PED "IS_EPISODE_REWARD", PED "CLEAR_CRITICAL",
        "ILLUST_DATA", "MAIL", "PUZZLE_REWARD"},
       EpisodeCompletion},
      {"tutorial",
       {},
       {"TUTORIAL_DATA"},
       {PED "DIRECTION_INDEX", PED "CHOICE_SELECT", PED "LAST_INDEX"},
       Tutorial,
       false},
      {"enter_episode",
       {},
       {PED "DIRECTION_INDEX"},
       {PED "CHOICE_SELECT", PED "LAST_INDEX"},
       EnterEpisode},
      {"choice", {}, {PED "CHOICE_SELECT"}, {PED "LAST_INDEX", "FAVOR_DATA"}, Choice},
      {"player_name", {}, {PED "PLAYER_NAME"}, {PED "LAST_INDEX"}, Allowed, false},
      {"position", {}, {PED "LAST_INDEX"}, {}, Allowed, false},
      {"illustration", {}, {"ILLUST_DATA"}, {"MAIL", "PUZZLE_REWARD"}, Illustration},
      {"puzzle_grant", {}, {"PUZZLE_REWARD", "MAIL"}, {}, PuzzleGrantAlone},
      {"share", {}, {}, {"SHARED_TWITTER", "SHARED_FACEBOOK", "SHARED_INSTAGRAM"}, Share},
      {"outfit", {}, {"PLAYER_CLOTHES"}, {"FAVOR_DATA"}, Outfit},
      {"review", {}, {"REVIEW_COUNT"}, {}, Review, false},
      {"advertising_id", {}, {"ADID"}, {"IDFA"}, Allowed, false},
      {"push_token", {}, {"PUSH_TOKEN"}, {}, Allowed, false},
  };
  return rules;
}

#undef PED
#undef EXP
#undef LOGIN

bool Matches(const Rule& rule, const Paths& touched) {
  const auto listed = [&](const std::string& path) {
    return std::find(rule.required.begin(), rule.required.end(), path) != rule.required.end() ||
           std::find(rule.optional.begin(), rule.optional.end(), path) != rule.optional.end();
  };
  return !touched.empty() &&
         std::all_of(rule.required.begin(), rule.required.end(),
                     [&](std::string_view path) { return touched.contains(path); }) &&
         std::all_of(touched.begin(), touched.end(), listed);
}

}  // namespace

namespace {

// Items are those of the item table, and the log speaks only of the items the packet changes:
// neither can grow the document with codes the game has no use for.
Verdict KnownItems(const json::object& packet, const EconomyContext& context) {
  const json::object& items = ObjectAt(packet, "ITEM_DATA");
  for (const auto& member : items) {
    const std::int64_t code = ReadInteger(json::string(member.key())).value_or(0);
    if (code != 0 && !context.tables->item_types.empty() &&
        context.tables->ItemType(static_cast<int>(code)) == kITEM_TYPE::None) {
      return fmt::format("changes the item {}, which the item table lacks", code);
    }
  }
  for (const auto& member : ObjectAt(packet, "LOG")) {
    if (member.key() != "USED" && member.key() != "MAIL" && !member.value().is_null() &&
        !items.contains(member.key())) {
      return fmt::format("logs a change of the item {}, which it does not make",
                         std::string_view(member.key()));
    }
  }
  return std::nullopt;
}

// Adding a member may move every member of an object, so each section is looked up again after
// its siblings are made.
json::object& SectionOf(json::object& parent, std::string_view key) {
  json::value& section = parent[key];
  if (!section.is_object()) {
    section = json::object();
  }
  return section.as_object();
}

// The purchase times of a shop row count against its cap; a row without one keeps its last.
void KeepPurchasesThatCount(json::object& document, const EconomyContext& context) {
  for (auto& row : SectionOf(document, "PURCHASE")) {
    if (!row.value().is_object()) {
      continue;
    }
    json::object& times = row.value().as_object();
    std::size_t keep = 1;
    if (context.tables != nullptr) {
      const auto shop = context.tables->shop.find(
          static_cast<int>(ReadInteger(json::string(row.key())).value_or(0)));
      if (shop != context.tables->shop.end() && shop->second.MAX_PURCHASE > 0) {
        keep = static_cast<std::size_t>(shop->second.MAX_PURCHASE);
      }
    }
    while (times.size() > keep) {
      times.erase(std::min_element(times.begin(), times.end(), [](const auto& a, const auto& b) {
        return ReadInteger(json::string(a.key())) < ReadInteger(json::string(b.key()));
      }));
    }
  }
}

// Removes the oldest mails whose rewards were taken until at most `most` are left.
void DropTakenMails(json::object& mails, std::size_t most) {
  std::vector<std::pair<std::int64_t, std::string>> taken;
  for (const auto& mail : mails) {
    if (mail.value().is_object() && IntAt(mail.value().as_object(), "OBTAIN_DT") != 0) {
      taken.emplace_back(IntAt(mail.value().as_object(), "MAIL_ID"), std::string(mail.key()));
    }
  }
  std::sort(taken.begin(), taken.end());
  for (const auto& [id, key] : taken) {
    if (mails.size() <= most) {
      break;
    }
    mails.erase(key);
  }
}

// A new mail needs room in the mailbox: taken mails make room, others do not.
Verdict RoomForMails(const json::object& document, const json::object& packet) {
  const json::object& stored = ObjectAt(document, "MAIL");
  std::size_t added = 0;
  for (const auto& mail : ObjectAt(packet, "MAIL")) {
    const std::string id = std::to_string(ReadInteger(json::string(mail.key())).value_or(-1));
    added += mail.value().is_object() && !stored.contains(id) ? 1 : 0;
  }
  if (added == 0 || stored.size() + added <= kMostMails) {
    return std::nullopt;
  }
  const std::size_t waiting =
      static_cast<std::size_t>(std::count_if(stored.begin(), stored.end(), [](const auto& mail) {
        return !mail.value().is_object() || IntAt(mail.value().as_object(), "OBTAIN_DT") == 0;
      }));
  return waiting + added <= kMostMails
             ? std::nullopt
             : Verdict(fmt::format("adds a mail to a mailbox of {} mails waiting", waiting));
}

// Views older than a reward may use them are forgotten.
void DropStaleViews(json::object& views, std::int64_t now_ms) {
  std::vector<std::string> stale;
  for (const auto& view : views) {
    if (IntOf(view.value()) + kAdViewLifetimeMs < now_ms) {
      stale.emplace_back(view.key());
    }
  }
  for (const std::string& key : stale) {
    views.erase(key);
  }
}

std::int64_t OfferTime(const json::value& offer) {
  return offer.is_object() ? IntAt(offer.as_object(), "AT") : 0;
}

// Takes a credit from the offers, oldest first; an offer credited in part keeps what is left.
void UseOffers(json::object& offers, std::int64_t rubies) {
  while (rubies > 0 && !offers.empty()) {
    const auto oldest = std::min_element(
        offers.begin(), offers.end(),
        [](const auto& a, const auto& b) { return OfferTime(a.value()) < OfferTime(b.value()); });
    const std::int64_t worth =
        oldest->value().is_object() ? IntAt(oldest->value().as_object(), "RUBIES") : 0;
    if (worth > rubies) {
      oldest->value().as_object()["RUBIES"] = worth - rubies;
      return;
    }
    rubies -= worth;
    offers.erase(oldest);
  }
}

}  // namespace

EconomyVerdict JudgePacket(const json::object& document, const json::object& packet,
                           const EconomyContext& context) {
  EconomyVerdict verdict{"unknown", std::nullopt};
  const json::object& log = ObjectAt(packet, "LOG");
  const json::value* used = log.if_contains("USED");
  const std::string_view reason = used != nullptr && used->is_string()
                                      ? std::string_view(used->as_string())
                                      : std::string_view();
  if (reason.empty() && !log.empty()) {
    verdict.refusal = "logs item changes without a reason";
    return verdict;
  }
  const Paths touched = Touched(packet);
  const std::vector<Rule>& rules = Rules();
  const auto rule = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) {
    const bool reason_matches =
        reason.empty() ? r.reasons.empty()
                       : std::find(r.reasons.begin(), r.reasons.end(), reason) != r.reasons.end();
    return reason_matches && Matches(r, touched);
  });
  if (rule == rules.end()) {
    std::string keys;
    for (const std::string& path : touched) {
      keys += (keys.empty() ? "" : ", ") + path;
    }
    verdict.refusal = fmt::format("is no request of the game ({}{}{})",
                                  reason.empty() ? "" : reason, reason.empty() ? "" : ": ", keys);
    return verdict;
  }
  verdict.request = std::string(rule->request);
  if (rule->needs_tables && context.tables == nullptr) {
    verdict.refusal = "cannot be judged: no content tables are in service";
    return verdict;
  }
  static const ContentTables kNoTables;
  EconomyContext judged = context;
  if (judged.tables == nullptr) {
    judged.tables = &kNoTables;
  }
  if (Verdict refused = RoomForMails(document, packet)) {
    verdict.refusal = refused;
    return verdict;
  }
  if (Verdict refused = KnownItems(packet, judged)) {
    verdict.refusal = refused;
    return verdict;
  }
  Judge judge(document, packet, judged, verdict);
  verdict.refusal = rule->check(judge);
  return verdict;
}

void BookPacket(json::object& document, const EconomyVerdict& verdict,
                const EconomyContext& context) {
  if (verdict.request == "shop_purchase" || verdict.request == "follow_reward") {
    KeepPurchasesThatCount(document, context);
  }
  if (ObjectAt(document, "MAIL").size() > kMostMails) {
    DropTakenMails(SectionOf(document, "MAIL"), kMostMails);
  }
  if (!verdict.uses_ad_view && verdict.free_charge == 0 && !verdict.clicker_prize) {
    return;
  }
  json::value& section = document["ECONOMY"];
  if (!section.is_object()) {
    section = json::object();
  }
  json::object& book = section.as_object();
  const std::int64_t today = LocalDay(context.now_ms, context.tz_offset_ms);
  if (IntAt(book, "DAY") != today) {
    book["DAY"] = today;
    book["FREE_CHARGE"] = 0;
    book["CLICKER_COUNT"] = 0;
  }
  if (verdict.uses_ad_view) {
    json::value& views = book["AD_VIEWS"];
    if (views.is_object()) {
      json::object& list = views.as_object();
      DropStaleViews(list, context.now_ms);
      const auto oldest = std::min_element(
          list.begin(), list.end(),
          [](const auto& a, const auto& b) { return IntOf(a.value()) < IntOf(b.value()); });
      if (oldest != list.end()) {
        list.erase(oldest);
      }
    }
  }
  if (verdict.free_charge != 0) {
    book["FREE_CHARGE"] = IntAt(book, "FREE_CHARGE") + verdict.free_charge;
    UseOffers(SectionOf(book, "OFFERS"), verdict.free_charge);
  }
  if (verdict.clicker_prize) {
    book["CLICKER_COUNT"] = IntAt(book, "CLICKER_COUNT") + 1;
    book["CLICKER_DT"] = context.now_ms;
  }
}

bool AddAdView(json::object& document, const std::string& view_id, std::int64_t now_ms) {
  SectionOf(SectionOf(document, "ECONOMY"), "AD_VIEWS_SEEN");
  SectionOf(SectionOf(document, "ECONOMY"), "AD_VIEWS");
  json::object& book = SectionOf(document, "ECONOMY");
  json::object& seen = book.at("AD_VIEWS_SEEN").as_object();
  DropStaleViews(seen, now_ms);
  if (seen.contains(view_id)) {
    return false;
  }
  seen[view_id] = now_ms;
  json::object& views = book.at("AD_VIEWS").as_object();
  DropStaleViews(views, now_ms);
  views[view_id] = now_ms;
  while (views.size() > kMostAdViews) {
    views.erase(std::min_element(views.begin(), views.end(), [](const auto& a, const auto& b) {
      return IntOf(a.value()) < IntOf(b.value());
    }));
  }
  return true;
}

bool AddCompletedOffer(json::object& document, const std::string& offer_id, std::int64_t rubies,
                       std::int64_t now_ms) {
  json::object& book = SectionOf(document, "ECONOMY");
  json::object& seen = SectionOf(book, "OFFERS_SEEN");
  DropStaleViews(seen, now_ms);
  if (seen.contains(offer_id)) {
    return false;
  }
  seen[offer_id] = now_ms;
  json::object& offers = SectionOf(book, "OFFERS");
  offers[offer_id] = json::object{{"RUBIES", rubies}, {"AT", now_ms}};
  while (offers.size() > kMostOffers) {
    offers.erase(std::min_element(offers.begin(), offers.end(), [](const auto& a, const auto& b) {
      return OfferTime(a.value()) < OfferTime(b.value());
    }));
  }
  return true;
}

const std::vector<std::string>& EconomyRequests() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Rule& rule : Rules()) {
      list.emplace_back(rule.request);
    }
    list.emplace_back("unknown");
    return list;
  }();
  return names;
}

}  // namespace server
