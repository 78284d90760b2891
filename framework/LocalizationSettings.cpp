#include "framework/LocalizationSettings.h"

#include <algorithm>
#include <memory>

#include "framework/PreferenceManager.h"
#include "host/Device.h"
#include "host/Log.h"
#include "host/Resources.h"

namespace Farlane {

namespace {
struct Record {
  std::vector<LocalizationData> m_List;
  SystemLanguage m_Language = SystemLanguage::Korean;
};
BOOST_DESCRIBE_STRUCT(Record, (), (m_List, m_Language))

std::unique_ptr<LocalizationSettings>& instance() {
  // Held by pointer so that Reload can replace the object; a reference taken from Instance()
  // before that dangles afterwards.
  static std::unique_ptr<LocalizationSettings> s;
  return s;
}
LocalizationSettings::TopicHandler& topicHandler() {
  // Kept apart from the settings object, so the handler survives a Reload.
  static LocalizationSettings::TopicHandler h;
  return h;
}

LocalizationSettings Load() {
  LocalizationSettings s;
  std::string error;
  const boost::json::value* v = host::Resources::Main().LoadJson(LocalizationSettings::kASSET_NAME, &error);
  Record r;
  host::json::Errors errors;
  if (!v || !host::json::Read(*v, r, &errors) || r.m_List.empty()) {
    host::log::Error("localization settings: {}; offering Korean and English",
                     !v ? (error.empty() ? std::string("resource missing") : error)
                        : (errors.empty() ? std::string("no languages listed") : errors.ToString()));
    // The list is replaced whole, so nothing of a half-read one remains and there is always a
    // default.
    r.m_List = {{SystemLanguage::Korean, true}, {SystemLanguage::English, false}};
  }
  s.m_List = std::move(r.m_List);
  s.m_Language = r.m_Language;
  return s;
}
}  // namespace

LocalizationSettings& LocalizationSettings::Instance() {
  if (!instance()) instance() = std::make_unique<LocalizationSettings>(Load());
  return *instance();
}

void LocalizationSettings::Reload() { instance() = std::make_unique<LocalizationSettings>(Load()); }

void LocalizationSettings::SetTopicHandler(TopicHandler handler) { topicHandler() = std::move(handler); }

bool LocalizationSettings::IsOffered(SystemLanguage language) const {
  return std::any_of(m_List.begin(), m_List.end(), [language](auto& d) { return d.m_Language == language; });
}

SystemLanguage LocalizationSettings::GetCurrentLanguage() const {
  const std::string stored = GetSaveData();
  if (!stored.empty()) {
    // A damaged or hand-edited value (not a language, or one not offered) counts as nothing
    // stored, so it can never leave the game without texts.
    auto parsed = host::json::EnumFromName<SystemLanguage>(stored);
    if (parsed && IsOffered(*parsed)) return *parsed;
    host::log::Warn("localization: stored language '{}' is not offered; ignoring it", stored);
  }
  // With Korean as default and English listed, a French device finds no match here and gets
  // Korean.
  const auto system = host::json::EnumFromName<SystemLanguage>(host::Device::SystemLanguage());
  for (auto& d : m_List)
    if (system && d.m_Language == *system) return d.m_Language;
  for (auto& d : m_List)
    if (d.m_IsDefault) return d.m_Language;
  return m_List.empty() ? SystemLanguage::Korean : m_List.front().m_Language;
}

std::string LocalizationSettings::GetCurrentLanguageToString() const {
  return std::string(host::json::EnumName(GetCurrentLanguage()));
}

std::string LocalizationSettings::GetSaveData() const { return PreferenceManager::Instance().LoadString(kPREFERENCE_KEY, ""); }

void LocalizationSettings::SetLanguage(SystemLanguage language) {
  const SystemLanguage current = GetCurrentLanguage();
  // Asking for the current language stores nothing, so one that came from the device goes on
  // following the device.
  if (language == current || !IsOffered(language)) return;
  if (auto& h = topicHandler()) {
    // The new language is announced before the old one is withdrawn, and both before saving, so
    // GetCurrentLanguage still gives the old one inside the handler.
    h(host::json::EnumName(language), true);
    h(host::json::EnumName(current), false);
  }
  SaveData(language);
}

void LocalizationSettings::SaveData(SystemLanguage language) {
  // Stored by name, which GetCurrentLanguage parses back; renaming an enumerator makes choices
  // stored under the old name count as none.
  PreferenceManager::Instance().SaveString(kPREFERENCE_KEY, host::json::EnumName(language));
}

}  // namespace Farlane
