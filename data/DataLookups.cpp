// The read-only lookups of the data manager.
#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "framework/LocalizationSettings.h"

namespace {

// Gives a pointer into rows, or null when nothing matches; among duplicates the first wins. The
// rows must outlive the pointer, and a vector that grows or is replaced leaves it dangling, so
// callers should not keep it for long.
template <class Rows, class Pred>
auto FirstOf(const Rows& rows, Pred pred) -> decltype(&*rows.begin()) {
  const auto found = std::find_if(rows.begin(), rows.end(), pred);
  return found == rows.end() ? nullptr : &*found;
}

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

const std::vector<MailData>& DataManager::GetMailDatas() const {
  // The method returns a reference, so without user data it needs an empty list that outlives the
  // call.
  static const std::vector<MailData> kNone;
  return m_UserData ? m_UserData->MAIL : kNone;
}

std::string DataManager::PlayerName() const { return m_UserData ? m_UserData->PLAYER_EPISODE_DATA.PLAYER_NAME : m_PlayerName; }

// Writes to the same place PlayerName reads: the user data once it exists, m_PlayerName before
// that.
void DataManager::SetPlayerName(std::string name) {
  if (m_UserData)
    m_UserData->PLAYER_EPISODE_DATA.PLAYER_NAME = std::move(name);
  else
    m_PlayerName = std::move(name);
}

int DataManager::GetItemCount(int itemCode) const {
  if (itemCode == 0 || !m_UserData) return 0;
  const ItemData* item = FirstOf(m_UserData->ITEM_DATA, [&](const ItemData& i) { return i.ITEM_CODE == itemCode; });
  return item ? item->QTY : 0;
}

int DataManager::GetItemType(int itemCode) const {
  // Answered ahead of the table, so this item counts as Goods whether or not it has a row there.
  if (itemCode == static_cast<int>(kITEM::ADVERTISE)) return static_cast<int>(kITEM_TYPE::Goods);
  const ItemTypeData* row = FirstOf(m_ItemTypeData, [&](const ItemTypeData& r) { return r.INDEX == itemCode; });
  return row ? static_cast<int>(row->TYPE) : 0;
}

std::vector<ItemData> DataManager::GetItemByType(kITEM_TYPE type) const {
  std::vector<ItemData> items;
  if (!m_UserData) return items;
  // The items are copied, so the result stays valid when the user data changes.
  for (const ItemData& item : m_UserData->ITEM_DATA)
    if (GetItemType(item.ITEM_CODE) == static_cast<int>(type)) items.push_back(item);
  return items;
}

// Asks only whether an entry exists: an item with a QTY of 0 is still taken here, while
// GetItemCount gives 0 for it.
bool DataManager::GetItemIsTake(int itemCode) const {
  return m_UserData && FirstOf(m_UserData->ITEM_DATA, [&](const ItemData& i) { return i.ITEM_CODE == itemCode; });
}

int DataManager::GetValueData(int index) const {
  const ValueData* row = FirstOf(m_ValueData, [&](const ValueData& r) { return r.INDEX == index; });
  // A missing row and a stored 0 look the same to the caller.
  return row ? row->VALUE : 0;
}

const GiftData* DataManager::GetGiftData(int itemCode) const {
  return FirstOf(m_GiftData, [&](const GiftData& r) { return r.ITEM_CODE == itemCode; });
}

const SelectItemData* DataManager::GetSelectItemData(int index) const {
  return FirstOf(m_SelectItemData, [&](const SelectItemData& r) { return r.INDEX == index; });
}

const ShopData* DataManager::GetShopData(int index) const {
  return FirstOf(m_ShopData, [&](const ShopData& r) { return r.INDEX == index; });
}

const ReplayData* DataManager::GetReaplyData(int charCode, int illustType) const {
  return FirstOf(m_ReplayData,
                 [&](const ReplayData& r) { return r.CHAR_CODE == charCode && static_cast<int>(r.ILLUST_TYPE) == illustType; });
}

const PuzzleData* DataManager::GetPuzzleData(int puzzleIndex) const {
  return FirstOf(m_ListPuzzleData, [&](const PuzzleData& r) { return r.INDEX == puzzleIndex; });
}

const FavorData* DataManager::GetFavorData(int charCode) const {
  if (!m_UserData) return nullptr;
  return FirstOf(m_UserData->FAVOR_DATA, [&](const FavorData& f) { return f.CHAR_CODE == charCode; });
}

float DataManager::GetFavorRatioData(int charCode) const {
  const FavorData* favor = GetFavorData(charCode);
  if (!favor) return 0;
  // The table is loaded on each call, and row points into this local copy, so it must not leave
  // the method.
  const std::vector<FavorData> table = LoadTable<FavorData>("FAVOR");
  const FavorData* row = FirstOf(table, [&](const FavorData& r) { return r.CHAR_CODE == charCode; });
  if (!row) return 0;
  // The player's MIN is measured against the table's MAX: 30 of 120 gives 0.25, and 150 of 120
  // gives 1. The next check keeps a MAX of 0 from becoming a divisor.
  if (row->MAX < favor->MIN) return 1;
  if (row->MAX <= 0) return 0;
  return static_cast<float>(favor->MIN) / static_cast<float>(row->MAX);
}

bool DataManager::IsObtainIllust(int index) const {
  if (index <= 0 || !m_UserData) return false;
  const std::string digits = std::to_string(index);
  if (digits.size() < 5) return false;
  // The third digit is the character and the next two are the image: 12304 gives character 3 and
  // image "04". Digits after the fifth are ignored.
  const int charCode = digits[2] - '0';
  const std::string imageIndex = digits.substr(3, 2);
  const IllustData* entry = FirstOf(m_UserData->ILLUST_DATA, [&](const IllustData& i) { return i.CHAR_CODE == charCode; });
  // Compared as text, so a stored "4" does not match "04".
  return entry && FirstOf(entry->IMAGE, [&](const ImageData& i) { return i.IMAGE_INDEX == imageIndex; });
}

bool DataManager::IsObtainIllust(int charCode, kILLUST type) const {
  if (!m_UserData) return false;
  const std::string typeNumber = std::to_string(static_cast<int>(type));
  for (const IllustData& entry : m_UserData->ILLUST_DATA) {
    if (entry.CHAR_CODE != charCode) continue;
    for (const ImageData& image : entry.IMAGE) {
      int number = 0;
      // This overload compares numbers instead of text, and an image index that cannot be read as
      // a number is passed over.
      if (host::json::Read(boost::json::value(image.IMAGE_INDEX), number) && number == static_cast<int>(type)) return true;
    }
  }
  return false;
}

bool DataManager::IsSharedIllust(int index) const {
  return m_UserData && (Contains(m_UserData->SHARED_FACEBOOK, index) || Contains(m_UserData->SHARED_INSTAGRAM, index) ||
                        Contains(m_UserData->SHARED_TWITTER, index));
}

bool DataManager::IsPurchaseSelectText(int index) const {
  return m_UserData && Contains(m_UserData->PLAYER_EPISODE_DATA.PURCHASE_SELECT, index);
}

bool DataManager::IsPurchaseEpisode(int index) const {
  return m_UserData && Contains(m_UserData->PLAYER_EPISODE_DATA.PURCHASE_EPIOSDE, index);
}

bool DataManager::IsEndingClear(int index) const {
  return m_UserData && Contains(m_UserData->PLAYER_EPISODE_DATA.CLEAR_ENDINGS, index);
}

bool DataManager::IsPuzzleClear() const {
  // Needs at least one of each of the 24 pieces. Without user data the counts are 0, so the answer
  // is false.
  for (int number = 1; number <= 24; ++number)
    if (GetItemCount(GetPuzzleIndex(number)) < 1) return false;
  return true;
}

int DataManager::GetPuzzleRewradIndex(int episodeIndex) const {
  const PuzzleData* row =
      FirstOf(m_ListPuzzleData, [&](const PuzzleData& r) { return r.IF_CLEAR_EPISODE_INDEX == episodeIndex; });
  if (!row) return 0;
  const bool granted = m_UserData && Contains(m_UserData->PUZZLE_REWARD, row->INDEX);
  return !granted || row->IS_DUPLICATE ? row->INDEX : 0;
}

std::vector<int> DataManager::GetPuzzlePieceNumbers(const PuzzleData& row) {
  std::vector<int> numbers;
  for (int number = row.MIN; number < row.MAX; ++number) numbers.push_back(number);
  return numbers;
}

int DataManager::GetPuzzleRewrad(int randomPuzzleIndex) {
  const PuzzleData* row = GetPuzzleData(randomPuzzleIndex);
  if (!row) return 0;
  const std::vector<int> numbers = GetPuzzlePieceNumbers(*row);
  if (numbers.empty()) {
    host::log::Warn("data: PUZZLE {}: the piece range {}..{} is empty", row->INDEX, row->MIN, row->MAX);
    return 0;
  }
  std::uniform_int_distribution<std::size_t> draw(0, numbers.size() - 1);
  return GetPuzzleIndex(numbers[draw(m_Random)]);
}

int DataManager::GetPuzzleDuplicateCount() const {
  if (!m_UserData) return 0;
  long long duplicates = 0;
  // The first piece of each kind is kept and the rest are spare: quantities 3, 3 and 1 give 4.
  // With an exchange count of 3 and one reward taken, 1 is left.
  for (const ItemData& item : GetItemByType(kITEM_TYPE::Puzzle))
    if (item.QTY > 1) duplicates += item.QTY - 1;
  duplicates -= static_cast<long long>(GetValueData(Constants::kVALUE_PUZZLE_EXCHANGE_COUNT)) * m_UserData->PUZZLE_REWARD_COUNT;
  return static_cast<int>(duplicates);
}

bool DataManager::IsReviewVersion() const {
  return m_ServerData && m_ServerData->PLATFORM_DATA.REVIEW_VERSION == Constants::kVERSION_CODE;
}

bool DataManager::IsOldVersion() const {
  // Without server data this is 0, so no build counts as old.
  const int essential = m_ServerData ? m_ServerData->PLATFORM_DATA.ESSENTIAL_VERSION : 0;
  return !IsReviewVersion() && Constants::kVERSION_CODE < essential;
}

bool DataManager::IsNewMail() const {
  const std::vector<MailData>& mails = GetMailDatas();
  // An OPEN_DT of 0 marks a mail that has not been opened.
  return std::any_of(mails.begin(), mails.end(), [](const MailData& m) { return m.OPEN_DT == 0; });
}

const MailData* DataManager::GetMailData(std::int64_t mailID) const {
  return FirstOf(GetMailDatas(), [&](const MailData& m) { return m.MAIL_ID == mailID; });
}

const MailLocalizationData* DataManager::GetLocalizationMailData(const MailData& mail) const {
  if (mail.LOCALIZATION.empty()) return nullptr;
  const std::string language = Farlane::LocalizationSettings::Instance().GetCurrentLanguageToString();
  const MailLocalizationData* match =
      FirstOf(mail.LOCALIZATION, [&](const MailLocalizationData& l) { return l.LANGUAGE == language; });
  // A mail without text in the current language falls back to its first entry, which exists
  // because the empty list was dealt with above.
  return match ? match : &mail.LOCALIZATION.front();
}

ItemData DataManager::GetMainEpisodeReward() const {
  static constexpr int kSteps[5][2] = {
      {static_cast<int>(kITEM::RUBY), Constants::kIVALUE_EPISODE_REWARD_1},
      {static_cast<int>(kITEM::GOLD), Constants::kIVALUE_EPISODE_REWARD_2},
      {static_cast<int>(kITEM::RUBY), Constants::kIVALUE_EPISODE_REWARD_3},
      {static_cast<int>(kITEM::GOLD), Constants::kIVALUE_EPISODE_REWARD_4},
      {static_cast<int>(kITEM::RUBY), Constants::kIVALUE_EPISODE_REWARD_5},
  };
  const int count = m_UserData ? m_UserData->PLAYER_EPISODE_DATA.REWARD_COUNT : 0;
  // The five steps repeat: a count of 7 gives step 2, which is ruby with the amount of the third
  // row. A negative count is caught first, as % would keep its sign and index outside the array.
  const int step = count < 0 ? 0 : count % 5;
  return ItemData(kSteps[step][0], GetValueData(kSteps[step][1]));
}

int DataManager::GetShopPurchaseCount(int shopIndex) const {
  const auto found = m_ShopPurchase.find(shopIndex);
  return found == m_ShopPurchase.end() ? 0 : static_cast<int>(found->second.size());
}

bool DataManager::IsValidMailWindow(const MailData& mail, std::int64_t utcNow) {
  // Two zeros mean no time limit, while a single zero makes the window invalid. Both ends are
  // excluded: 100 to 200 holds from 101 to 199.
  if (mail.STDT == 0 && mail.EDDT == 0) return true;
  return mail.STDT != 0 && mail.EDDT != 0 && mail.STDT < utcNow && utcNow < mail.EDDT;
}

bool DataManager::IsExpiredMail(const MailData& mail, std::int64_t utcNow) {
  // Only mails of the Expire type can expire, and they count as expired at any time outside the
  // window, before its start included.
  return mail.TYPE == static_cast<int>(kMAIL_TYPE::Expire) && !IsValidMailWindow(mail, utcNow);
}

std::vector<std::int64_t> DataManager::GetExpiredMailIds(std::int64_t utcNow) const {
  // Collects ids and removes nothing, so the caller can delete the mails without disturbing this
  // loop.
  std::vector<std::int64_t> ids;
  for (const MailData& mail : GetMailDatas())
    if (IsExpiredMail(mail, utcNow)) ids.push_back(mail.MAIL_ID);
  return ids;
}
