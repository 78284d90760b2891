#include "platform/standin/NotificationCentre.h"

#include <algorithm>

#include "host/Device.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/json/Json.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/MainThreadQueue.h"

namespace standin {

namespace {

struct NotificationSettings {
  std::string permission = "granted";
};
BOOST_DESCRIBE_STRUCT(NotificationSettings, (), (permission))

struct CentreFile {
  std::vector<LocalNotification> SCHEDULED;
  std::vector<LocalNotification> DELIVERED;
};
BOOST_DESCRIBE_STRUCT(CentreFile, (), (SCHEDULED, DELIVERED))

std::filesystem::path StorePath() {
  // Without a persistent folder the path is empty; Load then leaves the lists empty and Save does
  // nothing, so the schedule lasts only as long as the process.
  if (host::Files::PersistentDir().empty()) return {};
  return host::Files::PersistentDir() / "notification_centre.json";
}

NotificationPermission PermissionOfSetting(const std::string& text) {
  if (text == "granted") return NotificationPermission::Granted;
  if (text == "denied") return NotificationPermission::Denied;
  if (text == "denied_for_good") return NotificationPermission::DeniedForGood;
  host::log::Warn(
      "platform settings, section \"notifications\", \"permission\": '{}' is not granted, denied or "
      "denied_for_good; the dialog answers denied",
      text);
  return NotificationPermission::Denied;
}

// Run before each push_back, this keeps an id at most once in the list being added to.
void EraseId(std::vector<LocalNotification>& list, int id) {
  std::erase_if(list, [id](const LocalNotification& n) { return n.ID == id; });
}

}  // namespace

NotificationCentre& NotificationCentre::Main() {
  static NotificationCentre centre;
  return centre;
}

void NotificationCentre::Initialize(NotificationChannel channel) {
  m_Channel = std::move(channel);
  Load();
}

NotificationPermission NotificationCentre::NextAnswer() {
  // Scripted answers are used up in order: after a script of two, the third request falls back to
  // the setting.
  if (!m_Scripted.empty()) {
    const NotificationPermission answer = m_Scripted.front();
    m_Scripted.pop_front();
    return answer;
  }
  return PermissionOfSetting(PlatformSettings::Section<NotificationSettings>("notifications").permission);
}

std::shared_ptr<const NotificationRequest> NotificationCentre::RequestAuthorization() {
  auto request = std::make_shared<NotificationRequest>();
  // The callback shares ownership of the request, so the caller may drop its pointer before the
  // answer comes.
  RequestAuthorization([request](NotificationPermission answer) { request->status = answer; });
  return request;
}

void NotificationCentre::RequestAuthorization(std::function<void(NotificationPermission)> answer) {
  // Chosen now, not when the queue runs, so a script set in between does not change this request.
  const NotificationPermission status = NextAnswer();
  MainThreadQueue::Main().Post([status, answer = std::move(answer)] {
    // Set before the callback, so the callback already sees the new permission. Any answer other
    // than Granted withdraws it.
    host::Device::SetPermission(kPERMISSION_POST_NOTIFICATIONS, status == NotificationPermission::Granted);
    if (answer) answer(status);
  });
}

void NotificationCentre::Schedule(LocalNotification notification) {
  // Loading must come first: a later Load would replace the list and lose the new entry.
  Load();
  // Only the schedule is cleared of this id; an earlier delivered one stays until the new one is
  // delivered.
  EraseId(m_Scheduled, notification.ID);
  m_Scheduled.push_back(std::move(notification));
  Save();
}

void NotificationCentre::Cancel(int id) {
  Load();
  EraseId(m_Scheduled, id);
  EraseId(m_Delivered, id);
  Save();
}

void NotificationCentre::CancelAll() {
  Load();
  m_Scheduled.clear();
  m_Delivered.clear();
  Save();
}

void NotificationCentre::DeliverDue(std::int64_t localNowMs) {
  Load();
  // Checked first: this runs every frame, and an idle frame allocates nothing.
  if (std::none_of(m_Scheduled.begin(), m_Scheduled.end(),
                   [localNowMs](const LocalNotification& n) { return n.FIRE_TIME <= localNowMs; }))
    return;
  const auto due = std::stable_partition(m_Scheduled.begin(), m_Scheduled.end(),
                                         [localNowMs](const LocalNotification& n) { return n.FIRE_TIME > localNowMs; });
  for (auto it = due; it != m_Scheduled.end(); ++it) {
    m_Log.Append({{"kind", "delivered"},
                  {"id", it->ID},
                  {"title", it->TITLE},
                  {"text", it->TEXT},
                  {"fire_time", it->FIRE_TIME},
                  {"channel", m_Channel ? m_Channel->ID : ""}});
    EraseId(m_Delivered, it->ID);
    m_Delivered.push_back(std::move(*it));
  }
  m_Scheduled.erase(due, m_Scheduled.end());
  Save();
}

const std::vector<LocalNotification>& NotificationCentre::Scheduled() {
  Load();
  return m_Scheduled;
}

const std::vector<LocalNotification>& NotificationCentre::Delivered() {
  Load();
  return m_Delivered;
}

// The file and the event log are left alone.
void NotificationCentre::Reset() {
  m_Channel.reset();
  m_Scripted.clear();
  m_Loaded = false;
  m_Scheduled.clear();
  m_Delivered.clear();
}

void NotificationCentre::Load() {
  if (m_Loaded) return;
  // Set before reading, so a missing or damaged file is tried only once. After damage the lists
  // stay empty and the next Save replaces the file.
  m_Loaded = true;
  const std::filesystem::path path = StorePath();
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  std::string error;
  const std::optional<std::string> text = host::Files::ReadFile(path, &error);
  CentreFile file;
  host::json::Errors errors;
  if (!text || !host::json::ReadText(*text, file, &errors)) {
    host::log::Error("notification centre: {} is damaged ({}); starting with an empty schedule", path.string(),
                     text ? errors.ToString() : error);
    return;
  }
  m_Scheduled = std::move(file.SCHEDULED);
  m_Delivered = std::move(file.DELIVERED);
}

void NotificationCentre::Save() const {
  const std::filesystem::path path = StorePath();
  if (path.empty()) return;
  std::string error;
  // On failure the change stays in memory, and the next Save writes the full lists again.
  if (!host::Files::WriteFileAtomic(path, host::json::ToText(CentreFile{m_Scheduled, m_Delivered}), &error))
    host::log::Error("notification centre: the schedule is not saved: {}", error);
}

}  // namespace standin
