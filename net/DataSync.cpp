// Sign-in with the full fetch, the server's global data, account deletion, the daily login
// update and the side reports of the advertising id and the push token.
#include <boost/json.hpp>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PreferenceManager.h"
#include "host/Device.h"
#include "host/Log.h"
#include "net/ActiveUserTracker.h"
#include "net/NetworkManager.h"

namespace json = boost::json;
using kAUTH_STATE = FirebaseManager::kAUTH_STATE;

namespace {
constexpr std::string_view kNO_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";
constexpr float kLOGIN_EVENT_DELAY_S = 5;
constexpr int kPROLOGUE_DIRECTION_INDEX = 1000;
constexpr int kSELECT_MAIL_TITLE = 12313;
constexpr int kSELECT_MAIL_MESSAGE = 12314;
}  // namespace

// Every provider gets the same handler, so ResLogin alone judges the outcome. A type without its
// own case signs in as a guest.
void NetworkManager::ReqLogin(kLOGIN_TYPE type) {
  FirebaseManager& firebase = FirebaseManager::Instance();
  auto handler = [this](kAUTH_STATE state) { ResLogin(state); };
  switch (type) {
    case kLOGIN_TYPE::Google: firebase.SignInWithGoogle(handler); break;
    case kLOGIN_TYPE::Facebook: firebase.SignInWithFacebook(handler); break;
    case kLOGIN_TYPE::GameCenter: firebase.SignInWithGameCenter(handler); break;
    case kLOGIN_TYPE::Apple: firebase.SignInWithApple(handler); break;
    default: firebase.SignInGuest(handler); break;
  }
}

// Each path through here and the onGetAll answer raises OnSignIn once: failure for a refused
// sign-in, a failed call or a document that SetUserData rejects, and success otherwise.
void NetworkManager::ResLogin(kAUTH_STATE state) {
  if (state != kAUTH_STATE::Success) {
    OnSignIn.Raise(kSIGN_IN::SignInFailure);
    return;
  }
  DataManager& data = DataManager::Instance();
  json::object dic{{"LOCAL_DT", std::to_string(GetCurrentLocalTime())}, {"UUID", FirebaseManager::Instance().GetUUID()}};
  // Loaded from the preferences instead of taken from DataManager's copy, so the test below sees
  // what was last saved on the device.
  const ConfigData stored = Farlane::PreferenceManager::Instance().Load<ConfigData>();
  if (stored.LOGIN_TYPE == kLOGIN_TYPE::None && stored.IS_CLEAR_PROLOGUE) {
    // The prologue was played on this device before any account: the new document starts there.
    dic["PLAYER_NAME"] = data.PlayerName();
    dic["DIRECTION_INDEX"] = kPROLOGUE_DIRECTION_INDEX;
    dic["LAST_INDEX"] = data.FollowPrologueIndex();
  }
  CallFunction("onGetAll", std::move(dic), [this](const std::string& result, bool isError) {
    if (isError || IsResultError(result)) {
      OnSignIn.Raise(kSIGN_IN::SignInFailure);
      return;
    }
    UpdateLoginType();
    // Started before the document is checked, so the login event does not depend on SetUserData's
    // result.
    StartRoutine(DelayedLoginEvent());
    if (!DataManager::Instance().SetUserData(result, m_LoginType)) {
      OnSignIn.Raise(kSIGN_IN::SignInFailure);
      return;
    }
    Farlane::GameManager::Instance().ClearPlayTime();
    OnSignIn.Raise(kSIGN_IN::SignInSuccess);
    // A token that came before the document is reported now; without one, the current one is.
    if (!m_Token.empty())
      ReqPushTokenUpdate(m_Token);
    else
      FirebaseManager::Instance().GetIdToken([this](const std::string& token) { ReqPushTokenUpdate(token); });
  });
}

// m_LoginType is read after the wait, so the event carries the type held at that moment, not the
// one at sign-in.
host::Routine NetworkManager::DelayedLoginEvent() {
  co_await host::Seconds{kLOGIN_EVENT_DELAY_S};
  CheckLoginEvent();
}

void NetworkManager::CheckLoginEvent() {
  FirebaseManager::Instance().LogEvent("LOGIN_USER", {{"LOGIN_TYPE", std::string(host::json::EnumName(m_LoginType))}});
}

// The callback may be empty. It gets true only when the call worked and SetServerData took the
// result; the order of the tests keeps an error answer away from SetServerData.
void NetworkManager::ReqGetServerData(std::function<void(bool)> callback) {
  CallFunction("onGetServerData", {}, [this, callback = std::move(callback)](const std::string& result, bool isError) {
    const bool ok = !isError && !IsResultError(result) && DataManager::Instance().SetServerData(result);
    if (callback) callback(ok);
  });
}

void NetworkManager::ReqAccountDrop() {
  const UserData* user = DataManager::Instance().GetUserData();
  json::object dic{{"UUID", FirebaseManager::Instance().GetUUID()}, {"DT", std::to_string(user ? user->DT : 0)}};
  CallFunction("dropAccount", std::move(dic), [this](const std::string& result, bool isError) {
    if (isError || IsResultError(result)) {
      // The account still exists on the server, so the player stays signed in to it.
      ShowUpdateFailurePopUp();
      return;
    }
    if (ActiveUserTracker::HasInstance()) ActiveUserTracker::Instance().DisposeObject();
    FirebaseManager::Instance().SignOut();
    DataManager& data = DataManager::Instance();
    // ResLogin tests the saved LOGIN_TYPE for None, so this has to be saved for the next sign-in
    // on this device to count as one without an account.
    data.GetConfigData().LOGIN_TYPE = kLOGIN_TYPE::None;
    data.SaveConfigData();
    UpdateLoginType();
    OnAccountDropped.Raise();
  });
}

void NetworkManager::ReqLoginDataUpdate(int attendanceIndex, int itemCode, int qty, int compensationDay,
                                        std::function<void()> callback, std::function<void()> failed) {
  DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  if (!user) {
    host::log::Warn("network: daily update not sent, no document is loaded");
    if (failed) failed();
    return;
  }
  const std::int64_t now = GetCurrentUTCTime();
  // The counters go up in the packet only; the local copy takes them from the answer.
  json::object login{{"ATTENDANCE_INDEX", attendanceIndex}, {"LOGIN_COMPENSATION_DT", now}};
  if (compensationDay == 1) login["ATTENDANCE_COMPLETE_COUNT"] = user->LOGIN_DATA.ATTENDANCE_COMPLETE_COUNT + 1;
  login["LOGIN_COMPENSATION_COUNT"] = user->LOGIN_DATA.LOGIN_COMPENSATION_COUNT + 1;
  login["LOGIN_COMPENSATION_DAY"] = compensationDay;

  std::optional<Packet> items = ReqItemUpdate(itemCode, qty, kSHORTAGE::lobby);
  if (!items) {
    if (failed) failed();
    return;
  }
  Packet packet;
  if (data.GetItemType(itemCode) == static_cast<int>(kITEM_TYPE::SelectItem)) {
    Reward reward;
    reward.ITEM_CODE = itemCode;
    reward.QTY = qty;
    packet["MAIL"] = ReqMailUpdate(reward, kSELECT_MAIL_TITLE, kSELECT_MAIL_MESSAGE);
  }

  // The side reports do not wait for the update.
  const std::string advertisingId = host::Device::AdvertisingId();
  if (advertisingId != kNO_ADVERTISING_ID && advertisingId != user->ADID) ReqAdvertisingUpdate(advertisingId);
  FirebaseManager::Instance().GetIdToken([this](const std::string& token) { ReqPushTokenUpdate(token); });

  packet["PLAYER_ROULETTE_DATA"] = json::object{{"ADVERTISE_COUNT", 0}};
  packet["LOGIN_DATA"] = std::move(login);
  packet["ITEM_DATA"] = std::move(*items);
  packet["LOG"] = ReqLogUpdate(kLOG_ITEM_USED::ATTENDANCE, itemCode, qty);
  packet["SHOP_AD_COUNT"] = 0;
  ReqUpdateUserData(packet, std::move(callback), std::move(failed));
}

void NetworkManager::ReqAdvertisingUpdate(const std::string& advertisingId) {
  ReqUpdateUserData(Packet{{"ADID", advertisingId}, {"IDFA", nullptr}});
}

// The token is kept before the document is looked at. If it comes before sign-in has loaded one,
// this returns without sending, and the success branch of ResLogin finds m_Token filled and calls
// here again. A token equal to the stored one sends nothing.
void NetworkManager::ReqPushTokenUpdate(const std::string& token) {
  m_Token = token;
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user || user->PUSH_TOKEN == token) return;
  Packet packet;
  if (token.empty())
    packet["PUSH_TOKEN"] = nullptr;
  else
    packet["PUSH_TOKEN"] = token;
  ReqUpdateUserData(packet);
}
