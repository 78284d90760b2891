#pragma once
// The notification, native, attribution and social managers as far as the boot needs them:
// each records its start-up arguments. Their services come with the platform layer.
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

class AndroidManager : public Farlane::SingletonSceneObject<AndroidManager> {
 public:
  void Initialization() { m_Initialized = true; }
  bool IsInitialized() const { return m_Initialized; }

 private:
  bool m_Initialized = false;
};

class AdjustManager : public Farlane::SingletonSceneObject<AdjustManager> {
 public:
  void Initialization() { m_Initialized = true; }
  bool IsInitialized() const { return m_Initialized; }

 private:
  bool m_Initialized = false;
};

class FacebookManager : public Farlane::SingletonSceneObject<FacebookManager> {
 public:
  void Initialization(std::string_view appId) { m_AppId = std::string(appId); }
  const std::string& AppId() const { return m_AppId; }

 private:
  std::string m_AppId;
};
