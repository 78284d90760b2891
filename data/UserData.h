#pragma once
// The player's document as the server keeps it. Field names are the JSON keys; collections that
// the server sends keyed by code (items, mails, favor, illustrations) are held here as lists and
// turned into them by the data manager's merges.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "host/json/OrderedMap.h"

struct ItemData {
  int ITEM_CODE = 0;
  int QTY = 0;

  ItemData() = default;
  ItemData(int itemCode, int qty) : ITEM_CODE(itemCode), QTY(qty) {}
  bool operator==(const ItemData&) const = default;
};
BOOST_DESCRIBE_STRUCT(ItemData, (), (ITEM_CODE, QTY))

struct PlayerExploreData {
  int EXPLORE_COUNT = 0;
  int EXPLORE_PLACE = 0;
  std::int64_t EXPLORE_AD_REDT = 0;
  std::int64_t EXPLORE_REDT = 1;
  bool IS_EXPLORE = false;
};
BOOST_DESCRIBE_STRUCT(PlayerExploreData, (), (EXPLORE_COUNT, EXPLORE_PLACE, EXPLORE_AD_REDT, EXPLORE_REDT, IS_EXPLORE))

// The roulette's advertisement counter.
struct AdvertiseData {
  int ADVERTISE_COUNT = 0;
  std::int64_t ADVERTISE_LAST_ENDTIME = 0;
};
BOOST_DESCRIBE_STRUCT(AdvertiseData, (), (ADVERTISE_COUNT, ADVERTISE_LAST_ENDTIME))

// A character's favor in the player's document; as a FAVOR table row it also carries the cap.
struct FavorData {
  std::vector<int> GIFT_LIST;
  int CHAR_CODE = 0;
  int MIN = 0;
  int MAX = 0;

  FavorData() = default;
  FavorData(int charCode, int min) : CHAR_CODE(charCode), MIN(min) {}
};
BOOST_DESCRIBE_STRUCT(FavorData, (), (GIFT_LIST, CHAR_CODE, MIN, MAX))

struct SaveSelect {
  int DIRECTION_INDEX = 0;
  std::vector<int> SELECT_INDEX;
};
BOOST_DESCRIBE_STRUCT(SaveSelect, (), (DIRECTION_INDEX, SELECT_INDEX))

struct PlayerEpisodeData {
  static constexpr int kPROLOGUE = 1000;
  // LAST_INDEX of an episode read to its end with no episode published after it yet: the
  // progress stays on it until one is.
  static constexpr int kREAD_TO_END = 100000;

  std::string PLAYER_NAME;
  int LAST_INDEX = 0;
  int DIRECTION_INDEX = kPROLOGUE;
  std::vector<int> CHOICE_SELECT;
  std::vector<int> PURCHASE_SELECT;
  std::vector<int> PURCHASE_EPIOSDE;
  std::vector<int> CLEAR_ENDINGS;
  host::json::OrderedMap<int, bool> CLEAR_CRITICAL;
  std::vector<SaveSelect> SAVE_SELECT;
  int CLEAR_EPISODE_COUNT = 0;
  int ENDING_COUNT = 0;
  bool IS_EPISODE_REWARD = false;
  int REWARD_COUNT = 0;

  // A new playthrough: the current episode's choices and the critical results go, the story
  // starts again at the prologue. Endings, purchases and saved choices stay.
  void Reset() {
    CHOICE_SELECT.clear();
    CLEAR_CRITICAL.clear();
    CLEAR_EPISODE_COUNT = 0;
    LAST_INDEX = 0;
    DIRECTION_INDEX = kPROLOGUE;
  }
};
BOOST_DESCRIBE_STRUCT(PlayerEpisodeData, (),
                      (PLAYER_NAME, LAST_INDEX, DIRECTION_INDEX, CHOICE_SELECT, PURCHASE_SELECT, PURCHASE_EPIOSDE, CLEAR_ENDINGS,
                       CLEAR_CRITICAL, SAVE_SELECT, CLEAR_EPISODE_COUNT, ENDING_COUNT, IS_EPISODE_REWARD, REWARD_COUNT))

struct LoginData {
  int ATTENDANCE_INDEX = 1000;
  int ATTENDANCE_COMPLETE_COUNT = -1;
  std::int64_t LOGIN_COMPENSATION_DT = 1;
  int LOGIN_COMPENSATION_DAY = 0;
  int LOGIN_COMPENSATION_COUNT = 0;
};
BOOST_DESCRIBE_STRUCT(LoginData, (),
                      (ATTENDANCE_INDEX, ATTENDANCE_COMPLETE_COUNT, LOGIN_COMPENSATION_DT, LOGIN_COMPENSATION_DAY,
                       LOGIN_COMPENSATION_COUNT))

// IMAGE_INDEX is the two-digit text of the image's number within its character ("01").
struct ImageData {
  std::string IMAGE_NAME;
  std::string IMAGE_INDEX;
};
BOOST_DESCRIBE_STRUCT(ImageData, (), (IMAGE_NAME, IMAGE_INDEX))

struct IllustData {
  int CHAR_CODE = 0;
  std::vector<ImageData> IMAGE;
};
BOOST_DESCRIBE_STRUCT(IllustData, (), (CHAR_CODE, IMAGE))

struct MailLocalizationData {
  std::string LANGUAGE;  // the language's English name, "Korean"
  std::string TITLE;
  std::string MESSAGE;
  std::string OPEN_URL;
};
BOOST_DESCRIBE_STRUCT(MailLocalizationData, (), (LANGUAGE, TITLE, MESSAGE, OPEN_URL))

struct MailData {
  int TYPE = 0;  // kMAIL_TYPE
  std::int64_t STDT = 0;
  std::int64_t EDDT = 0;
  std::int64_t MAIL_ID = 0;
  std::int64_t OPEN_DT = 0;
  std::int64_t OBTAIN_DT = 0;
  std::vector<ItemData> REWARD;
  std::string PLATFORM;
  std::string TRANSACTION_ID;
  std::vector<MailLocalizationData> LOCALIZATION;
};
BOOST_DESCRIBE_STRUCT(MailData, (),
                      (TYPE, STDT, EDDT, MAIL_ID, OPEN_DT, OBTAIN_DT, REWARD, PLATFORM, TRANSACTION_ID, LOCALIZATION))

struct ItemLogData {
  int QTY = 0;
  int QTY_AFTER = 0;
  int QTY_BEFORE = 0;
};
BOOST_DESCRIBE_STRUCT(ItemLogData, (), (QTY, QTY_AFTER, QTY_BEFORE))

// The last item change: its reason (a kLOG_ITEM_USED name) and the change per item code.
struct LogData {
  std::string USED;
  host::json::OrderedMap<int, ItemLogData> ITEM_LOG;
};
BOOST_DESCRIBE_STRUCT(LogData, (), (USED, ITEM_LOG))

struct UserData {
  static constexpr int kDEFAULT_CLOTHES = 17000;

  int CONNECT_COUNT = 0;
  std::int64_t DT = 0;
  std::int64_t ACTIVE_DT = 0;
  std::vector<ItemData> ITEM_DATA;
  int GIFT_COUNT = 0;
  PlayerExploreData PLAYER_EXPLORE_DATA;
  std::vector<MailData> MAIL;
  AdvertiseData PLAYER_ROULETTE_DATA;
  std::vector<FavorData> FAVOR_DATA;
  PlayerEpisodeData PLAYER_EPISODE_DATA;
  LoginData LOGIN_DATA;
  std::vector<IllustData> ILLUST_DATA;
  int QUEST_CLEAR_COUNT = 0;
  int REVIEW_COUNT = 0;
  int MINIGAME_COMPENSATION_COUNT = 0;
  int PLAYER_CLOTHES = kDEFAULT_CLOTHES;
  int HINT_COUNT = 0;
  std::int64_t SHOP_AD_DT = 0;
  int SHOP_AD_COUNT = 0;
  std::vector<int> TUTORIAL_DATA;
  std::vector<int> SHARED_TWITTER;
  std::vector<int> SHARED_FACEBOOK;
  std::vector<int> SHARED_INSTAGRAM;
  std::vector<int> PUZZLE_REWARD;
  int PUZZLE_REWARD_COUNT = 0;
  bool PUZZLE_COMPLETE = false;
  LogData LOG_DATA;
  std::string ADID;
  std::string IDFA;
  std::string PUSH_TOKEN;
  bool IS_DO_NOT_SELL = false;
  bool BANNED = false;
};
BOOST_DESCRIBE_STRUCT(UserData, (),
                      (CONNECT_COUNT, DT, ACTIVE_DT, ITEM_DATA, GIFT_COUNT, PLAYER_EXPLORE_DATA, MAIL, PLAYER_ROULETTE_DATA,
                       FAVOR_DATA, PLAYER_EPISODE_DATA, LOGIN_DATA, ILLUST_DATA, QUEST_CLEAR_COUNT, REVIEW_COUNT,
                       MINIGAME_COMPENSATION_COUNT, PLAYER_CLOTHES, HINT_COUNT, SHOP_AD_DT, SHOP_AD_COUNT, TUTORIAL_DATA,
                       SHARED_TWITTER, SHARED_FACEBOOK, SHARED_INSTAGRAM, PUZZLE_REWARD, PUZZLE_REWARD_COUNT, PUZZLE_COMPLETE,
                       LOG_DATA, ADID, IDFA, PUSH_TOKEN, IS_DO_NOT_SELL, BANNED))
