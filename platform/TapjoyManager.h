#pragma once
// The offerwall's manager: opens the wall of the placement the title creates ("FreeCharge"), and
// when the player closes it spends the whole balance the offers earned and hands the amount to
// the caller. The amount is handed over only once the SDK has confirmed the spend, so a failed
// spend credits nothing and leaves the balance for the next close. Starting the manager again
// subscribes nothing twice.
#include <functional>
#include <string>
#include <string_view>

#include "framework/Event.h"
#include "framework/Singleton.h"
#include "platform/standin/OfferwallSdk.h"

class TapjoyManager : public Farlane::SingletonSceneObject<TapjoyManager> {
 public:
  // Busy (true) while the wall is being fetched, idle (false) once it shows or cannot.
  static inline Farlane::Event<bool> OnConnect;

  void initialization(std::string_view placementName);
  // The callback runs with the amount spent, only when a positive balance was earned.
  void ShowOfferwall(std::function<void(int)> rewardCallback);

  const std::string& Placement() const { return m_Placement; }
  bool IsShowRequest() const { return m_IsShowRequest; }

  void DisposeObject() override;
  void OnDestroy() override;

 private:
  void OnEvent(const standin::OfferwallEvent& event);
  void Unsubscribe();

  std::string m_Placement;
  std::function<void(int)> m_RewardCallback;
  bool m_IsShowRequest = false;
  int m_SpendAmount = 0;  // > 0 while a spend for the pending callback waits for its answer
  Farlane::Event<const standin::OfferwallEvent&>::Token m_EventToken = 0;
};
