#pragma once
// Local notifications that bring the player back: the channel, the permission (asked once per
// run, after sign-in), scheduling one notification a number of seconds from now, and
// cancelling. A denied permission is only stored; scheduling still goes to the platform.
// The notification centre here is the stand-in of platform/standin/NotificationCentre.h.
#include <memory>
#include <string_view>

#include "framework/Singleton.h"
#include "host/Routine.h"
#include "platform/standin/NotificationCentre.h"

class MobileNotificationManager : public Farlane::SingletonSceneObject<MobileNotificationManager> {
 public:
  static constexpr std::string_view kCHANNEL_ID = "default";
  static constexpr std::string_view kCHANNEL_NAME = "Notifications";
  static constexpr std::string_view kCHANNEL_DESCRIPTION = "Main notifications";

  // The channel and the permission request; later calls in the same run do nothing.
  void Initialization();
  bool IsEnabledNotification() const { return m_PermissionStatus == standin::NotificationPermission::Granted; }
  standin::NotificationPermission PermissionStatus() const { return m_PermissionStatus; }

  void ScheduleNotitication(std::string_view localPushName, std::string_view localPushText, int localPushId, int localPushSecond);
  void CancelNotification(int id);
  void CancelAllNotifiaction();

  // Hands the centre the notifications that fell due.
  void OnUpdate(float dt) override;
  void DisposeObject() override;

 private:
  host::Routine RequestPermission();

  bool m_Initialized = false;
  std::shared_ptr<const standin::NotificationRequest> m_Request;
  standin::NotificationPermission m_PermissionStatus = standin::NotificationPermission::NotDetermined;
};
