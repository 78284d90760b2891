#pragma once
// Asks the platform for the permission to show notifications where the platform requires it
// (API level 33 and above); below that, and once it is granted, the granted callback runs at
// once. The dialog here is the notification centre's (platform/standin/NotificationCentre.h).
#include <functional>
#include <string_view>

#include "framework/Singleton.h"

class PushManager : public Farlane::SingletonObject<PushManager> {
 public:
  using Callback = std::function<void()>;

  static constexpr std::string_view kPERMISSION_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
  static constexpr int kMUST_REQUEST_PUSH_PERMISSION_API_LEVEL = 33;

  bool IsMustRequestPushPermission() const;
  void RequestPushPermissionAndroid(Callback granted, Callback denied, Callback deniedAndDontAskAgain);
  bool IsRequestPending() const { return m_Pending; }

 private:
  Callback m_RequestPushPermissionGrantedCallback;
  Callback m_RequestPushPermissionDeniedCallback;
  Callback m_RequestPushPermissionDeniedAndDontAskAgainCallback;
  bool m_Pending = false;
};
