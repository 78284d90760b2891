#include "platform/PushManager.h"

#include "host/Device.h"
#include "platform/standin/NotificationCentre.h"

bool PushManager::IsMustRequestPushPermission() const {
  return host::Device::ApiLevel() >= kMUST_REQUEST_PUSH_PERMISSION_API_LEVEL;
}

void PushManager::RequestPushPermissionAndroid(Callback granted, Callback denied, Callback deniedAndDontAskAgain) {
  if (!IsMustRequestPushPermission() || host::Device::HasPermission(kPERMISSION_NOTIFICATIONS)) {
    if (granted) granted();
    return;
  }
  m_RequestPushPermissionGrantedCallback = std::move(granted);
  m_RequestPushPermissionDeniedCallback = std::move(denied);
  m_RequestPushPermissionDeniedAndDontAskAgainCallback = std::move(deniedAndDontAskAgain);
  m_Pending = true;
  standin::NotificationCentre::Main().RequestAuthorization([](standin::NotificationPermission answer) {
    PushManager& self = PushManager::Instance();
    Callback run;
    switch (answer) {
      case standin::NotificationPermission::Granted: run = std::move(self.m_RequestPushPermissionGrantedCallback); break;
      case standin::NotificationPermission::DeniedForGood:
        run = std::move(self.m_RequestPushPermissionDeniedAndDontAskAgainCallback);
        break;
      case standin::NotificationPermission::Denied:
      case standin::NotificationPermission::NotDetermined: run = std::move(self.m_RequestPushPermissionDeniedCallback); break;
    }
    self.m_RequestPushPermissionGrantedCallback = nullptr;
    self.m_RequestPushPermissionDeniedCallback = nullptr;
    self.m_RequestPushPermissionDeniedAndDontAskAgainCallback = nullptr;
    self.m_Pending = false;
    if (run) run();
  });
}
