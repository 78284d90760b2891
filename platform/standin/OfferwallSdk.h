#pragma once
// The offerwall SDK as the game sees it: connect, a placement by name whose content is requested
// and shown, and the vendor-kept virtual currency (balance and spend). Every answer reaches the
// subscribers on a later frame, on the main thread.
#include <string>
#include <utility>

#include "framework/Event.h"

namespace standin {

enum class OfferwallEventType {
  ConnectSuccess,
  ConnectFailure,
  RequestSuccess,
  RequestFailure,
  ContentReady,
  ContentShow,
  ContentDismiss,
  PurchaseRequest,
  RewardRequest,
  Balance,
  BalanceFailure,
  Spend,
  SpendFailure,
};

struct OfferwallEvent {
  OfferwallEvent(OfferwallEventType eventType = OfferwallEventType::Balance, std::string placementName = {},
                 std::string currencyName = {}, int balanceAfter = 0, std::string errorText = {})
      : type(eventType),
        placement(std::move(placementName)),
        currency(std::move(currencyName)),
        balance(balanceAfter),
        error(std::move(errorText)) {}

  OfferwallEventType type;
  std::string placement;  // placement events
  std::string currency;   // currency events
  int balance;            // Balance and Spend: the balance after the answer
  std::string error;      // failures
};

class OfferwallSdk {
 public:
  virtual ~OfferwallSdk() = default;

  Farlane::Event<const OfferwallEvent&> OnEvent;

  virtual void Connect() = 0;
  virtual bool IsConnected() const = 0;
  virtual void RequestContent(const std::string& placement) = 0;
  virtual bool IsContentReady(const std::string& placement) const = 0;
  virtual void ShowContent(const std::string& placement) = 0;
  virtual void GetCurrencyBalance() = 0;
  virtual void SpendCurrency(int amount) = 0;
};

// The SDK the game uses: the stand-in of this build.
OfferwallSdk& Offerwall();

}  // namespace standin
