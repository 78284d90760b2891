#pragma once
// Sound: for now only what the boot asks of it (focus subscription, the two audio players found
// by tag, the root folders of music and effects). Playback comes with the audio layer.
#include <string>
#include <string_view>

#include "framework/GameManager.h"
#include "framework/Singleton.h"
#include "host/World.h"

namespace Farlane {

class SoundManager : public SingletonSceneObject<SoundManager> {
 public:
  void Initialization() {
    if (m_FocusToken == 0) m_FocusToken = GameManager::OnApplicationFocusEvent.Add([this](bool f) { m_HasFocus = f; });
  }
  template <class TagEnum>
  void SetAudioSourceForBGMTag(TagEnum tag) {
    m_BGMSource = host::World::Main().FindWithTag(host::json::EnumName(tag));
  }
  template <class TagEnum>
  void SetAudioSourceForEffectTag(TagEnum tag) {
    m_EffectSource = host::World::Main().FindWithTag(host::json::EnumName(tag));
  }
  void DisposeObject() override {
    LeaveFocusEvent();
    SingletonSceneObject<SoundManager>::DisposeObject();
  }
  // The focus event is static: destroyed any other way (with its world), the manager must not
  // leave a handler on itself behind.
  void OnDestroy() override {
    LeaveFocusEvent();
    SingletonSceneObject<SoundManager>::OnDestroy();
  }

  host::SceneObject* BGMSource() const { return m_BGMSource; }
  host::SceneObject* EffectSource() const { return m_EffectSource; }
  bool IsFocusSubscribed() const { return m_FocusToken != 0; }

  std::string m_BGMRootPath;
  std::string m_EffectRootPath;

 private:
  void LeaveFocusEvent() {
    if (m_FocusToken) GameManager::OnApplicationFocusEvent.Remove(m_FocusToken);
    m_FocusToken = 0;
  }

  host::SceneObject* m_BGMSource = nullptr;
  host::SceneObject* m_EffectSource = nullptr;
  std::uint64_t m_FocusToken = 0;
  bool m_HasFocus = true;
};

}  // namespace Farlane
