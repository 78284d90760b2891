#pragma once
// As far as the boot needs it: it records its start-up arguments; the service comes with the
// platform layer.
#include <string>
#include <string_view>

#include "framework/Singleton.h"

class FacebookManager : public Farlane::SingletonSceneObject<FacebookManager> {
 public:
  void Initialization(std::string_view appId) { m_AppId = std::string(appId); }
  const std::string& AppId() const { return m_AppId; }

 private:
  std::string m_AppId;
};
