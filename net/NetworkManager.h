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
#include "vn/script/ScriptRecords.h"

class NetworkManager : public Farlane::SingletonSceneObject<NetworkManager> {
 public:
  // The shop's shortage kinds, the tab the shop opens on when an item is short.
  enum class kSHORTAGE { lobby = 0, dress = 1, gold = 2, ticket = 3, hint = 4, select = 5 };
  enum class kSIGN_IN { SignInFailure, SignInSuccess };

  using ResultCallback = std::function<void(const std::string& result, bool isError)>;
  using Callback = std::function<void()>;
  using Packet = boost::json::object;
  using ItemChanges = std::vector<std::pair<int, int>>;  // item code, quantity change; in order

  static const std::map<std::string, kLOGIN_TYPE, std::less<>> kPROVIDER_IDS;

  // The title hears how a sign-in ended, and that the account was deleted (it then shows
  // itself, closes the settings and marks the episode start events to be logged again).
  static inline Farlane::Event<kSIGN_IN> OnSignIn;
  static inline Farlane::Event<> OnAccountDropped;
  // The right button of a shortage pop-up: open the shop on its item tab with this kind.
  static inline Farlane::Event<kSHORTAGE> OnOpenShop;
  // A shop row was bought: the shop refreshes its rows.
  static inline Farlane::Event<> OnShopRefresh;
  // An expired mail was cleaned up while the player tried to show it: the mail box refreshes.
  static inline Farlane::Event<> OnMailRefresh;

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
  // the local copy stays as it was and `callback` is not run; `failed` runs instead, also when
  // nothing could be sent.
  void ReqUpdateUserData(const Packet& packet, std::function<void()> callback = {}, std::function<void()> failed = {});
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

  // --- Story requests ---
  //
  // Each builds a packet from the local document as it is now and sends it with
  // ReqUpdateUserData; `callback` runs after the answer was merged. A shortage shows its pop-up
  // and sends nothing; a failed call shows the update-failure pop-up; neither runs `callback`.

  // A prologue or main episode finished (`isReward` for a main one), or a special episode that
  // recorded no illustration; the episode's choices are saved under the episode left.
  void ReqEpisodeUpdate(int nextEpisodeIndex, bool isReward, int currentEpisodeIndex, Callback callback = {});
  // The clear of the last episode published: reported as any clear, but the progress stays on
  // it, marked as read to its end.
  void ReqLastEpisodeUpdate(bool isReward, int currentEpisodeIndex, Callback callback = {});
  // A special episode finished that recorded an illustration not yet owned.
  void ReqEpisodeUpdate(int nextEpisodeIndex, const std::string& illustName, const std::string& illustCharCode,
                        const std::string& illustIndex, int currentEpisodeIndex, Callback callback = {});
  void ReqCriticalEpisodeUpdate(bool isSuccess, int episodeIndex, int nextEpisodeIndex, int currentEpisodeIndex,
                                Callback callback = {});
  // An ending finished: the ending is recorded, favor and outfit restart, and every reward (with
  // a due puzzle piece) goes into one mail. The caller's list is left as it was.
  void ReqEndingEpisodeUpdate(int endingIndex, const std::vector<Reward>& endingReward, int nextEpisodeIndex,
                              const std::optional<std::string>& illustName, const std::string& illustCharCode,
                              const std::string& illustIndex, int currentEpisodeIndex, Callback callback = {});
  void ReqEndingEpisodeUpdate(int nextEpisodeIndex, const std::vector<Reward>& endingReward, int currentEpisodeIndex,
                              Callback callback = {});
  void ReqIllustUpdate(const std::string& illustName, const std::string& charCode, const std::string& illustIndex,
                       int currentEpisodeIndex, Callback callback = {});
  // Calls back at once, sending nothing, when the episode grants no puzzle piece.
  void ReqEpisodePuzzleUpdate(int currentEpisodeIndex, Callback callback = {});
  void ReqMainEpisodeReward(int rewardCount, const ItemData& rewardData, Callback callback = {});
  void ReqFollowingUpdate(int lastIndex, Callback callback = {});
  // With the script player reading built-in resources nothing is sent and `callback` runs at once.
  void ReqSelectUpdate(int lastIndex, int selectIndex, Callback callback = {});
  void ReqSelectRewardUpdate(int lastIndex, int selectIndex, const std::vector<VN_REWARD_DATA>& rewardList,
                             Callback callback = {});
  // An object item is only required, not consumed.
  void ReqPurchaseSelectUpdate(int lastIndex, int selectIndex, int itemCode, int qty,
                               const std::vector<VN_REWARD_DATA>& rewardList, Callback callback = {});
  void ReqHintUpdate(int itemCode, int qty, Callback callback = {});
  // With the script player reading built-in resources the name is only kept locally.
  void ReqPlayerName(const std::string& playerName, Callback callback = {});
  void ReqContinueEpisodeUpdate(int nextEpisodeIndex, Callback callback = {});
  void ReqSpecialEpisodeUpdate(int episodeIndex, int itemCode, int qty, Callback callback = {});
  void ReqMemoryEpisodeUpdate(int episdoeIndex, int itemCode, int qty, Callback callback = {});
  void ReqEpisodeUpdate(int index);
  // The story starts again at the prologue; endings, saved choices, unlocked episodes and
  // illustrations stay.
  void ReqResetProgress(Callback callback = {});
  void ReqTutorialUpdate(int index, Callback callback = {});
  void ReqTutorialSkip(Callback callback = {});
  void ReqReviewUpdate(Callback callback = {});

  // --- Economy requests ---

  // An item credit or payment with its log (clicker, free charge, offer wall).
  void ReqItemUpdate(kLOG_ITEM_USED used, int itemCode, int qty, Callback callback = {});
  // Several changes at once (clothes purchase and overlap); an empty list sends nothing, and a
  // shortage opens the shop on its outfit kind.
  void ReqItemUpdate(kLOG_ITEM_USED used, const ItemChanges& changes, Callback callback = {});
  // A shop row bought with in-game currency.
  void ReqPurchase(const ShopData& data);
  void ReqShopAdView(Callback callback = {});
  // The once-only reward of a follow row: its rewards, recorded as the row's one purchase.
  void ReqSubscribe(const ShopData& data);
  void ReqRouletteAdsUpdate(int advertiseCount, std::int64_t advertiseLastEndTime, Callback callback = {});
  void ReqRouletteRewardupdate(int itemCode, int qty, int rewardItemCode, int rewardQTY, Callback callback = {});
  // Removes the expired mails; calls back at once when there are none.
  void ReqCleanUpMail(Callback callback = {});
  void ReqOpenMail(const MailData& mail, Callback callback = {});
  // `rewards`: the summed rewards of the mails as the mail box hands them out.
  void ReqObtainItemMail(const std::vector<MailData>& mails, const ItemChanges& rewards, Callback callback = {});
  void ReqRemoveMail(const std::vector<MailData>& mails, Callback callback = {});
  // Seconds the mail has left (negative once passed); 0 for a mail that does not expire.
  double RemainTime(const MailData& mail) const;
  void ReqExplorePlace(int explorePlace, Callback callback = {});
  void ReqExplorePlace(int explorePlace, int itemCode, int qty, Callback callback = {});
  // Does nothing while an exploration runs.
  void ReqExploreStart(int requiredTime, Callback callback = {});
  void ReqExploreAdView(int adViewTime, int adViewReduce, int explorePlace, Callback callback = {});
  void ReqExploreTime(int reduceTime, int qty, std::int64_t adViewTime, Callback callback = {});
  void ReqExploreSuccessConfirm(int itemCode, int qty, int newExplorePlace, Callback callback = {});
  // Seconds from now to `dt` (negative once passed).
  float GetExploreRemainTime(std::int64_t dt) const;
  void ReqExploreAdViewable();
  void ReqExploreAdShuffle(int adViewTime, Callback callback = {});
  void ReqCharacterGift(int itemCode, int charCode, Callback callback = {});
  // A gift episode finished: the gift with the episode's puzzle grant.
  void ReqCharacterGift(int itemCode, int charCode, int currentEpisodeIndex, Callback callback = {});
  void ReqPlayerClothesChange(int clothesIndex, int prevRewardFavor, const Reward& clothesReward, Callback callback = {});
  // The clicker's reward, sent as a mail.
  void ReqMiniGameReward(int itemCode, int qty, Callback callback = {});
  void ReqQuestUpdate(Callback callback = {});
  void ReqShareSNS(int index, kSNS type, Callback callback = {});
  void ReqPuzzleExchange(int qty, Callback callback = {});
  void ReqPuzzleComplete(const ItemChanges& rewards, Callback callback = {});

#ifndef NDEBUG
  // Developer requests, left out of release builds: a brand-new document, one of every puzzle
  // piece, the daily reward made available again.
  void ReqEditorReset();
  void ReqEditorPuzzle();
  void ReqEditorAttendnce(Callback callback = {});
#endif

  // --- Sign-in and data sync ---

  void ReqLogin(kLOGIN_TYPE type);
  void ResLogin(FirebaseManager::kAUTH_STATE state);
  void CheckLoginEvent();
  void ReqGetServerData(std::function<void(bool)> callback);
  // Deletes the account; only a deletion the server confirmed signs out.
  void ReqAccountDrop();
  // `failed` runs when the update was not sent or not applied.
  void ReqLoginDataUpdate(int attendanceIndex, int itemCode, int qty, int compensationDay, std::function<void()> callback = {},
                          std::function<void()> failed = {});
  void ReqAdvertisingUpdate(const std::string& advertisingId);
  // Kept until a document is loaded, then reported when it differs from the document's.
  void ReqPushTokenUpdate(const std::string& token);
  const std::string& PushToken() const { return m_Token; }

  void Awake() override;
  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  Packet LogUpdate(std::string_view reason, const ItemChanges& changes, const std::vector<MailData>* mails);
  // Adds the mail of the puzzle piece the episode grants and its grant time; false when none is due.
  bool AddPuzzleGrant(Packet& packet, int episodeIndex);
  // The ending's fragments after the episode's: favor and outfit restart, the due puzzle piece,
  // and the one mail that holds every ending reward.
  void AddEndingRewards(Packet& packet, std::vector<Reward> endingReward, int currentEpisodeIndex, std::int64_t now);
  // The free and paid choices: the favor of the option's rewards and its item rewards.
  void AddChoiceRewards(Packet& packet, const std::vector<VN_REWARD_DATA>& rewardList, ItemChanges itemChanges);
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
