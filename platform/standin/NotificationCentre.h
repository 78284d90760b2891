#pragma once
// The phone's notification centre as it runs here: one channel, a permission dialog whose
// answer is the setting "notifications.permission" ("granted", "denied" or "denied_for_good";
// granted when unset) or the next of a scripted list, and the schedule and the delivered
// notifications kept in "<persistent folder>/notification_centre.json" across runs, as the
// phone keeps them. Scheduling an id again replaces it. Due notifications are delivered when
// asked (each frame while the game runs, and at the next start), and each delivery goes to the
// event log "notifications".
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "platform/standin/EventLog.h"

namespace standin {

enum class NotificationPermission { NotDetermined = 0, Granted = 1, Denied = 2, DeniedForGood = 3 };
BOOST_DESCRIBE_ENUM(NotificationPermission, NotDetermined, Granted, Denied, DeniedForGood)

struct NotificationChannel {
  std::string ID;
  std::string NAME;
  std::string DESCRIPTION;
};

struct LocalNotification {
  int ID = 0;
  std::string TITLE;
  std::string TEXT;
  std::int64_t FIRE_TIME = 0;  // local wall clock, ms
};
BOOST_DESCRIBE_STRUCT(LocalNotification, (), (ID, TITLE, TEXT, FIRE_TIME))

// An authorization request: NotDetermined until the dialog answers, on a later frame.
struct NotificationRequest {
  NotificationPermission status = NotificationPermission::NotDetermined;
  bool IsFinished() const { return status != NotificationPermission::NotDetermined; }
};

class NotificationCentre {
 public:
  static NotificationCentre& Main();

  void Initialize(NotificationChannel channel);
  const std::optional<NotificationChannel>& Channel() const { return m_Channel; }

  // The dialog for showing notifications; the request finishes on a later frame, and a granted
  // answer grants the platform permission too.
  std::shared_ptr<const NotificationRequest> RequestAuthorization();
  // The same dialog for a caller that wants a callback.
  void RequestAuthorization(std::function<void(NotificationPermission)> answer);
  // Tests: the next answers, used before the setting.
  void ScriptPermissionAnswers(std::deque<NotificationPermission> answers) { m_Scripted = std::move(answers); }

  void Schedule(LocalNotification notification);
  // Removes the id from the schedule and from the delivered notifications.
  void Cancel(int id);
  void CancelAll();
  // Moves every scheduled notification due at `localNowMs` to the delivered ones.
  void DeliverDue(std::int64_t localNowMs);

  const std::vector<LocalNotification>& Scheduled();
  const std::vector<LocalNotification>& Delivered();
  const EventLog& Log() const { return m_Log; }

  // Forgets the state in memory (tests, a fresh process state): the file is read again on use.
  void Reset();

  static constexpr const char* kPERMISSION_POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";

 private:
  NotificationPermission NextAnswer();
  void Load();
  void Save() const;

  std::optional<NotificationChannel> m_Channel;
  std::deque<NotificationPermission> m_Scripted;
  bool m_Loaded = false;
  std::vector<LocalNotification> m_Scheduled;
  std::vector<LocalNotification> m_Delivered;
  EventLog m_Log{"notifications"};
};

}  // namespace standin
