#pragma once
// As far as the boot needs it: it records its start-up arguments; the service comes with the
// platform layer.
#include <string>
#include <string_view>

#include "framework/Singleton.h"

class LocalPushManager : public Farlane::SingletonSceneObject<LocalPushManager> {
 public:
  void Initialization(std::string_view packageId) { m_PackageId = std::string(packageId); }
  const std::string& PackageId() const { return m_PackageId; }

 private:
  std::string m_PackageId;
};
