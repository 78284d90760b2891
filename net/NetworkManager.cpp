#include "net/NetworkManager.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UILoading.h"
#include "framework/UIPopUp.h"
#include "host/Answer.h"
#include "host/Device.h"
#include "host/Files.h"
#include "host/Log.h"

namespace json = boost::json;
using Farlane::GameManager;
using Farlane::UIPopUp;

const std::map<std::string, kLOGIN_TYPE, std::less<>> NetworkManager::kPROVIDER_IDS = {{"google.com", kLOGIN_TYPE::Google},
                                                                                       {"facebook.com", kLOGIN_TYPE::Facebook},
                                                                                       {"twitter.com", kLOGIN_TYPE::Twitter},
                                                                                       {"apple.com", kLOGIN_TYPE::Apple},
                                                                                       {"gc.apple.com", kLOGIN_TYPE::GameCenter}};

namespace {

constexpr int kLOCAL_TEXT_UPDATE_FAILED = 70004;
constexpr int kSERVER_TEXT_DUPLICATE_ACCESS = 10046;

// What the shortage pop-up says per currency, and which shop tab its confirm opens (rubies keep the
// caller's own).
struct ShortageText {
  kITEM item;
  int text;
  std::optional<NetworkManager::kSHORTAGE> kind;
};
constexpr ShortageText kSHORTAGE_TEXTS[] = {
    {kITEM::HINT, 10011, NetworkManager::kSHORTAGE::hint},
    {kITEM::TICKET, 10012, NetworkManager::kSHORTAGE::ticket},
    {kITEM::RUBY, 10010, std::nullopt},
    {kITEM::GOLD, 10037, NetworkManager::kSHORTAGE::gold},
};

}  // namespace

void NetworkManager::Awake() {
  // The handler captures this, so the token is kept for OnDestroy to remove it; otherwise the
  // static event would go on calling a destroyed manager.
  m_PushTokenSubscription =
      FirebaseManager::OnPushTokenReceived.Add([this](const std::string& token) { ReqPushTokenUpdate(token); });
}

void NetworkManager::OnDestroy() {
  FirebaseManager::OnPushTokenReceived.Remove(m_PushTokenSubscription);
  SingletonSceneObject::OnDestroy();
}

void NetworkManager::OnUpdate(float) { standin::CloudSdk::Main().Poll(); }

// --- The call frame ---

void NetworkManager::ShowLoading() {
  GameManager& game = GameManager::Instance();
  if (!game.HasKey<Farlane::UILoading>()) game.Push<Farlane::UILoading>(Constants::kPREFAB_UI_LOADING);
  // Counted once per call in flight: with two overlapping calls the count goes 1, 2, 1, 0 and the
  // layer is hidden at the last step.
  ++m_LoadingCount;
  game.Show<Farlane::UILoading>();
}

void NetworkManager::HideLoading() {
  // Overlapping calls share the one indicator; it goes when the last of them has answered.
  if (m_LoadingCount > 0) --m_LoadingCount;
  if (m_LoadingCount == 0) GameManager::Instance().Hide<Farlane::UILoading>();
}

host::Routine NetworkManager::RequestFunction(std::string function, json::object dic, ResultCallback callback) {
  ShowLoading();
  host::Answer<const std::string&, const std::string&> answer;
  standin::CloudSdk::Main().CallFunction(function, dic, answer.Callback());
  const auto [error, result] = co_await answer;
  HideLoading();
  if (callback) callback(result, !error.empty());
}

void NetworkManager::CallFunction(std::string function, json::object dic, ResultCallback callback) {
  StartRoutine(RequestFunction(std::move(function), std::move(dic), std::move(callback)));
}

// An empty answer, a missing or null ERROR and an ERROR of 0 all count as success. For example
// {"ERROR":0} gives false, while {"ERROR":"5"} and [1] give true.
bool NetworkManager::IsResultError(std::string_view result) {
  if (result.empty()) return false;
  std::string parseError;
  const std::optional<json::value> answer = host::ParseJson(result, &parseError);
  if (!answer || !answer->is_object()) {
    // The parser's message exists only when parsing failed; an answer that parsed to an array or a
    // number needs the fixed wording.
    host::log::Error("network: the answer is not a JSON object ({})", answer ? "another JSON value" : parseError);
    return true;
  }
  const json::value* error = answer->as_object().if_contains("ERROR");
  if (!error || error->is_null()) return false;
  if (!error->is_int64()) {
    host::log::Error("network: the answer's ERROR is not an integer");
    return true;
  }
  const std::int64_t code = error->as_int64();
  if (code == 0) return false;
  host::log::Warn("network: the server answered ERROR {}", code);
  if (code == Constants::kERROR_DUPLICATE_ACCES) ShowDuplicateAccessPopUp();
  return true;
}

void NetworkManager::ShowDuplicateAccessPopUp() {
  UIPopUp* popUp = UIPopUp::Take("network");
  if (!popUp) return;
  popUp->MainBundleText(kSERVER_TEXT_DUPLICATE_ACCESS);
  popUp->ButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, 1, [] { host::Device::Quit(); });
  popUp->DontEscapeEvent(true);
  popUp->Show();
}

void NetworkManager::ShowUpdateFailurePopUp() {
  UIPopUp* popUp = UIPopUp::Take("network");
  if (!popUp) return;
  popUp->MainLocalText(kLOCAL_TEXT_UPDATE_FAILED);
  popUp->ButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, 1);
  popUp->Show();
}

void NetworkManager::ReqUpdateUserData(const Packet& packet, std::function<void()> callback, std::function<void()> failed) {
  const std::string uuid = FirebaseManager::Instance().GetUUID();
  const UserData* user = DataManager::Instance().GetUserData();
  if (uuid.empty() || !user) {
    host::log::Warn("network: update not sent, {}", uuid.empty() ? "nobody is signed in" : "no document is loaded");
    if (failed) failed();
    return;
  }
  json::object dic{{"UUID", uuid}, {"DT", std::to_string(user->DT)}, {"PACKET", json::serialize(packet)}};
  CallFunction("onUpdateUserData", std::move(dic),
               [this, callback = std::move(callback), failed = std::move(failed)](const std::string& result, bool isError) {
                 if (isError || IsResultError(result)) {
                   ShowUpdateFailurePopUp();
                   if (failed) failed();
                   return;
                 }
                 UpdateUserData(result);
                 if (callback) callback();
               });
}

void NetworkManager::UpdateUserData(std::string_view result) {
  if (!DataManager::Instance().UpdateUserData(result)) host::log::Error("network: the update answer was not applied");
}

std::int64_t NetworkManager::GetCurrentUTCTime() const { return DataManager::Instance().GetCurrentUTCTime(); }
std::int64_t NetworkManager::GetCurrentLocalTime() const { return DataManager::Instance().GetCurrentLocalTime(); }

void NetworkManager::UpdateLoginType() {
  const std::optional<standin::CloudUser>& user = FirebaseManager::Instance().GetAuthInstance().CurrentUser();
  if (!user) {
    m_LoginType = kLOGIN_TYPE::None;
    return;
  }
  if (user->anonymous) {
    m_LoginType = kLOGIN_TYPE::Guest;
    return;
  }
  // With no provider listed the previous login type is kept, unlike a list of unknown providers,
  // which resets it to None.
  if (user->providers.empty()) return;
  m_LoginType = kLOGIN_TYPE::None;
  // The first known provider in the user's own order wins: an unknown id followed by "google.com"
  // gives Google.
  for (const std::string& provider : user->providers) {
    if (auto it = kPROVIDER_IDS.find(provider); it != kPROVIDER_IDS.end()) {
      m_LoginType = it->second;
      return;
    }
  }
}

// --- Packet builders ---

std::optional<NetworkManager::Packet> NetworkManager::ReqItemUpdate(int itemCode, int qty, kSHORTAGE shortage) {
  const std::int64_t count = DataManager::Instance().GetItemCount(itemCode);
  const std::int64_t updated = count + qty;
  // A payment that would end below zero is refused, but a credit to an already negative count
  // passes: 3 with -5 is a shortage, while -10 with +4 gives -6 and is accepted.
  if (updated < 0 && (count >= 0 || qty < 0)) {
    ShowShortagePopUp(itemCode, shortage);
    return std::nullopt;
  }
  return Packet{{std::to_string(itemCode), updated}};
}

// All or nothing: the first shortage discards the entries built so far. An empty list also returns
// nothing, but without a pop-up.
std::optional<NetworkManager::Packet> NetworkManager::ReqItemUpdate(const ItemChanges& changes) {
  if (changes.empty()) return std::nullopt;
  Packet packet;
  for (const auto& [code, qty] : changes) {
    const std::int64_t updated = std::int64_t{DataManager::Instance().GetItemCount(code)} + qty;
    if (updated < 0) {
      ShowShortagePopUp(code, kSHORTAGE::lobby);
      return std::nullopt;
    }
    packet[std::to_string(code)] = updated;
  }
  return packet;
}

// Builds a log that replaces the old one on the server: old item keys are set to null first, then
// the new entries are written, so an item in both logs keeps its new entry. With 302 logged before
// and 303 going from 10 by -3, the result has 302 null and 303 with QTY -3, QTY_BEFORE 10,
// QTY_AFTER 7.
NetworkManager::Packet NetworkManager::LogUpdate(std::string_view reason, const ItemChanges& changes,
                                                 const std::vector<MailData>* mails) {
  DataManager& data = DataManager::Instance();
  Packet log;
  if (UserData* user = data.GetUserData()) {
    for (const auto& entry : user->LOG_DATA.ITEM_LOG) log[std::to_string(entry.first)] = nullptr;
    // Emptied while building, so build the log once per packet; a second call would find no old
    // keys to null.
    user->LOG_DATA.ITEM_LOG.clear();
  }
  // Stays null, removing the previous mail list, unless mails are passed in below.
  log["MAIL"] = nullptr;
  log["USED"] = reason;
  for (const auto& [code, qty] : changes) {
    const std::int64_t before = data.GetItemCount(code);
    log[std::to_string(code)] = json::object{{"QTY", qty}, {"QTY_BEFORE", before}, {"QTY_AFTER", before + qty}};
  }
  if (mails) {
    json::object mailLog;
    for (std::size_t i = 0; i < mails->size(); ++i) {
      const MailData& mail = (*mails)[i];
      json::object entry;
      if (!mail.TRANSACTION_ID.empty()) entry["TRANSACTION_ID"] = mail.TRANSACTION_ID;
      entry["MAIL_ID"] = std::to_string(mail.MAIL_ID);
      // Mails are keyed by their position in the list, "0", "1" and so on, not by mail id.
      mailLog[std::to_string(i)] = std::move(entry);
    }
    log["MAIL"] = std::move(mailLog);
  }
  return log;
}

NetworkManager::Packet NetworkManager::ReqMailUpdate(const std::vector<Reward>& rewards, int titleIndex, int messageIndex) {
  const std::string now = std::to_string(GetCurrentUTCTime());
  json::array rewardList;
  for (const Reward& reward : rewards) rewardList.push_back(json::object{{"ITEM_CODE", reward.ITEM_CODE}, {"QTY", reward.QTY}});
  json::object localization;
  const Farlane::TextManager& texts = Farlane::TextManager::Instance();
  const auto& languages = Farlane::LocalizationSettings::Instance().GetLocalizationData();
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const Farlane::SystemLanguage language = languages[i].m_Language;
    localization[std::to_string(i)] =
        json::object{{"LANGUAGE", host::json::EnumName(language)},
                     {"TITLE", texts.GetLanguageText(language, titleIndex, false).value_or("")},
                     {"MESSAGE", texts.GetLanguageText(language, messageIndex, false).value_or("")}};
  }
  json::object mail{
      {"TYPE", 1}, {"MAIL_ID", now}, {"STDT", now}, {"REWARD", std::move(rewardList)}, {"LOCALIZATION", std::move(localization)}};
  return Packet{{now, std::move(mail)}};
}

NetworkManager::Packet NetworkManager::ReqFavorUpdate(int charCode, int qty) {
  const FavorData* favor = DataManager::Instance().GetFavorData(charCode);
  // A character without a favor record starts from 0. The sum is sent as the new value: 40 with +5
  // sends 45.
  const std::int64_t old = favor ? favor->MIN : 0;
  return Packet{{std::to_string(charCode), json::object{{"CHAR_CODE", charCode}, {"MIN", old + qty}}}};
}

NetworkManager::Packet NetworkManager::ReqAllFavorUpdate(int qty) {
  Packet all;
  for (kCHARACTER character : {kCHARACTER::Proy, kCHARACTER::Gon, kCHARACTER::Jang, kCHARACTER::Aaron})
    for (auto& entry : ReqFavorUpdate(static_cast<int>(character), qty)) all[entry.key()] = entry.value();
  return all;
}

std::optional<NetworkManager::Packet> NetworkManager::ReqIllustUpdate(const std::optional<std::string>& illustName,
                                                                      const std::string& charCode,
                                                                      const std::string& illustIndex) {
  // Only an absent name yields nothing; an empty string that is present still builds a packet.
  if (!illustName) return std::nullopt;
  return Packet{{charCode, json::object{{illustIndex, *illustName}}}};
}

void NetworkManager::ShowShortagePopUp(int itemCode, kSHORTAGE shortage) {
  Farlane::SoundManager::Instance().PlayEffect(kBUNDLE::Sound, "TOASTSTRING_c");
  std::optional<int> text;
  kSHORTAGE kind = shortage;
  const auto found = std::find_if(std::begin(kSHORTAGE_TEXTS), std::end(kSHORTAGE_TEXTS),
                                  [&](const ShortageText& entry) { return static_cast<int>(entry.item) == itemCode; });
  if (found != std::end(kSHORTAGE_TEXTS)) {
    text = found->text;
    kind = found->kind.value_or(shortage);
  }
  UIPopUp* popUp = UIPopUp::Take("network");
  if (!popUp) return;
  if (DataManager::Instance().GetItemType(itemCode) == static_cast<int>(kITEM_TYPE::ObjectItem)) {
    popUp->MainBundleText(10041);
    kind = kSHORTAGE::lobby;  // the shop opens on its item tab without a shortage of its own
  } else if (text) {
    popUp->MainBundleText(*text);
  }
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0);
  popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [kind] { OnOpenShop.Raise(kind); });
  popUp->Show();
}
