#pragma once
// Stored settings of the game by key, over the host's settings file (written through at once).
// Enum keys use the member's name (kITEM::RUBY -> "RUBY"); records are stored as JSON under
// their class name ("ConfigData").
#include <string>
#include <string_view>

#include "framework/EncryptManager.h"
#include "framework/Singleton.h"
#include "framework/TypeName.h"
#include "host/Log.h"
#include "host/Settings.h"
#include "host/json/Json.h"

namespace Farlane {

class PreferenceManager : public SingletonObject<PreferenceManager> {
 public:
  void SaveString(std::string_view key, std::string_view value) { host::Settings::Main().SetString(key, value); }
  std::string LoadString(std::string_view key, std::string_view defaultValue = {}) const {
    auto v = host::Settings::Main().GetString(key);
    return v ? *v : std::string(defaultValue);
  }
  bool HasKey(std::string_view key) const { return host::Settings::Main().Has(key); }

  template <class E>
  void SaveInt(E type, int value) {
    host::Settings::Main().SetInt(host::json::EnumName(type), value);
  }
  template <class E>
  int LoadInt(E type, int defaultValue = 0) const {
    auto v = host::Settings::Main().GetInt(host::json::EnumName(type));
    return v ? static_cast<int>(*v) : defaultValue;
  }
  template <class E>
  requires std::is_enum_v<E>
  bool HasKey(E type) const { return host::Settings::Main().Has(host::json::EnumName(type)); }

  template <class T>
  void Save(const T& t, EncryptManager::kTYPE encryptType = EncryptManager::kTYPE::None) {
    std::string text = host::json::ToText(t);
    if (encryptType == EncryptManager::kTYPE::Base64) text = EncryptManager::Instance().EncryptBase64(text);
    host::Settings::Main().SetString(TypeName<T>(), text);
  }
  // The stored record, or a default one when nothing is stored or the stored text is damaged
  // (logged), so a bad value never blocks a start.
  template <class T>
  T Load(EncryptManager::kTYPE encryptType = EncryptManager::kTYPE::None) const {
    auto stored = host::Settings::Main().GetString(TypeName<T>());
    if (!stored) return T{};
    std::string text = *stored;
    if (encryptType == EncryptManager::kTYPE::Base64) {
      auto decoded = EncryptManager::Instance().DecryptBase64(text);
      if (!decoded) {
        host::log::Error("settings: '{}' is not valid Base64; using defaults", TypeName<T>());
        return T{};
      }
      text = std::move(*decoded);
    }
    T t{};
    host::json::Errors errors;
    if (!host::json::ReadText(text, t, &errors)) {
      host::log::Error("settings: '{}' is damaged ({}); using defaults", TypeName<T>(), errors.ToString());
      return T{};
    }
    return t;
  }
  template <class T>
  requires(!std::is_enum_v<T>) bool HasKey() const { return host::Settings::Main().Has(TypeName<T>()); }
};

}  // namespace Farlane
