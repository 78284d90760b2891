#pragma once
// Which languages the game offers and which one is current. The record is the application
// resource "LocalizationSettings"; the player's choice is stored under "Quillbird_Localization".
#include <boost/describe.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Language.h"

namespace Farlane {

struct LocalizationData {
  SystemLanguage m_Language = SystemLanguage::Korean;
  bool m_IsDefault = false;
};
BOOST_DESCRIBE_STRUCT(LocalizationData, (), (m_Language, m_IsDefault))

class LocalizationSettings {
 public:
  static constexpr std::string_view kASSET_NAME = "LocalizationSettings";
  static constexpr std::string_view kASSET_PATH = "Resources";
  static constexpr std::string_view kPREFERENCE_KEY = "Quillbird_Localization";

  // Loaded from the resource on first use.
  static LocalizationSettings& Instance();
  // Reloads the record (tests, and a resource folder mounted after first use).
  static void Reload();

  SystemLanguage GetCurrentLanguage() const;
  std::string GetCurrentLanguageToString() const;
  bool IsCurrentLanguage(SystemLanguage language) const { return GetCurrentLanguage() == language; }
  const std::vector<LocalizationData>& GetLocalizationData() const { return m_List; }
  std::string GetSaveData() const;
  // Switches the push topic from the old language to the new one, then stores the choice.
  // Nothing happens for the current language or one the game does not offer.
  void SetLanguage(SystemLanguage language);
  void SaveData(SystemLanguage language);

  // The messaging service subscribes and unsubscribes topics through this (fire-and-forget).
  using TopicHandler = std::function<void(std::string_view topic, bool subscribe)>;
  static void SetTopicHandler(TopicHandler handler);

  std::vector<LocalizationData> m_List;
  SystemLanguage m_Language = SystemLanguage::Korean;

 private:
  bool IsOffered(SystemLanguage language) const;
};

struct LocalizationExtension {
  static SystemLanguage GetCurrentSystemLanguage(const LocalizationSettings& settings) { return settings.GetCurrentLanguage(); }
};

}  // namespace Farlane
