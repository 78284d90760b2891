#pragma once
// The game's only client of the backend: calls a server function and waits for its answer
// across frame ticks behind the loading layer, tells failed answers apart, sends partial updates
// of the player's document and merges their answers, builds the packet fragments the requests
// share, and signs the player in and keeps the document in step with the server.
//
// A packet is a JSON object in the shape of the player's document: each top-level key names a
// field or section to change, null removes what the key names, and collections are objects
// keyed by decimal text. Quantities are always the new absolute value.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json/object.hpp>

#include "data/Enumerations.h"
#include "data/TableData.h"
#include "data/UserData.h"
#include "framework/Event.h"
#include "framework/Singleton.h"
#include "host/Routine.h"
#include "host/json/Enum.h"
#include "platform/FirebaseManager.h"

class NetworkManager : public Farlane::SingletonSceneObject<NetworkManager> {
 public:
  // The shop's shortage kinds, the tab the shop opens on when an item is short.
  enum class kSHORTAGE { lobby = 0, dress = 1, gold = 2, ticket = 3, hint = 4, select = 5 };
  enum class kSIGN_IN { SignInFailure, SignInSuccess };

  using ResultCallback = std::function<void(const std::string& result, bool isError)>;
  using Packet = boost::json::object;
  using ItemChanges = std::vector<std::pair<int, int>>;  // item code, quantity change; in order

  static const std::map<std::string, kLOGIN_TYPE, std::less<>> kPROVIDER_IDS;

  // The title hears how a sign-in ended, and that the account was deleted (it then shows
  // itself, closes the settings and marks the episode start events to be logged again).
  static inline Farlane::Event<kSIGN_IN> OnSignIn;
  static inline Farlane::Event<> OnAccountDropped;
  // The right button of a shortage pop-up: open the shop on its item tab with this kind.
  static inline Farlane::Event<kSHORTAGE> OnOpenShop;

  // --- The call frame ---

  // A routine that calls `function` with `dic`, showing the loading layer until it answers.
  host::Routine RequestFunction(std::string function, boost::json::object dic, ResultCallback callback);
  // Starts RequestFunction on the manager's scene object.
  void CallFunction(std::string function, boost::json::object dic, ResultCallback callback);
  // An answer carrying a non-zero "ERROR" (or one that is not JSON). Error 1000 (the account is
  // in use elsewhere) also shows the pop-up whose only button quits the game.
  bool IsResultError(std::string_view result);
  // Sends the packet with "onUpdateUserData" and merges the answer; nothing is sent while
  // nobody is signed in or no document is loaded. A failure shows the update-failure pop-up,
  // the local copy stays as it was and `callback` is not run.
  void ReqUpdateUserData(const Packet& packet, std::function<void()> callback = {});
  void UpdateUserData(std::string_view result);
  std::int64_t GetCurrentUTCTime() const;
  std::int64_t GetCurrentLocalTime() const;
  void UpdateLoginType();
  kLOGIN_TYPE LoginType() const { return m_LoginType; }
  // Loading layers currently asked for by calls in flight.
  int LoadingCount() const { return m_LoadingCount; }

  // --- Packet builders (nothing is sent) ---

  // { itemCode: new count }, or nothing after showing the shortage pop-up.
  std::optional<Packet> ReqItemUpdate(int itemCode, int qty, kSHORTAGE shortage);
  std::optional<Packet> ReqItemUpdate(const ItemChanges& changes);
  // The item-change log that replaces the last one (the local log is cleared).
  template <class Reason>
  Packet ReqLogUpdate(Reason reason, int itemCode, int qty) {
    return LogUpdate(host::json::EnumName(reason), {{itemCode, qty}}, nullptr);
  }
  template <class Reason>
  Packet ReqLogUpdate(Reason reason, const ItemChanges& changes) {
    return LogUpdate(host::json::EnumName(reason), changes, nullptr);
  }
  template <class Reason>
  Packet ReqLogUpdate(Reason reason, const ItemChanges& changes, const std::vector<MailData>& mails) {
    return LogUpdate(host::json::EnumName(reason), changes, &mails);
  }
  // { now: mail } with the rewards and the texts in every offered language; for "MAIL".
  Packet ReqMailUpdate(const std::vector<Reward>& rewards, int titleIndex, int messageIndex);
  Packet ReqMailUpdate(const Reward& reward, int titleIndex, int messageIndex) {
    return ReqMailUpdate(std::vector<Reward>{reward}, titleIndex, messageIndex);
  }
  // For "FAVOR_DATA".
  Packet ReqFavorUpdate(int charCode, int qty);
  Packet ReqAllFavorUpdate(int qty);
  // For "ILLUST_DATA"; nothing without a name.
  std::optional<Packet> ReqIllustUpdate(const std::optional<std::string>& illustName, const std::string& charCode,
                                        const std::string& illustIndex);

  // --- Sign-in and data sync ---

  void ReqLogin(kLOGIN_TYPE type);
  void ResLogin(FirebaseManager::kAUTH_STATE state);
  void CheckLoginEvent();
  void ReqGetServerData(std::function<void(bool)> callback);
  // Deletes the account; only a deletion the server confirmed signs out.
  void ReqAccountDrop();
  void ReqLoginDataUpdate(int attendanceIndex, int itemCode, int qty, int compensationDay,
                          std::function<void()> callback = {});
  void ReqAdvertisingUpdate(const std::string& advertisingId);
  // Kept until a document is loaded, then reported when it differs from the document's.
  void ReqPushTokenUpdate(const std::string& token);
  const std::string& PushToken() const { return m_Token; }

  void Awake() override;
  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  Packet LogUpdate(std::string_view reason, const ItemChanges& changes, const std::vector<MailData>* mails);
  void ShowShortagePopUp(int itemCode, kSHORTAGE shortage);
  static void ShowUpdateFailurePopUp();
  static void ShowDuplicateAccessPopUp();
  void ShowLoading();
  void HideLoading();
  host::Routine DelayedLoginEvent();

  kLOGIN_TYPE m_LoginType = kLOGIN_TYPE::None;
  std::string m_Token;
  int m_LoadingCount = 0;
  Farlane::Event<const std::string&>::Token m_PushTokenSubscription = 0;
};
