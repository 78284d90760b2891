#pragma once
// The game's sound: background music on the looping music player and short effects on the
// effect player, both found in the start scene by tag, plus an optional story-effect player and
// voice players. Clips are loaded by key from a bundle or from the application's resources and
// cached by key; a key that loaded nothing stays cached as missing until Clear(). The music
// follows the application focus: it pauses in the background and goes on where it was after.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/AudioPlayer.h"
#include "framework/GameManager.h"
#include "framework/Singleton.h"
#include "host/json/Json.h"

namespace Farlane {

class SoundManager : public SingletonSceneObject<SoundManager> {
 public:
  using Clip = std::shared_ptr<const AudioClip>;

  // Subscribes to the application focus event (once).
  void Initialization();

  // The audio player of the scene object tagged so; a tag that finds none (or an object without
  // an AudioPlayer) leaves that player unset, and its operations do nothing.
  void SetAudioSourceForBGMTag(std::string_view tag);
  void SetAudioSourceForEffectTag(std::string_view tag);
  void SetAudioSourceForStoryEffectTag(std::string_view tag);
  // Adds the player under the tag's name unless one is already there.
  void SetAudioSourceForVoiceTag(std::string_view tag);
  template <class E>
  requires std::is_enum_v<E>
  void SetAudioSourceForBGMTag(E tag) { SetAudioSourceForBGMTag(host::json::EnumName(tag)); }
  template <class E>
  requires std::is_enum_v<E>
  void SetAudioSourceForEffectTag(E tag) { SetAudioSourceForEffectTag(host::json::EnumName(tag)); }
  template <class E>
  requires std::is_enum_v<E>
  void SetAudioSourceForStoryEffectTag(E tag) { SetAudioSourceForStoryEffectTag(host::json::EnumName(tag)); }
  template <class E>
  requires std::is_enum_v<E>
  void SetAudioSourceForVoiceTag(E tag) { SetAudioSourceForVoiceTag(host::json::EnumName(tag)); }

  void SetBGMRootPath(std::string path) { m_BGMRootPath = std::move(path); }
  void SetEffectRootPath(std::string path) { m_EffectRootPath = std::move(path); }
  void SetVoiceRootPath(std::string path) { m_VoiceRootPath = std::move(path); }

  // Music. The bundle forms load root + key + ".wav" (bundle as a kBUNDLE value) or ".ogg"
  // (bundle by name), falling back to the other extension; the key forms load root + key from
  // the application's resources. An empty key does nothing.
  template <class B>
  requires std::is_enum_v<B>
  void PlayBGM(B bundle, std::string_view key) { PlayBundleBGM(host::json::EnumName(bundle), key, ".wav"); }
  void PlayBGM(std::string_view bundleName, std::string_view key) { PlayBundleBGM(bundleName, key, ".ogg"); }
  template <class K>
  requires std::is_enum_v<K>
  void PlayBGM(K key) { PlayBGM(std::string_view(host::json::EnumName(key))); }
  void PlayBGM(std::string_view key);
  // Stops the current music and loops `clip` from its start; an empty clip does nothing.
  void PlayBGM(Clip clip);
  // Plays the held music again (a paused one resumes).
  void PlayBGM();
  // Starts the music unless it already plays the clip of that key.
  template <class K>
  requires std::is_enum_v<K>
  void CheckPlayBGM(K key) { CheckPlayBGM(std::string_view(host::json::EnumName(key))); }
  void CheckPlayBGM(std::string_view key);
  template <class B>
  requires std::is_enum_v<B>
  void CheckPlayBGM(B bundle, std::string_view name) {
    if (!name.empty() && !IsPlayingBGM(name)) PlayBGM(bundle, name);
  }
  void StopBGM();                  // and forgets the clip
  void FadeOutBGM(float seconds);  // and forgets the clip
  void PauseBGM();
  void ResumeBGM();
  void SetBGMVolume(float volume);
  float GetBGMVolume() const { return m_BGMVolume; }
  void SetBGMLoopChange();
  void SetBGMPitch(float pitch);

  // Effects, one-shots over each other. Nothing starts while the effect player's volume is 0;
  // a `volume` other than 1 becomes the effect player's volume.
  template <class B>
  requires std::is_enum_v<B>
  void PlayEffect(B bundle, std::string_view key, float volume = 1) {
    PlayEffect(LoadBundleEffect(host::json::EnumName(bundle), key), volume);
  }
  template <class B, class K>
  requires std::is_enum_v<B> && std::is_enum_v<K>
  void PlayEffect(B bundle, K key, float volume = 1) { PlayEffect(bundle, std::string_view(host::json::EnumName(key)), volume); }
  void PlayEffect(std::string_view bundleName, std::string_view key, float volume = 1) {
    PlayEffect(LoadBundleEffect(bundleName, key), volume);
  }
  template <class K>
  requires std::is_enum_v<K>
  void PlayEffect(K key, float volume = 1) { PlayEffect(std::string_view(host::json::EnumName(key)), volume); }
  void PlayEffect(std::string_view key, float volume = 1) { PlayEffect(LoadResourceEffect(key), volume); }
  void PlayEffect(Clip clip, float volume = 1);
  void StopEffect();
  // Pauses what sounds; a player that sounds nothing forgets its clip.
  void PauseEffect();
  void ResumeEffect();
  void SetEffectVolume(float volume);
  float GetEffectVolume() const;
  void SetEffectPitch(float pitch);

  // Story effects: one at a time on their own player, from the effect cache.
  template <class B>
  requires std::is_enum_v<B>
  void PlayStoryEffect(B bundle, std::string_view key, float volume = 1) {
    PlayStoryEffect(LoadBundleEffect(host::json::EnumName(bundle), key), volume);
  }
  void PlayStoryEffect(std::string_view key, float volume = 1) { PlayStoryEffect(LoadResourceEffect(key), volume); }
  void PlayStoryEffect(Clip clip, float volume = 1);
  void StopStoryEffect();
  void SetStoryEffectVolume(float volume);
  void SetStoryEffectPitch(float pitch);

  // Voices: every voice player stops first unless overlapping is allowed; the clip plays once on
  // a free voice player. Returns its length in seconds, 0 when nothing plays.
  float PlayVoice(std::string_view fileName, bool isCanOverlap);
  float PlayVoice(std::string_view bundleName, std::string_view fileName, std::string_view extension, bool isCanOverlap);
  void StopVoice();
  void PauseVoice();
  void ResumeVoice();
  bool IsPlayVoice() const;
  void SetVoiceVolume(float volume);
  // Every voice player's pitch when `name` is empty.
  void SetVoicePitch(float pitch, std::string_view name = {});

  void ResetPitch();
  // Stops music, effects and voices and forgets every cached clip.
  void Clear();
  void DisposeObject() override;
  // The focus event is static: destroyed any other way (with its world), the manager must not
  // leave a handler on itself behind.
  void OnDestroy() override;

  void OnApplicationFocusEvent(bool hasFocus);

  host::SceneObject* BGMSource() const { return m_AudioSourceForBGM ? &m_AudioSourceForBGM->sceneObject() : nullptr; }
  host::SceneObject* EffectSource() const { return m_AudioSourceForEffect ? &m_AudioSourceForEffect->sceneObject() : nullptr; }
  AudioPlayer* BGMPlayer() const { return m_AudioSourceForBGM; }
  AudioPlayer* EffectPlayer() const { return m_AudioSourceForEffect; }
  AudioPlayer* StoryEffectPlayer() const { return m_AudioSourceForStoryEffect; }
  const std::map<std::string, AudioPlayer*, std::less<>>& VoicePlayers() const { return m_DicOfAudioSourceForVoice; }
  bool IsFocusSubscribed() const { return m_FocusToken != 0; }

  std::string m_BGMRootPath;
  std::string m_EffectRootPath;
  std::string m_VoiceRootPath;

 private:
  using ClipCache = std::map<std::string, Clip, std::less<>>;

  void PlayBundleBGM(std::string_view bundleName, std::string_view key, std::string_view extension);
  Clip LoadResourceEffect(std::string_view key);
  Clip LoadBundleEffect(std::string_view bundleName, std::string_view key);
  bool IsPlayingBGM(std::string_view name) const;
  float PlayVoiceClip(const Clip& clip, bool isCanOverlap);
  void LeaveFocusEvent();

  ClipCache m_DicOfBGM;
  ClipCache m_DicOfEffect;
  ClipCache m_DicOfVoice;
  AudioPlayer* m_AudioSourceForBGM = nullptr;
  AudioPlayer* m_AudioSourceForEffect = nullptr;
  AudioPlayer* m_AudioSourceForStoryEffect = nullptr;
  std::map<std::string, AudioPlayer*, std::less<>> m_DicOfAudioSourceForVoice;
  float m_BGMVolume = 1;
  std::uint64_t m_FocusToken = 0;
  bool m_FocusLost = false;
  bool m_ResumeOnFocus = false;
};

}  // namespace Farlane
