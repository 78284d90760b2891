#pragma once
// Rows of the content tables of the Scripts bundle ("Scripts/<NAME>.json", each a JSON array of
// row objects). FAVOR rows use FavorData (UserData.h).
#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Enumerations.h"
#include "data/UserData.h"

struct ValueData {
  int INDEX = 0;
  int VALUE = 0;
};
BOOST_DESCRIBE_STRUCT(ValueData, (), (INDEX, VALUE))

struct ItemTypeData {
  int INDEX = 0;  // the item code
  kITEM_TYPE TYPE = kITEM_TYPE::None;
};
BOOST_DESCRIBE_STRUCT(ItemTypeData, (), (INDEX, TYPE))

struct CharCode {
  int CHAR_CODE = 0;
};
BOOST_DESCRIBE_STRUCT(CharCode, (), (CHAR_CODE))

struct GiftData {
  std::vector<CharCode> TARGET;  // who may receive it
  int FAVOR = 0;
  int ITEM_CODE = 0;
  int QTY = 0;
};
BOOST_DESCRIBE_STRUCT(GiftData, (), (TARGET, FAVOR, ITEM_CODE, QTY))

// A reward entry: items, the favor of one character (ITEM_CODE is its code) or of all.
struct Reward {
  kREWARD_TYPE TYPE{};
  int ITEM_CODE = 0;
  int QTY = 0;

  bool IsNULL() const { return TYPE == kREWARD_TYPE{} && ITEM_CODE == 0 && QTY == 0; }
};
BOOST_DESCRIBE_STRUCT(Reward, (), (TYPE, ITEM_CODE, QTY))

// A box from which the player picks SELECT_QTY of the rewards.
struct SelectItemData {
  int INDEX = 0;  // the box's item code
  int SELECT_QTY = 0;
  int DESC_STRING = 0;
  std::vector<Reward> REWARD_LIST;
};
BOOST_DESCRIBE_STRUCT(SelectItemData, (), (INDEX, SELECT_QTY, DESC_STRING, REWARD_LIST))

// One outcome of a weighted draw.
struct RewardData {
  int ITEM_CODE = 0;
  int QTY = 0;
  float PROB = 0;
};
BOOST_DESCRIBE_STRUCT(RewardData, (), (ITEM_CODE, QTY, PROB))

struct ClickerRewardData {
  int GRADE = 0;
  RewardData REWARD;
};
BOOST_DESCRIBE_STRUCT(ClickerRewardData, (), (GRADE, REWARD))

struct ReplayData {
  int CHAR_CODE = 0;
  kILLUST ILLUST_TYPE{};
  int DERECTION_INDEX = 0;  // the episode replayed for that illustration
};
BOOST_DESCRIBE_STRUCT(ReplayData, (), (CHAR_CODE, ILLUST_TYPE, DERECTION_INDEX))

// A puzzle grant: a piece, or a random piece drawn from piece numbers MIN up to MAX (excluded).
struct PuzzleData {
  int INDEX = 0;
  int IF_CLEAR_EPISODE_INDEX = 0;
  int MIN = 0;
  int MAX = 0;
  bool IS_DUPLICATE = false;
};
BOOST_DESCRIBE_STRUCT(PuzzleData, (), (INDEX, IF_CLEAR_EPISODE_INDEX, MIN, MAX, IS_DUPLICATE))

struct PuzzleRewardData {
  int INDEX = 0;
  std::vector<RewardData> REWARD;
};
BOOST_DESCRIBE_STRUCT(PuzzleRewardData, (), (INDEX, REWARD))

struct ActionData {
  int TYPE = 0;
  int VALUE = 0;
};
BOOST_DESCRIBE_STRUCT(ActionData, (), (TYPE, VALUE))

// A lobby and shop banner.
struct EventTableData {
  std::int64_t STDT = 0;
  std::int64_t EDDT = 0;
  std::string IMAGE_NAME;
  int LABEL_POS_X = 0;
  int LABEL_POS_Y = 0;
  ActionData ACTION;
};
BOOST_DESCRIBE_STRUCT(EventTableData, (), (STDT, EDDT, IMAGE_NAME, LABEL_POS_X, LABEL_POS_Y, ACTION))

struct Deco {
  std::string IMAGE_NAME;
  int DECO_STRING = 0;

  bool IsEmpty() const { return IMAGE_NAME.empty() || DECO_STRING == 0; }
};
BOOST_DESCRIBE_STRUCT(Deco, (), (IMAGE_NAME, DECO_STRING))

struct AttendanceReward {
  int ORDER = 0;
  int ITEM_CODE = 0;
  int QTY = 0;
};
BOOST_DESCRIBE_STRUCT(AttendanceReward, (), (ORDER, ITEM_CODE, QTY))

struct AttendanceData {
  int INDEX = 0;
  int TITLE_STRING = 0;
  int ACTIVE = 0;
  int ACTIVE_COUNT = 0;
  Deco DECO;
  std::vector<AttendanceReward> REWARD;
};
BOOST_DESCRIBE_STRUCT(AttendanceData, (), (INDEX, TITLE_STRING, ACTIVE, ACTIVE_COUNT, DECO, REWARD))

// An outfit of the closet (WAREHOUSE); REWARD is the favor it grants.
struct ClothesData {
  int INDEX = 0;
  int DEFAULT = 0;
  int NEED_ITEM = 0;
  int NEED_QTY = 0;
  Reward REWARD;
};
BOOST_DESCRIBE_STRUCT(ClothesData, (), (INDEX, DEFAULT, NEED_ITEM, NEED_QTY, REWARD))

// An explore place (GAMBLE_EXPLORE); INDEX is also the place name's text number.
struct ExploreData {
  int INDEX = 0;
  int PLATE_NUM = 0;
  std::vector<RewardData> REWARD;
};
BOOST_DESCRIBE_STRUCT(ExploreData, (), (INDEX, PLATE_NUM, REWARD))

struct TutorialImageData {
  std::string IMAGE_NAME;
  float X = 0;
  float Y = 0;
};
BOOST_DESCRIBE_STRUCT(TutorialImageData, (), (IMAGE_NAME, X, Y))

struct TalkBoxData {
  float X = 0;
  float Y = 0;
};
BOOST_DESCRIBE_STRUCT(TalkBoxData, (), (X, Y))

struct MouseData {
  int DIRECTION = 0;
  float X = 0;
  float Y = 0;
};
BOOST_DESCRIBE_STRUCT(MouseData, (), (DIRECTION, X, Y))

struct TargetData {
  int EVENT = 0;
  float X = 0;
  float Y = 0;
};
BOOST_DESCRIBE_STRUCT(TargetData, (), (EVENT, X, Y))

struct TutorialData {
  int TYPE = 0;
  int STRING = 0;
  TutorialImageData IMAGE;
  TalkBoxData TALKBOX;
  MouseData MOUSE;
  TargetData TARGET;
};
BOOST_DESCRIBE_STRUCT(TutorialData, (), (TYPE, STRING, IMAGE, TALKBOX, MOUSE, TARGET))

// The in-game price of a shop row.
struct Payment {
  int ITEM_CODE = 0;
  int QTY = 0;

  bool IsNull() const { return ITEM_CODE == 0 && QTY == 0; }
};
BOOST_DESCRIBE_STRUCT(Payment, (), (ITEM_CODE, QTY))

struct ShopData {
  int INDEX = 0;
  kTAB TAB = kTAB::None;
  bool ACTIVE = false;
  int SORT_ORDER = 0;
  std::int64_t STDT = 0;
  std::int64_t EDDT = 0;
  int MAX_PURCHASE = 0;
  std::vector<ItemData> REWARD;
  Payment PAYMENT;
};
BOOST_DESCRIBE_STRUCT(ShopData, (), (INDEX, TAB, ACTIVE, SORT_ORDER, STDT, EDDT, MAX_PURCHASE, REWARD, PAYMENT))

struct AchieveData {
  int INDEX = 0;
  std::string AOS_ID;
  std::string IOS_ID;
};
BOOST_DESCRIBE_STRUCT(AchieveData, (), (INDEX, AOS_ID, IOS_ID))
