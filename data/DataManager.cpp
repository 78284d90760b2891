// The player's data on the client, in the order of its sections:
//   1. reading answers: keys, sections, records    3. each section's parser, in merge order
//   2. the server data, the sign-in and updates    4. the clocks
#include "data/DataManager.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "framework/LocalizationSettings.h"
#include "framework/PreferenceManager.h"
#include "framework/ResourceManager.h"
#include "framework/TimeExtension.h"
#include "host/World.h"
#include "host/json/Numbers.h"

// --- 1. Reading answers: keys, sections, records ---

namespace data_detail {

std::optional<std::string> ReadTableText(std::string_view name) {
  const std::string path = "Scripts/" + std::string(name);
  // The built-in loader gets the path without an extension, while the bundle loader takes ".json"
  // as a separate argument; both start from the same "Scripts/<name>".
  const Farlane::ResourceManager& resources = Farlane::ResourceManager::Instance();
  if (!resources.IsBundleEnabled()) return resources.LoadResourceText(path);
  return resources.LoadBundleText(kBUNDLE::Scripts, path, ".json");
}

}  // namespace data_detail

namespace {

using boost::json::object;
using boost::json::value;

// Keys of answers are decimal texts ("304", "02", "1703318400000"); anything else is skipped.
std::optional<std::int64_t> KeyToInteger(std::string_view key) { return host::json::StrictInteger(key); }

template <class Int>
std::optional<Int> ToInteger(const value& v) {
  Int number{};
  // Null is ruled out before the read, so callers can rely on a null element never counting as a
  // number.
  if (v.is_null() || !host::json::Read(v, number)) return std::nullopt;
  return number;
}

template <class Int>
std::optional<Int> KeyTo(std::string_view key) {
  const std::optional<std::int64_t> wide = KeyToInteger(key);
  // The key is parsed at 64 bits and then checked against the target type, so "3000000000" is
  // rejected for a 32-bit int instead of wrapping to a negative code.
  if (!wide || !std::in_range<Int>(*wide)) return std::nullopt;
  return static_cast<Int>(*wide);
}

// The elements of an array or the values of an object, in order.
template <class F>
void ForEachValue(const value& v, F&& f) {
  // A scalar or null matches neither branch and f is not called, so callers can pass a null value
  // without testing it first.
  if (const auto* array = v.if_array()) {
    for (const value& element : *array) f(element);
  } else if (const auto* members = v.if_object()) {
    for (const auto& member : *members) f(member.value());
  }
}

// Elements that can't be read are dropped without leaving a gap: [5, null, 7] becomes {5, 7}.
// Where the position has a meaning, as in SELECT_DATA, later elements therefore move forward.
template <class Int>
std::vector<Int> IntegersOf(const value& v, std::string_view section) {
  std::vector<Int> numbers;
  ForEachValue(v, [&](const value& element) {
    if (const std::optional<Int> number = ToInteger<Int>(element)) {
      numbers.push_back(*number);
    } else {
      host::log::Warn("data: {}: '{}' is not a number; skipped", section, boost::json::serialize(element));
    }
  });
  return numbers;
}

// Takes the named members out of `rest` into `taken`, in the order of `names`.
void Detach(object& rest, std::initializer_list<std::string_view> names, std::map<std::string, value, std::less<>>& taken) {
  for (std::string_view name : names) {
    // The value is moved out before its member is erased. A name the answer lacks gets no entry in
    // `taken`, which Section later reports as nullptr.
    if (auto found = rest.find(name); found != rest.end()) {
      taken.emplace(std::string(name), std::move(found->value()));
      rest.erase(found);
    }
  }
}

// The pointer aims into `taken`, so it is valid only while that map and the entry live. A present
// null comes back as a pointer to a null value, which keeps "absent" and "null" apart for merges
// that treat them differently.
const value* Section(const std::map<std::string, value, std::less<>>& taken, std::string_view name) {
  const auto found = taken.find(name);
  return found == taken.end() ? nullptr : &found->second;
}

// The player document's sections that have a parser of their own, in the order an answer
// applies them; the rest of the document is read field by field.
struct DocumentSection {
  std::string_view name;
  void (*parse)(DataManager& data, const value* node);
};
constexpr DocumentSection kDocumentSections[] = {
    {"PLAYER_ROULETTE_DATA", [](DataManager& d, const value* n) { d.ParseToRouletteData(n); }},
    {"PLAYER_EPISODE_DATA", [](DataManager& d, const value* n) { d.ParseToEpisodeData(n); }},
    {"MAIL", [](DataManager& d, const value* n) { d.ParseToMailData(n); }},
    {"FAVOR_DATA", [](DataManager& d, const value* n) { d.ParseToFavorData(n); }},
    {"LOGIN_DATA", [](DataManager& d, const value* n) { d.ParseToLoginData(n); }},
    {"ITEM_DATA", [](DataManager& d, const value* n) { d.ParseToItemData(n); }},
    {"EXPLORE_DATA", [](DataManager& d, const value* n) { d.ParseToExploreData(n); }},
    {"ILLUST_DATA", [](DataManager& d, const value* n) { d.ParseToIllustData(n); }},
    {"TUTORIAL_DATA", [](DataManager& d, const value* n) { d.ParseToTutorialData(n); }},
    {"PURCHASE", [](DataManager& d, const value* n) { d.ParseToPurchase(n); }},
    {"SHARED_FACEBOOK", [](DataManager& d, const value* n) { d.ParseToShared(kSNS::Facebook, n); }},
    {"SHARED_INSTAGRAM", [](DataManager& d, const value* n) { d.ParseToShared(kSNS::Instagram, n); }},
    {"SHARED_TWITTER", [](DataManager& d, const value* n) { d.ParseToShared(kSNS::Twitter, n); }},
    {"LOG", [](DataManager& d, const value* n) { d.ParseToLog(n); }},
    {"PUZZLE_REWARD", [](DataManager& d, const value* n) { d.ParseToPuzzle(n); }},
};

// Takes the parsed sections, and `ignored` (a section this document carries that the game does
// not read), out of `rest`.
std::map<std::string, value, std::less<>> DetachSections(object& rest, std::string_view ignored) {
  std::map<std::string, value, std::less<>> taken;
  for (const DocumentSection& section : kDocumentSections) Detach(rest, {section.name}, taken);
  Detach(rest, {ignored}, taken);
  return taken;
}

void ParseSections(DataManager& data, const std::map<std::string, value, std::less<>>& taken) {
  for (const DocumentSection& section : kDocumentSections) section.parse(data, Section(taken, section.name));
}

// Folds null into absent, for sections where null carries no instruction of its own.
const value* Present(const value* node) { return node && !node->is_null() ? node : nullptr; }

// Reads `v` over `record`; what `v` lacks stays. Faults are logged with the section's name.
template <class T>
void Overwrite(const value& v, T& record, std::string_view section) {
  host::json::Errors errors;
  if (!host::json::Read(v, record, &errors)) host::log::Warn("data: {}: {}", section, errors.ToString());
}

std::optional<object> ParseObject(std::string_view json, std::string_view what) {
  host::json::Errors errors;
  std::optional<value> document = host::json::Parse(json, &errors);
  if (!document) {
    host::log::Error("data: {} is not JSON: {}", what, errors.ToString());
    return std::nullopt;
  }
  if (!document->is_object()) {
    host::log::Error("data: {} is not a JSON object", what);
    return std::nullopt;
  }
  // The document is local, so its object is moved out rather than copying the whole tree.
  return std::move(document->get_object());
}

std::vector<MailLocalizationData> LocalizationsOf(const value& v) {
  std::vector<MailLocalizationData> list;
  ForEachValue(v, [&](const value& element) {
    MailLocalizationData localization;
    Overwrite(element, localization, "MAIL.LOCALIZATION");
    // The entry is added even when its read logged faults, so the list has one entry for each
    // element of the section, in the section's order.
    list.push_back(std::move(localization));
  });
  return list;
}

// A mail's fields from an answer; LOCALIZATION comes keyed by position and is rebuilt whole.
void ReadMail(const object& source, MailData& mail) {
  // The source is read-only, so LOCALIZATION is removed from a copy; otherwise the plain read
  // below would meet the keyed form as well.
  object fields = source;
  const auto localization = fields.find("LOCALIZATION");
  // A mail that comes without LOCALIZATION keeps the texts it already has, which matters when an
  // existing mail is updated.
  if (localization != fields.end()) {
    mail.LOCALIZATION = LocalizationsOf(localization->value());
    fields.erase(localization);
  }
  Overwrite(value(std::move(fields)), mail, "MAIL");
}

}  // namespace

// The configuration is replaced whole, so changes in memory that were not passed to SaveConfigData
// are lost.
void DataManager::LoadDefaultResources() { m_ConfigData = Farlane::PreferenceManager::Instance().Load<ConfigData>(); }

void DataManager::SaveConfigData() { Farlane::PreferenceManager::Instance().Save(m_ConfigData); }

// --- 2. The server data, the sign-in and updates ---

void DataManager::Initialization() {
  m_ShopData = LoadTable<ShopData>("SHOP");
  m_ValueData = LoadTable<ValueData>("VALUE");
  m_ItemTypeData = LoadTable<ItemTypeData>("ITEM");
  m_GiftData = LoadTable<GiftData>("GIFT");
  m_SelectItemData = LoadTable<SelectItemData>("SELECTITEM");
  m_ClickerRewardData = LoadTable<ClickerRewardData>("CLICKER");
  m_ReplayData = LoadTable<ReplayData>("REPLAY");
  m_ListPuzzleData = LoadTable<PuzzleData>("PUZZLE");
  m_ListPuzzleRewardData = LoadTable<PuzzleRewardData>("PUZZLE_REWARD");
  m_ListEventData = LoadTable<EventTableData>("EVENT");
}

bool DataManager::SetServerData(std::string_view json) {
  std::optional<object> rest = ParseObject(json, "the server data");
  if (!rest) return false;
  std::map<std::string, value, std::less<>> sections;
  Detach(*rest, {"PLATFORM", "MINIGAME_DATA", "NOTICE"}, sections);

  ServerData fresh;
  Overwrite(value(std::move(*rest)), fresh, "server data");

  if (const value* platform = Present(Section(sections, "PLATFORM")); platform && platform->is_object()) {
    if (const auto found = platform->get_object().find("AOS");
        found != platform->get_object().end() && found->value().is_object()) {
      object client = found->value().get_object();
      value versions;
      if (auto version = client.find("VERSION"); version != client.end()) {
        versions = std::move(version->value());
        client.erase(version);
      }
      Overwrite(value(std::move(client)), fresh.PLATFORM_DATA, "PLATFORM.AOS");
      fresh.PLATFORM_DATA.VERSION.clear();
      ForEachValue(versions, [&](const value& element) {
        VERSION_DATA version;
        Overwrite(element, version, "PLATFORM.AOS.VERSION");
        fresh.PLATFORM_DATA.VERSION.push_back(version);
      });
    }
  }
  if (const value* minigame = Present(Section(sections, "MINIGAME_DATA")))
    Overwrite(*minigame, fresh.MINIGAME_DATA, "MINIGAME_DATA");
  if (const value* notice = Present(Section(sections, "NOTICE")); notice && notice->is_object()) {
    const std::string language = Farlane::LocalizationSettings::Instance().GetCurrentLanguageToString();
    if (const auto found = notice->get_object().find(language); found != notice->get_object().end()) {
      ForEachValue(found->value(), [&](const value& element) {
        NoticeData entry;
        Overwrite(element, entry, "NOTICE");
        fresh.NOTICE.push_back(std::move(entry));
      });
    }
  }
  m_ServerData = std::move(fresh);
  m_ServerClockSampledAt = host::World::Main().time().realTime;
  return true;
}

bool DataManager::SetUserData(std::string_view json, kLOGIN_TYPE loginType) {
  std::optional<object> rest = ParseObject(json, "the sign-in data");
  if (!rest) return false;
  const std::map<std::string, value, std::less<>> sections = DetachSections(*rest, "PLAYER_SHOP_DATA");

  m_ShopPurchase.clear();
  UserData fresh;
  Overwrite(value(std::move(*rest)), fresh, "user data");
  m_UserData = std::move(fresh);
  ParseSections(*this, sections);

  LoadDefaultResources();
  m_ConfigData.IS_FIRST_CONNECT = false;
  m_ConfigData.LOGIN_TYPE = loginType;
  SaveConfigData();
  SetAdvertiseWaiver(GetItemCount(static_cast<int>(kITEM::ADVERTISE)) > 0);
  return true;
}

bool DataManager::UpdateUserData(std::string_view json) {
  if (!RequireUserData("the update answer")) return false;
  std::optional<object> rest = ParseObject(json, "the update answer");
  if (!rest) return false;
  const std::map<std::string, value, std::less<>> sections = DetachSections(*rest, "PLAYER_CLOTHES_DATA");
  Overwrite(value(std::move(*rest)), *m_UserData, "update answer");
  ParseSections(*this, sections);
  return true;
}

// The section merges test their node before calling this, so a section that is simply absent from
// an answer causes no warning.
UserData* DataManager::RequireUserData(std::string_view section) {
  if (!m_UserData) host::log::Warn("data: {} came before any user data; ignored", section);
  return GetUserData();
}

void DataManager::SetAdvertiseWaiver(bool waived) {
  // The flag is set before the event, so a subscriber that asks IsAdvertiseWaived sees the new
  // state. The event is raised even when the value stays the same, so subscribers must tolerate
  // repeats.
  m_IsAdvertiseWaived = waived;
  OnAdvertiseWaiverChanged.Raise(waived);
}

// --- 3. Each section's parser ---

void DataManager::ParseToRouletteData(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("PLAYER_ROULETTE_DATA")) return;
  // Read over the existing record, so a partial section changes only the fields it carries.
  Overwrite(*node, m_UserData->PLAYER_ROULETTE_DATA, "PLAYER_ROULETTE_DATA");
}

void DataManager::ParseToMailData(const boost::json::value* node) {
  if (!node || !RequireUserData("MAIL")) return;
  std::vector<MailData>& mails = m_UserData->MAIL;
  if (const object* members = node->if_object()) {
    for (const auto& member : *members) {
      const std::string_view key = member.key();
      if (member.value().is_null()) {
        if (const std::optional<std::int64_t> id = KeyToInteger(key))
          std::erase_if(mails, [&](const MailData& mail) { return mail.MAIL_ID == *id; });
        else
          host::log::Warn("data: MAIL: '{}' is not a mail id; skipped", key);
        continue;
      }
      if (!member.value().is_object()) {
        host::log::Warn("data: MAIL.{}: expected a mail object; skipped", key);
        continue;
      }
      // A key matches a mail when it is the mail's id written in decimal ("0042" matches none).
      const std::optional<std::int64_t> id = KeyToInteger(key);
      const bool canonical = id && std::to_string(*id) == key;
      const auto existing =
          canonical ? std::find_if(mails.begin(), mails.end(), [&](const MailData& mail) { return mail.MAIL_ID == *id; })
                    : mails.end();
      if (existing != mails.end()) {
        ReadMail(member.value().get_object(), *existing);
      } else {
        MailData mail;
        ReadMail(member.value().get_object(), mail);
        mails.push_back(std::move(mail));
      }
    }
  }
  OnMailChanged.Raise();
}

void DataManager::ParseToItemData(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("ITEM_DATA")) return;
  if (const object* members = node->if_object()) {
    std::vector<ItemData>& items = m_UserData->ITEM_DATA;
    for (const auto& member : *members) {
      const std::optional<int> code = KeyTo<int>(member.key());
      const std::optional<int> qty = ToInteger<int>(member.value());
      if (!code || !qty) {
        host::log::Warn("data: ITEM_DATA: '{}': {} is not an item code and a quantity; skipped", std::string_view(member.key()),
                        boost::json::serialize(member.value()));
        continue;
      }
      if (*code == static_cast<int>(kITEM::ADVERTISE)) SetAdvertiseWaiver(*qty > 0);
      const auto existing =
          std::find_if(items.begin(), items.end(), [&](const ItemData& item) { return item.ITEM_CODE == *code; });
      if (existing != items.end())
        existing->QTY = *qty;
      else
        items.emplace_back(*code, *qty);
      if (GetItemType(*code) == static_cast<int>(kITEM_TYPE::Puzzle)) OnProfileNewMark.Raise();
    }
  }
  OnItemsChanged.Raise();
}

void DataManager::ParseToFavorData(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("FAVOR_DATA")) return;
  const object* members = node->if_object();
  if (!members) return;
  std::vector<FavorData>& favors = m_UserData->FAVOR_DATA;
  for (const auto& member : *members) {
    const object* entry = member.value().if_object();
    if (!entry) continue;
    const auto field = [&](std::string_view name) -> std::optional<int> {
      const auto found = entry->find(name);
      return found == entry->end() ? std::nullopt : ToInteger<int>(found->value());
    };
    const std::optional<int> charCode = field("CHAR_CODE");
    if (!charCode) {
      host::log::Warn("data: FAVOR_DATA.{}: no CHAR_CODE; skipped", std::string_view(member.key()));
      continue;
    }
    std::vector<int> gifts;
    if (const auto found = entry->find("GIFT_LIST"); found != entry->end())
      gifts = IntegersOf<int>(found->value(), "FAVOR_DATA.GIFT_LIST");
    const auto existing =
        std::find_if(favors.begin(), favors.end(), [&](const FavorData& f) { return f.CHAR_CODE == *charCode; });
    if (existing == favors.end()) {
      FavorData fresh(*charCode, field("MIN").value_or(0));
      fresh.GIFT_LIST = std::move(gifts);
      favors.push_back(std::move(fresh));
      continue;
    }
    existing->MIN = field("MIN").value_or(0);
    for (int gift : gifts)
      if (std::find(existing->GIFT_LIST.begin(), existing->GIFT_LIST.end(), gift) == existing->GIFT_LIST.end())
        existing->GIFT_LIST.push_back(gift);
  }
}

void DataManager::ParseToLoginData(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("LOGIN_DATA")) return;
  // Starts from a fresh record, so unlike the roulette section, fields missing here return to
  // their defaults.
  LoginData fresh;
  Overwrite(*node, fresh, "LOGIN_DATA");
  m_UserData->LOGIN_DATA = fresh;
}

void DataManager::ParseToEpisodeData(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("PLAYER_EPISODE_DATA")) return;
  const object* section = node->if_object();
  if (!section) return;
  PlayerEpisodeData& episode = m_UserData->PLAYER_EPISODE_DATA;
  object rest = *section;
  std::map<std::string, value, std::less<>> parts;
  Detach(rest, {"CLEAR_CRITICAL", "CHOICE_SELECT", "PURCHASE_SELECT", "PURCHASE_EPIOSDE", "CLEAR_ENDINGS", "SELECT_DATA"}, parts);

  // Fetched with Section and not Present, because null is an instruction here: it empties the
  // record, whereas an absent section leaves it alone.
  if (const value* critical = Section(parts, "CLEAR_CRITICAL")) {
    if (critical->is_null()) episode.CLEAR_CRITICAL.clear();
    if (const object* members = critical->if_object()) {
      for (const auto& member : *members) {
        const std::optional<int> index = KeyTo<int>(member.key());
        bool passed = false;
        if (!index || !host::json::Read(member.value(), passed)) {
          host::log::Warn("data: CLEAR_CRITICAL.{}: not an episode and a bool; skipped", std::string_view(member.key()));
          continue;
        }
        // The first value recorded for an episode stands: once 7 is true, a later {"7": false}
        // changes nothing until a null section clears the map.
        if (episode.CLEAR_CRITICAL.find(*index) == episode.CLEAR_CRITICAL.end())
          episode.CLEAR_CRITICAL.insert_or_assign(*index, passed);
      }
    }
  }
  if (const value* choices = Section(parts, "CHOICE_SELECT")) {
    // Null empties the list and numbers extend it, so [1, 2] followed by [3] gives {1, 2, 3}. A
    // null section also yields no numbers in the loop below.
    if (choices->is_null()) episode.CHOICE_SELECT.clear();
    for (int choice : IntegersOf<int>(*choices, "CHOICE_SELECT")) episode.CHOICE_SELECT.push_back(choice);
  }
  const std::pair<std::string_view, std::vector<int>*> appended[] = {
      {"PURCHASE_SELECT", &episode.PURCHASE_SELECT},
      {"PURCHASE_EPIOSDE", &episode.PURCHASE_EPIOSDE},
      {"CLEAR_ENDINGS", &episode.CLEAR_ENDINGS},
  };
  // These lists have no reset by null; they only grow, and a number sent twice is stored twice.
  for (const auto& [name, list] : appended)
    if (const value* values = Section(parts, name))
      for (int number : IntegersOf<int>(*values, name)) list->push_back(number);
  if (const value* saved = Section(parts, "SELECT_DATA"); saved && saved->is_object()) {
    for (const auto& member : saved->get_object()) {
      const std::optional<int> index = KeyTo<int>(member.key());
      if (!index) {
        host::log::Warn("data: SELECT_DATA: '{}' is not an episode index; skipped", std::string_view(member.key()));
        continue;
      }
      // The old choices of this episode go before the new ones are added, so it has one entry.
      // GetReplaySelectData stops at the first entry for an episode and would otherwise read
      // outdated choices.
      std::erase_if(episode.SAVE_SELECT, [&](const SaveSelect& s) { return s.DIRECTION_INDEX == *index; });
      episode.SAVE_SELECT.push_back({*index, IntegersOf<int>(member.value(), "SELECT_DATA")});
    }
  }
  // Covers what is left after the detached parts; fields the section lacks keep their values.
  Overwrite(value(std::move(rest)), episode, "PLAYER_EPISODE_DATA");
}

void DataManager::ParseToExploreData(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("EXPLORE_DATA")) return;
  Overwrite(*node, m_UserData->PLAYER_EXPLORE_DATA, "EXPLORE_DATA");
}

void DataManager::ParseToIllustData(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("ILLUST_DATA")) return;
  const object* members = node->if_object();
  if (!members) return;
  std::vector<IllustData>& illusts = m_UserData->ILLUST_DATA;
  for (const auto& member : *members) {
    const std::optional<int> charCode = KeyTo<int>(member.key());
    const object* images = member.value().if_object();
    if (!charCode || !images) {
      host::log::Warn("data: ILLUST_DATA.{}: not a character code with its images; skipped", std::string_view(member.key()));
      continue;
    }
    // One entry per character: "2" and "02" are the same character, and images that come in
    // later join the entry that the ownership test reads.
    auto entry = std::find_if(illusts.begin(), illusts.end(), [&](const IllustData& i) { return i.CHAR_CODE == *charCode; });
    if (entry == illusts.end()) {
      illusts.push_back({*charCode, {}});
      entry = std::prev(illusts.end());
    }
    for (const auto& image : *images) {
      std::string name;
      if (!image.value().is_null() && !host::json::Read(image.value(), name)) {
        host::log::Warn("data: ILLUST_DATA.{}.{}: not an image name; skipped", std::string_view(member.key()),
                        std::string_view(image.key()));
        continue;
      }
      const std::string_view index = image.key();
      const auto existing =
          std::find_if(entry->IMAGE.begin(), entry->IMAGE.end(), [&](const ImageData& i) { return i.IMAGE_INDEX == index; });
      if (existing != entry->IMAGE.end())
        existing->IMAGE_NAME = std::move(name);
      else
        entry->IMAGE.push_back({std::move(name), std::string(index)});
    }
  }
  OnProfileNewMark.Raise();
}

void DataManager::ParseToTutorialData(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("TUTORIAL_DATA")) return;
  std::vector<int>& finished = m_UserData->TUTORIAL_DATA;
  for (int kind : IntegersOf<int>(*node, "TUTORIAL_DATA"))
    if (std::find(finished.begin(), finished.end(), kind) == finished.end()) finished.push_back(kind);
}

void DataManager::ParseToPurchase(const boost::json::value* node) {
  if (!Present(node) || !node->is_object()) return;
  for (const auto& row : node->get_object()) {
    const std::optional<int> index = KeyTo<int>(row.key());
    const object* times = row.value().if_object();
    if (!index || !times) {
      host::log::Warn("data: PURCHASE.{}: not a shop row with its purchase times; skipped", std::string_view(row.key()));
      continue;
    }
    for (const auto& time : *times) {
      if (const std::optional<std::int64_t> at = KeyToInteger(time.key()))
        AddShopPurchaseTime(*index, *at);
      else
        host::log::Warn("data: PURCHASE.{}: '{}' is not a time; skipped", std::string_view(row.key()),
                        std::string_view(time.key()));
    }
  }
}

void DataManager::ParseToShared(kSNS target, const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("SHARED")) return;
  // A target other than Facebook or Instagram falls through to the Twitter list, so a new kSNS
  // value would need its own branch.
  std::vector<int>& list = target == kSNS::Facebook    ? m_UserData->SHARED_FACEBOOK
                           : target == kSNS::Instagram ? m_UserData->SHARED_INSTAGRAM
                                                       : m_UserData->SHARED_TWITTER;
  for (int index : IntegersOf<int>(*node, "SHARED")) list.push_back(index);
}

void DataManager::ParseToLog(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("LOG")) return;
  const object* members = node->if_object();
  if (!members) return;
  // The log is rebuilt from this section alone; item entries and USED of an earlier answer don't
  // survive it.
  LogData fresh;
  if (const auto used = members->find("USED"); used != members->end()) Overwrite(used->value(), fresh.USED, "LOG.USED");
  for (const auto& member : *members) {
    const std::string_view key = member.key();
    // USED was read above, and MAIL has no place in ITEM_LOG; both are passed over silently
    // instead of being warned about as bad item codes.
    if (key == "USED" || key == "MAIL" || key.empty() || member.value().is_null()) continue;
    const std::optional<int> code = KeyTo<int>(key);
    if (!code) {
      host::log::Warn("data: LOG: '{}' is not an item code; skipped", key);
      continue;
    }
    ItemLogData entry;
    Overwrite(member.value(), entry, "LOG");
    // Keys are compared as numbers, so "2" and "02" share one entry and the later member wins.
    fresh.ITEM_LOG.insert_or_assign(*code, entry);
  }
  m_UserData->LOG_DATA = std::move(fresh);
}

void DataManager::ParseToPuzzle(const boost::json::value* node) {
  if (!Present(node) || !RequireUserData("PUZZLE_REWARD")) return;
  const object* members = node->if_object();
  if (!members) return;
  for (const auto& member : *members) {
    // The reward index is the key itself and the member's value is not read. Indexes are appended
    // without a test for duplicates.
    if (const std::optional<int> index = KeyTo<int>(member.key()))
      m_UserData->PUZZLE_REWARD.push_back(*index);
    else
      host::log::Warn("data: PUZZLE_REWARD: '{}' is not a reward index; skipped", std::string_view(member.key()));
  }
}

// --- 4. The clocks ---

std::int64_t DataManager::GetCurrentUTCTime() const {
  if (!m_ServerData) return Farlane::TimeExtension::ParseToEpochUniversal(Farlane::DateTime::UtcNow());
  // Clamped at zero so that the clock can't fall behind the server's DT.
  const double elapsed = std::max(0.0, host::World::Main().time().realTime - m_ServerClockSampledAt);
  // DT is in milliseconds and the elapsed time in seconds: with DT 5000, sampled at 10.0 and read
  // at 12.5, the result is 5000 + 2500 = 7500.
  return m_ServerData->DT + std::llround(elapsed * 1000.0);
}

std::int64_t DataManager::GetCurrentLocalTime() const {
  // Derived from the UTC reading, so local time follows the server's clock too and the device adds
  // only its zone: at UTC+9 the result is 32400000 larger.
  const std::int64_t utc = GetCurrentUTCTime();
  return Farlane::TimeExtension::ParseToLocalEpoch(Farlane::DateTime::FromEpochMilliseconds(utc, Farlane::DateTime::Kind::Local));
}
