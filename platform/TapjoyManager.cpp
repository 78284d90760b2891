#include "platform/TapjoyManager.h"

#include "host/Log.h"

using standin::OfferwallEvent;
using standin::OfferwallEventType;

void TapjoyManager::initialization(std::string_view placementName) {
  standin::OfferwallSdk& sdk = standin::Offerwall();
  if (!sdk.IsConnected()) sdk.Connect();
  // A token of 0 means not subscribed; testing it keeps a second call from handling each event
  // twice.
  if (!m_EventToken) m_EventToken = sdk.OnEvent.Add([this](const OfferwallEvent& event) { OnEvent(event); });
  m_Placement = std::string(placementName);
}

void TapjoyManager::ShowOfferwall(std::function<void(int)> rewardCallback) {
  sceneObject().SetActive(true);
  OnConnect.Raise(true);
  m_RewardCallback = std::move(rewardCallback);
  standin::OfferwallSdk& sdk = standin::Offerwall();
  if (sdk.IsContentReady(m_Placement)) {
    m_IsShowRequest = false;
    sdk.ShowContent(m_Placement);
    return;
  }
  // Set before the SDK is asked, because ConnectSuccess and ContentReady act on the wall only
  // while this flag is set.
  m_IsShowRequest = true;
  if (sdk.IsConnected())
    sdk.RequestContent(m_Placement);
  else
    sdk.Connect();  // the content is requested once the connection comes
}

void TapjoyManager::OnEvent(const OfferwallEvent& event) {
  standin::OfferwallSdk& sdk = standin::Offerwall();
  switch (event.type) {
    case OfferwallEventType::ConnectSuccess:
      // A wall asked for before the connection came is requested now.
      if (m_IsShowRequest) sdk.RequestContent(m_Placement);
      break;
    case OfferwallEventType::ConnectFailure:
      host::log::Warn("offerwall: connect failed: {}", event.error);
      if (m_IsShowRequest) {
        m_IsShowRequest = false;
        OnConnect.Raise(false);
      }
      break;
    case OfferwallEventType::RequestFailure:
      if (event.placement != m_Placement) break;
      host::log::Warn("offerwall: the content of '{}' cannot be had: {}", event.placement, event.error);
      m_IsShowRequest = false;
      OnConnect.Raise(false);
      break;
    case OfferwallEventType::ContentReady:
      if (event.placement == m_Placement && m_IsShowRequest) {
        m_IsShowRequest = false;
        sdk.ShowContent(m_Placement);
      }
      break;
    case OfferwallEventType::ContentShow:
      if (event.placement == m_Placement) OnConnect.Raise(false);
      break;
    case OfferwallEventType::ContentDismiss:
      if (event.placement != m_Placement) break;
      m_IsShowRequest = false;
      sdk.GetCurrencyBalance();
      break;
    case OfferwallEventType::Balance:
      if (event.balance >= 1 && m_RewardCallback && m_SpendAmount == 0) {
        m_SpendAmount = event.balance;
        sdk.SpendCurrency(event.balance);
      }
      break;
    case OfferwallEventType::Spend:
      if (m_SpendAmount > 0 && m_RewardCallback) {
        const int spent = m_SpendAmount;
        m_SpendAmount = 0;
        std::function<void(int)> callback = std::move(m_RewardCallback);
        m_RewardCallback = nullptr;
        callback(spent);
      }
      break;
    case OfferwallEventType::SpendFailure:
      if (m_SpendAmount > 0) {
        host::log::Warn("offerwall: spending {} failed ({}); nothing is credited and the balance stays", m_SpendAmount,
                        event.error);
        m_SpendAmount = 0;
        m_RewardCallback = nullptr;
      }
      break;
    case OfferwallEventType::BalanceFailure: host::log::Warn("offerwall: the balance cannot be had: {}", event.error); break;
    case OfferwallEventType::RequestSuccess:
    case OfferwallEventType::PurchaseRequest:
    case OfferwallEventType::RewardRequest: break;
  }
}

void TapjoyManager::Unsubscribe() {
  standin::Offerwall().OnEvent.Remove(m_EventToken);
  // Zero marks the manager as unsubscribed, so a later initialization can subscribe again.
  m_EventToken = 0;
}

void TapjoyManager::DisposeObject() {
  Unsubscribe();
  SingletonSceneObject::DisposeObject();
}

void TapjoyManager::OnDestroy() {
  // Repeated here because the handler captures `this` and must not stay subscribed once the object
  // is destroyed.
  Unsubscribe();
  SingletonSceneObject::OnDestroy();
}
