#include "platform/MobileNotificationManager.h"

#include "framework/TimeExtension.h"
#include "host/Log.h"
#include "host/json/Enum.h"

namespace {

std::int64_t LocalNowMs() { return Farlane::TimeExtension::ParseToLocalEpoch(Farlane::DateTime::Now()); }

}  // namespace

void MobileNotificationManager::Initialization() {
  // Every successful sign-in calls this; the player is asked once per run.
  if (m_Initialized) return;
  m_Initialized = true;
  standin::NotificationCentre& centre = standin::NotificationCentre::Main();
  centre.Initialize({std::string(kCHANNEL_ID), std::string(kCHANNEL_NAME), std::string(kCHANNEL_DESCRIPTION)});
  centre.DeliverDue(LocalNowMs());
  StartRoutine(RequestPermission());
}

host::Routine MobileNotificationManager::RequestPermission() {
  m_Request = standin::NotificationCentre::Main().RequestAuthorization();
  // The wait holds only `this`: the routine ends with the manager, the request lives in it.
  co_await host::Until{[this] { return m_Request->IsFinished(); }};
  // The status is copied before the request is released, since it is read from the request.
  m_PermissionStatus = m_Request->status;
  m_Request.reset();
  host::log::Info("notifications: permission {}", host::json::EnumName(m_PermissionStatus));
}

void MobileNotificationManager::ScheduleNotitication(std::string_view localPushName, std::string_view localPushText,
                                                     int localPushId, int localPushSecond) {
  standin::NotificationCentre::Main().Schedule(
      {localPushId, std::string(localPushName), std::string(localPushText), LocalNowMs() + std::int64_t{localPushSecond} * 1000});
}

void MobileNotificationManager::CancelNotification(int id) { standin::NotificationCentre::Main().Cancel(id); }

void MobileNotificationManager::CancelAllNotifiaction() { standin::NotificationCentre::Main().CancelAll(); }

void MobileNotificationManager::OnUpdate(float) {
  if (m_Initialized) standin::NotificationCentre::Main().DeliverDue(LocalNowMs());
}

void MobileNotificationManager::DisposeObject() {
  // The permission routine reads members through `this`, so it is stopped before the base class
  // disposes of the object.
  StopAllRoutines();
  SingletonSceneObject::DisposeObject();
}
