#pragma once
// The single holder of the game's data in memory: the player's document, the server's global
// data, the device's configuration and the content tables. Server answers are merged in here,
// whole at sign-in and section by section after each update; screens and requests ask it the
// lookups below. It stores nothing on the device but the configuration.
//
// Screens learn about merges through the events at the end: the data sits below the screens,
// so the lobby, the mail box and the top bar subscribe and notify their own layers.
#include <boost/json/value.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigData.h"
#include "data/Constants.h"
#include "data/Enumerations.h"
#include "data/ServerData.h"
#include "data/TableData.h"
#include "data/UserData.h"
#include "framework/Event.h"
#include "framework/Singleton.h"
#include "host/Log.h"
#include "host/json/Json.h"

class DataManager : public Farlane::SingletonSceneObject<DataManager> {
 public:
  // --- Life cycle and loading ---

  // The stored configuration, or a fresh one when none is stored (or it is damaged).
  void LoadDefaultResources();
  // Loads the tables held here: SHOP, VALUE, ITEM, GIFT, SELECTITEM, CLICKER, REPLAY, PUZZLE,
  // PUZZLE_REWARD and EVENT, replacing what an earlier call loaded.
  void Initialization();
  void SaveConfigData();
  // Replaces the server data from the server-data answer and restarts the clock from its DT.
  // False, with the reason logged, when the text is not a JSON object.
  bool SetServerData(std::string_view json);
  // Replaces the player's document from the sign-in answer, then records the sign-in in the
  // configuration and sets the advertisement waiver from item 342.
  bool SetUserData(std::string_view json, kLOGIN_TYPE loginType);
  // Merges an update answer into the document: its scalar fields, then its sections. Nothing
  // happens before a document exists.
  bool UpdateUserData(std::string_view json);

  // Section merges; each takes one section of an answer (nullptr when the answer lacks it).
  void ParseToRouletteData(const boost::json::value* node);
  void ParseToMailData(const boost::json::value* node);
  void ParseToItemData(const boost::json::value* node);
  void ParseToFavorData(const boost::json::value* node);
  void ParseToLoginData(const boost::json::value* node);
  void ParseToEpisodeData(const boost::json::value* node);
  void ParseToExploreData(const boost::json::value* node);
  void ParseToIllustData(const boost::json::value* node);
  void ParseToTutorialData(const boost::json::value* node);
  void ParseToPurchase(const boost::json::value* node);
  void ParseToShared(kSNS target, const boost::json::value* node);
  void ParseToLog(const boost::json::value* node);
  void ParseToPuzzle(const boost::json::value* node);

  // The rows of the table "Scripts/<name>": from the Scripts bundle, or from the built-in
  // resources when bundles are off. A missing or damaged table is logged with its name and
  // the place of each fault; rows that could be read are kept.
  template <class Row>
  static std::vector<Row> LoadTable(std::string_view name);
  // The rows of a table's text; `source` names it in the log.
  template <class Row>
  static std::vector<Row> ParseTable(std::string_view text, std::string_view source);

  // The nothing-to-release rule of managers: data outlives a restart.
  void DisposeObject() override {}

  // --- Accessors ---

  // Absent before the first sign-in answer (server-data answer).
  UserData* GetUserData() { return m_UserData ? &*m_UserData : nullptr; }
  const UserData* GetUserData() const { return m_UserData ? &*m_UserData : nullptr; }
  const ServerData* GetServerData() const { return m_ServerData ? &*m_ServerData : nullptr; }
  ConfigData& GetConfigData() { return m_ConfigData; }
  const std::vector<ShopData>& GetShopDataList() const { return m_ShopData; }
  const std::vector<PuzzleData>& GetPuzzleDatas() const { return m_ListPuzzleData; }
  const std::vector<PuzzleRewardData>& GetPuzzleRewardData() const { return m_ListPuzzleRewardData; }
  const std::vector<ClickerRewardData>& GetClickerData() const { return m_ClickerRewardData; }
  const std::vector<EventTableData>& GetEventData() const { return m_ListEventData; }
  const std::vector<ValueData>& GetValueDataList() const { return m_ValueData; }
  const std::vector<ItemTypeData>& GetItemTypeDataList() const { return m_ItemTypeData; }
  const std::vector<GiftData>& GetGiftDataList() const { return m_GiftData; }
  const std::vector<SelectItemData>& GetSelectItemDataList() const { return m_SelectItemData; }
  const std::vector<ReplayData>& GetReplayDataList() const { return m_ReplayData; }
  // The mailbox; empty before sign-in.
  const std::vector<MailData>& GetMailDatas() const;

  // Kept in the document once one exists, else here until the first sign-in.
  std::string PlayerName() const;
  void SetPlayerName(std::string name);
  int FollowPrologueIndex() const { return m_FollowPrologueIndex; }
  void SetFollowPrologueIndex(int index) { m_FollowPrologueIndex = index; }

  // --- Lookups (the first matching row or entry wins; nullptr or 0 when none) ---

  int GetItemCount(int itemCode) const;
  int GetItemType(int itemCode) const;
  std::vector<ItemData> GetItemByType(kITEM_TYPE type) const;
  bool GetItemIsTake(int itemCode) const;
  int GetValueData(int index) const;
  const GiftData* GetGiftData(int itemCode) const;
  const SelectItemData* GetSelectItemData(int index) const;
  const ShopData* GetShopData(int index) const;
  const ReplayData* GetReaplyData(int charCode, int illustType) const;
  const PuzzleData* GetPuzzleData(int puzzleIndex) const;
  static int GetPuzzleIndex(int puzzleNumber) { return 400 + puzzleNumber; }
  const FavorData* GetFavorData(int charCode) const;
  // The character's favor over its cap in the FAVOR table (read again at every call).
  float GetFavorRatioData(int charCode) const;
  // Illustration index 10201 is image "01" of character 2; only the character's entry counts.
  bool IsObtainIllust(int index) const;
  bool IsObtainIllust(int charCode, kILLUST type) const;
  bool IsSharedIllust(int index) const;
  bool IsPurchaseSelectText(int index) const;
  bool IsPurchaseEpisode(int index) const;
  bool IsEndingClear(int index) const;
  bool IsPuzzleClear() const;
  // The puzzle reward the completion of the episode grants; 0 for none.
  int GetPuzzleRewradIndex(int episodeIndex) const;
  // The piece numbers a random-piece grant of the row draws from, each as likely as the others:
  // MIN up to but not including MAX, the range the server checks a grant against. The shop's
  // odds list reads the same numbers, so what it publishes is what the draw does.
  static std::vector<int> GetPuzzlePieceNumbers(const PuzzleData& row);
  // A piece drawn for a random-piece grant; 0 when the row is missing or its range is empty.
  int GetPuzzleRewrad(int randomPuzzleIndex);
  int GetPuzzleDuplicateCount() const;
  // The option of `selects` the player took at position `selectCount` of the saved choices of
  // `playingEpisodeIndex` (the episode being replayed), or nullptr.
  template <class Select>
  const Select* GetReplaySelectData(int selectCount, const std::vector<Select>& selects, int playingEpisodeIndex) const;
  bool IsReviewVersion() const;
  bool IsOldVersion() const;
  bool IsNewMail() const;
  const MailData* GetMailData(std::int64_t mailID) const;
  // The mail's text in the current language, else its first; nullptr when it has none.
  const MailLocalizationData* GetLocalizationMailData(const MailData& mail) const;
  // The main-episode reward of the five-step cycle ruby, gold, ruby, gold, ruby.
  ItemData GetMainEpisodeReward() const;

  // --- Shop purchase record: purchase times per shop row, each time counted once ---

  void AddShopPurchaseTime(int shopIndex, std::int64_t time) { m_ShopPurchase[shopIndex].insert(time); }
  int GetShopPurchaseCount(int shopIndex) const;

  // --- Clock ---
  //
  // The server's clock is the DT of the last server-data answer plus the monotonic real time
  // that has passed since that answer was applied, so a second fetch restarts the count instead
  // of adding the session to it. Before any answer the device's clock stands in.

  // Milliseconds since 1970-01-01 00:00 UTC.
  std::int64_t GetCurrentUTCTime() const;
  // The same instant as the device's wall-clock reading counted in milliseconds from 1970.
  std::int64_t GetCurrentLocalTime() const;

  // --- Mail windows (UTC on both sides) ---

  // Both ends 0: always; else both set and STDT < utcNow < EDDT.
  static bool IsValidMailWindow(const MailData& mail, std::int64_t utcNow);
  // An Expire mail outside its window.
  static bool IsExpiredMail(const MailData& mail, std::int64_t utcNow);
  // The ids of the expired mails, in mailbox order.
  std::vector<std::int64_t> GetExpiredMailIds(std::int64_t utcNow) const;

  // --- Advertisement waiver (item 342) ---

  bool IsAdvertiseWaived() const { return m_IsAdvertiseWaived; }

  // Draws of random pieces become repeatable (tests, replays of a session).
  void SeedRandom(std::uint32_t seed) { m_Random.seed(seed); }

  // --- Events raised by the merges ---

  Farlane::Event<> OnMailChanged;     // the mail box and the top bar's new-mail mark
  Farlane::Event<> OnItemsChanged;    // the top bar's counts
  Farlane::Event<> OnProfileNewMark;  // a puzzle piece or an illustration came in
  // Outlives the manager: the game subscribes once at start (the ads follow the waiver).
  static inline Farlane::Event<bool> OnAdvertiseWaiverChanged;

 private:
  void SetAdvertiseWaiver(bool waived);
  UserData* RequireUserData(std::string_view section);

  std::optional<UserData> m_UserData;
  std::optional<ServerData> m_ServerData;
  double m_ServerClockSampledAt = 0;  // real time when m_ServerData came
  std::vector<ShopData> m_ShopData;
  std::vector<ValueData> m_ValueData;
  std::vector<ItemTypeData> m_ItemTypeData;
  std::vector<GiftData> m_GiftData;
  std::vector<SelectItemData> m_SelectItemData;
  std::vector<ClickerRewardData> m_ClickerRewardData;
  std::vector<ReplayData> m_ReplayData;
  std::vector<PuzzleData> m_ListPuzzleData;
  std::vector<PuzzleRewardData> m_ListPuzzleRewardData;
  std::vector<EventTableData> m_ListEventData;
  ConfigData m_ConfigData;
  std::string m_PlayerName;
  int m_FollowPrologueIndex = 0;
  std::map<int, std::set<std::int64_t>> m_ShopPurchase;
  bool m_IsAdvertiseWaived = false;
  std::mt19937 m_Random{std::random_device{}()};
};

namespace data_detail {
// The text of table "Scripts/<name>" from wherever tables come from now.
std::optional<std::string> ReadTableText(std::string_view name);
}  // namespace data_detail

template <class Row>
std::vector<Row> DataManager::ParseTable(std::string_view text, std::string_view source) {
  std::vector<Row> rows;
  host::json::Errors errors;
  const std::optional<boost::json::value> document = host::json::Parse(text, &errors);
  if (document) {
    if (!document->is_array()) {
      host::log::Error("table '{}': expected an array of rows", source);
      return rows;
    }
    host::json::Read(*document, rows, &errors);
  }
  if (!errors.empty()) host::log::Error("table '{}': {}", source, errors.ToString());
  return rows;
}

template <class Row>
std::vector<Row> DataManager::LoadTable(std::string_view name) {
  const std::string source = "Scripts/" + std::string(name);
  const std::optional<std::string> text = data_detail::ReadTableText(name);
  if (!text) {
    host::log::Error("table '{}' is missing", source);
    return {};
  }
  return ParseTable<Row>(*text, source);
}

template <class Select>
const Select* DataManager::GetReplaySelectData(int selectCount, const std::vector<Select>& selects,
                                               int playingEpisodeIndex) const {
  if (!m_UserData || selectCount < 0) return nullptr;
  for (const SaveSelect& saved : m_UserData->PLAYER_EPISODE_DATA.SAVE_SELECT) {
    if (saved.DIRECTION_INDEX != playingEpisodeIndex) continue;
    if (static_cast<std::size_t>(selectCount) >= saved.SELECT_INDEX.size()) return nullptr;
    const int choice = saved.SELECT_INDEX[static_cast<std::size_t>(selectCount)];
    for (const Select& select : selects)
      if (select.SELECT_INDEX == choice) return &select;
    return nullptr;
  }
  return nullptr;
}
