#pragma once
// The older bridge to the native local-notification plug-in. When the plug-in is missing (as
// on this desktop, where the native registry is empty) its calls do nothing; the lobby
// schedules its reminders through MobileNotificationManager.
#include <memory>
#include <string>
#include <string_view>

#include "framework/Singleton.h"
#include "platform/standin/NativeBridge.h"

class LocalPushManager : public Farlane::SingletonSceneObject<LocalPushManager> {
 public:
  static constexpr std::string_view kPLUGIN_CLASS = "com.quillbird.localpushplugin.LocalPush";

  void Initialization(std::string_view packageId);
  const std::string& PackageId() const { return m_PackageId; }
  bool HasPlugin() const { return m_PluginObject != nullptr; }

  void LocalPushSetting(std::string_view name, std::string_view text, int id, int seconds);
  void LocalPushCancel(int id);

  void DisposeObject() override;

 private:
  void CallPlugin(std::string_view method, standin::NativeArgs args) const;

  std::string m_PackageId;
  std::shared_ptr<standin::NativeObject> m_Activity;
  std::shared_ptr<standin::NativeObject> m_PluginObject;
};
